/*
 * Holds the loaded navigation data in one list for the whole process, which the static NavMesh
 * functions share.
 */
#include "platform/navigation/nav_mesh.hpp"

#include <algorithm>

namespace Platform {
namespace {
std::vector<Ref<NavMeshData>>& Loaded() {
    static std::vector<Ref<NavMeshData>> loaded;
    return loaded;
}
}  // namespace

void NavMesh::RemoveAllNavMeshData() {
    Loaded().clear();
}

void NavMesh::AddNavMeshData(NavMeshData* data) {
    if (!data || IsLoaded(data)) return;
    Loaded().emplace_back(data);
}

std::vector<NavMeshData*> NavMesh::LoadedData() {
    std::vector<NavMeshData*> out;
    // A handle whose data is gone gives null and is left out here, though its entry stays in the
    // list.
    for (const auto& r : Loaded())
        if (NavMeshData* d = r.get()) out.push_back(d);
    return out;
}

bool NavMesh::IsLoaded(const NavMeshData* data) {
    if (!data) return false;
    return std::any_of(Loaded().begin(), Loaded().end(),
                       [&](const Ref<NavMeshData>& r) { return r.get() == data; });
}

}  // namespace Platform
