#include "framework/pool/pool_brain.hpp"

#include <algorithm>
#include <string>

#include "framework/pool/poolable.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/log.hpp"

namespace Vantor::Core::Pool {

using Platform::Ref;
using Platform::SceneObject;

namespace {

std::string CantFind(Enum_PoolObject pool) {
    return "[PoolBrain] Target Pool cant find with name : " + std::string(NameOf(pool));
}

bool Holds(const std::vector<Ref<SceneObject>>& list, const SceneObject* object) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Ref<SceneObject>& r) { return r.get() == object; });
}

// Objects destroyed behind the pool's back (a level object's child that was not taken back first)
// leave dead entries; dropping them keeps the lists to live objects and lets the pool replace them.
void Prune(PoolBrain::PoolObjectClass& pool) {
    const auto dead = [](const Ref<SceneObject>& r) { return !r; };
    std::erase_if(pool.activeObjects, dead);
    std::erase_if(pool.passiveObjects, dead);
}

}  // namespace

void PoolBrain::InitializeBrain() {
    std::vector<Ref<PoolObjectData>> datas;
    for (PoolObjectData* d : Platform::Resources::Current().LoadAll<PoolObjectData>(kPoolFolder))
        datas.emplace_back(d);
    InitializeBrain(datas);
}

void PoolBrain::InitializeBrain(const std::vector<Ref<PoolObjectData>>& datas) {
    if (datas.empty()) {
        gameObject().SetActive(false);
        Platform::Log::Warning("[PoolBrain] PoolObjectData not found. PoolBrain disabled.");
        return;
    }
    for (const Ref<PoolObjectData>& data : datas) {
        PoolObjectClass pool(data);
        if (data->spawnCount > 0) SpawnPoolObject(pool, data->spawnCount);
        pools.push_back(std::move(pool));
    }
}

void PoolBrain::SpawnPoolObject(PoolObjectClass& pool, int spawnCount) {
    pool.passiveObjects.reserve(pool.passiveObjects.size() + static_cast<std::size_t>(spawnCount));
    for (int i = 0; i < spawnCount; ++i) SpawnPoolObject(pool)->SetActive(false);
}

SceneObject* PoolBrain::SpawnPoolObject(PoolObjectClass& pool) {
    if (!pool.data->prefab)
        throw Platform::NullReferenceError("[PoolBrain] PoolObjectData '" + pool.data->name() +
                                           "': prefab is not set");
    SceneObject* object = Platform::Instantiate(*pool.data->prefab, &transform());
    pool.passiveObjects.emplace_back(object);
    return object;
}

PoolBrain::PoolObjectClass* PoolBrain::FindPool(Enum_PoolObject poolName) {
    const std::string_view name = NameOf(poolName);
    for (PoolObjectClass& pool : pools)
        if (pool.data && pool.data->poolName == name) return &pool;
    return nullptr;
}

PoolBrain::PoolObjectClass& PoolBrain::FindPoolOrThrow(Enum_PoolObject poolName) {
    PoolObjectClass* pool = FindPool(poolName);
    if (!pool) throw Platform::MissingMemberError(CantFind(poolName));
    Prune(*pool);
    return *pool;
}

void PoolBrain::PassiveToActive(PoolObjectClass& pool, SceneObject& object) {
    std::erase_if(pool.passiveObjects, [&](const Ref<SceneObject>& r) { return r.get() == &object; });
    pool.activeObjects.emplace_back(&object);
    object.SetActive(true);
    if (IPoolable* poolable = object.GetComponent<IPoolable>()) poolable->OnSpawned();
}

void PoolBrain::ActiveToPassive(PoolObjectClass& pool, SceneObject& object) {
    std::erase_if(pool.activeObjects, [&](const Ref<SceneObject>& r) { return r.get() == &object; });
    pool.passiveObjects.emplace_back(&object);
    Platform::Transform& t = object.transform();
    t.SetParent(&transform(), false);
    t.SetLocalPosition(Platform::Vector3{});
    const Platform::Transform& templ = pool.data->prefab->transform();
    t.SetRotation(templ.rotation());
    t.SetLocalScale(templ.localScale());
    if (IPoolable* poolable = object.GetComponent<IPoolable>()) poolable->OnPooled();
    object.SetActive(false);
}

SceneObject& PoolBrain::Take(Enum_PoolObject poolName) {
    PoolObjectClass& pool = FindPoolOrThrow(poolName);
    if (!pool.passiveObjects.empty()) {
        SceneObject& object = *pool.passiveObjects.front();
        PassiveToActive(pool, object);
        return object;
    }
    if (pool.IsFullCapacity())
        throw Platform::MissingMemberError("[PoolBrain] Target pool alredy reached full capacity : " +
                                           std::string(NameOf(poolName)));
    SceneObject& object = *SpawnPoolObject(pool);
    PassiveToActive(pool, object);
    return object;
}

SceneObject* PoolBrain::SpawnObject(Enum_PoolObject targetPoolName) {
    return &Take(targetPoolName);
}

SceneObject* PoolBrain::SpawnObject(Enum_PoolObject targetPoolName, Platform::Transform* parent) {
    SceneObject& object = Take(targetPoolName);
    object.transform().SetParent(parent, true);
    return &object;
}

SceneObject* PoolBrain::SpawnObject(Enum_PoolObject targetPoolName, Platform::Vector3 position) {
    SceneObject& object = Take(targetPoolName);
    object.transform().SetPosition(position);
    return &object;
}

SceneObject* PoolBrain::SpawnObject(Enum_PoolObject targetPoolName, Platform::Vector3 position,
                                    Platform::Quaternion rotation) {
    SceneObject& object = Take(targetPoolName);
    object.transform().SetPositionAndRotation(position, rotation);
    return &object;
}

void PoolBrain::DestroyObject(Enum_PoolObject poolName, SceneObject* targetObject) {
    PoolObjectClass& pool = FindPoolOrThrow(poolName);
    if (!targetObject || !Holds(pool.activeObjects, targetObject)) {
        Platform::Log::Warning("[PoolBrain] Target Object is not in this pools active list : " +
                               std::string(NameOf(poolName)));
        return;
    }
    ActiveToPassive(pool, *targetObject);
}

void PoolBrain::DestroyObject(Enum_PoolObject poolName, SceneObject* targetObject, float time) {
    PoolObjectClass& pool = FindPoolOrThrow(poolName);
    if (!targetObject || !Holds(pool.activeObjects, targetObject))
        throw Platform::MissingFieldError("[PoolBrain] Target Object is not in this pools active list : " +
                                          std::string(NameOf(poolName)));
    StartCoroutine(DestroyObjectTimer(poolName, targetObject, time));
}

Platform::Routine PoolBrain::DestroyObjectTimer(Enum_PoolObject poolName, Ref<SceneObject> target,
                                                float time) {
    co_await Platform::WaitForSeconds(time);
    DestroyObject(poolName, target.get());
}

void PoolBrain::DestroyAllObjects() {
    for (PoolObjectClass& pool : pools) {
        Prune(pool);
        // Taking back edits the active list; walk a copy.
        const std::vector<Ref<SceneObject>> handedOut = pool.activeObjects;
        for (const Ref<SceneObject>& object : handedOut)
            if (object) ActiveToPassive(pool, *object);
    }
}

void PoolBrain::DestroyAllObjectsByPool(Enum_PoolObject poolName) {
    PoolObjectClass& pool = FindPoolOrThrow(poolName);
    const std::vector<Ref<SceneObject>> handedOut = pool.activeObjects;
    for (const Ref<SceneObject>& object : handedOut)
        if (object) ActiveToPassive(pool, *object);
}

}  // namespace Vantor::Core::Pool
