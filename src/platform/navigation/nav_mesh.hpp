#pragma once
// Navigation-mesh data: an authored asset, and the set of data currently loaded into the engine's
// navigation system. Nothing here walks or queries paths yet; levels only install their data.
#include <string>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/core/reflect.hpp"

namespace Platform {

class NavMeshData : public Asset {
  public:
    // What the data was baked from; informational.
    std::string source;
    void Reflect(FieldVisitor& v) override {
        Asset::Reflect(v);
        v("source", source);
    }
};

class NavMesh {
  public:
    static void RemoveAllNavMeshData();
    // Adds `data` to the loaded set; adding the same data twice keeps one entry.
    static void AddNavMeshData(NavMeshData* data);
    // The loaded data that is still alive, in the order it was added.
    static std::vector<NavMeshData*> LoadedData();
    static bool IsLoaded(const NavMeshData* data);
};

}  // namespace Platform
