#pragma once
// One pool's authored description: what it creates, how many up front, and its optional limit.
#include <string>

#include "platform/core/object.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"

namespace Vantor::Core::Pool {

class PoolObjectData : public Platform::Asset {
  public:
    std::string poolName;  // must equal an Enum_PoolObject name
    Platform::Ref<Platform::SceneObject> prefab;
    int spawnCount = 0;  // created at start-up; none when 0 or less
    bool isLimited = false;
    int maxCount = 0;  // with isLimited: the most objects, handed out plus waiting
    bool inWindowEditor = false;

    void Reflect(Platform::FieldVisitor& v) override {
        Asset::Reflect(v);
        v("poolName", poolName);
        v("prefab", prefab);
        v("spawnCount", spawnCount);
        v("isLimited", isLimited);
        v("maxCount", maxCount);
        v("inWindowEditor", inWindowEditor);
    }
};

}  // namespace Vantor::Core::Pool
