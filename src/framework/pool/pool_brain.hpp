#pragma once
// Recycles short-lived scene objects (impacts, decals, payout coins). Each pool pre-creates its
// objects at start-up, hands out the oldest waiting one first, grows on demand up to its limit,
// and takes objects back under this manager with the template's placement restored.
#include <string_view>
#include <vector>

#include "framework/core/singleton.hpp"
#include "framework/pool/enum_pool_object.hpp"
#include "framework/pool/pool_object_data.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/scene_object.hpp"

namespace Vantor::Core::Pool {

class PoolBrain : public Vantor::Helpers::Singleton<PoolBrain> {
  public:
    // Resource folder of the pool descriptions.
    static constexpr std::string_view kPoolFolder = "PoolObject/Datas/";

    // One pool. Every object it created is in exactly one of the two lists, once.
    class PoolObjectClass {
      public:
        explicit PoolObjectClass(Platform::Ref<PoolObjectData> poolData) : data(poolData) {}

        Platform::Ref<PoolObjectData> data;
        std::vector<Platform::Ref<Platform::SceneObject>> activeObjects;   // handed out, in that order
        std::vector<Platform::Ref<Platform::SceneObject>> passiveObjects;  // waiting; the first goes next

        int TotalCount() const { return static_cast<int>(activeObjects.size() + passiveObjects.size()); }
        bool IsFullCapacity() const { return data->isLimited && TotalCount() >= data->maxCount; }
    };

    std::vector<PoolObjectClass> pools;

    // Builds the pools from every description in the pool folder.
    void InitializeBrain();
    // The same from descriptions already loaded, in their order.
    void InitializeBrain(const std::vector<Platform::Ref<PoolObjectData>>& datas);

    // An object of the pool, placement unchanged.
    Platform::SceneObject* SpawnObject(Enum_PoolObject targetPoolName);
    // Re-parented under `parent`, keeping its world placement.
    Platform::SceneObject* SpawnObject(Enum_PoolObject targetPoolName, Platform::Transform* parent);
    // Moved to the world `position`.
    Platform::SceneObject* SpawnObject(Enum_PoolObject targetPoolName, Platform::Vector3 position);
    // Moved to `position` and turned to the world `rotation`.
    Platform::SceneObject* SpawnObject(Enum_PoolObject targetPoolName, Platform::Vector3 position,
                                       Platform::Quaternion rotation);

    // Takes the object back now. An object that is not handed out by this pool is left alone with
    // a warning.
    void DestroyObject(Enum_PoolObject poolName, Platform::SceneObject* targetObject);
    // Takes the object back after `time` seconds of game time.
    void DestroyObject(Enum_PoolObject poolName, Platform::SceneObject* targetObject, float time);
    // Takes back every handed-out object of every pool.
    void DestroyAllObjects();
    // Takes back every handed-out object of one pool.
    void DestroyAllObjectsByPool(Enum_PoolObject poolName);

  private:
    void SpawnPoolObject(PoolObjectClass& pool, int spawnCount);
    Platform::SceneObject* SpawnPoolObject(PoolObjectClass& pool);
    PoolObjectClass* FindPool(Enum_PoolObject poolName);
    PoolObjectClass& FindPoolOrThrow(Enum_PoolObject poolName);
    void ActiveToPassive(PoolObjectClass& pool, Platform::SceneObject& object);
    void PassiveToActive(PoolObjectClass& pool, Platform::SceneObject& object);
    Platform::SceneObject& Take(Enum_PoolObject poolName);
    Platform::Routine DestroyObjectTimer(Enum_PoolObject poolName,
                                         Platform::Ref<Platform::SceneObject> target, float time);
};

}  // namespace Vantor::Core::Pool
