#pragma once
// Recycles short-lived scene objects (impacts, decals, payout coins). Each pool pre-creates its
// objects at start-up, hands out the oldest waiting one first, grows on demand up to its limit,
// and takes objects back under this manager with the template's placement restored and their
// tweens ended, so that nothing of a hand-out acts on the object after it.
//
// Beside the authored pools it keeps copies of templates that the game would otherwise create
// while playing (each weapon's bullet, each rat's ragdoll): made ahead while a level starts, handed
// out reset to the template's state as a fresh copy, and taken back where a destruction would take
// effect, so that play creates and destroys nothing.
#include <cstddef>
#include <iterator>
#include <memory>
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

    class PoolObjectClass;

    // One pool's objects in order. Taking one off the front, adding one at the back and taking one
    // out of the middle cost the same whatever the length, and allocate nothing: the entries live
    // in the pool's table, which grows only when the pool creates an object.
    class PoolList {
      public:
        class Iterator {
          public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Platform::Ref<Platform::SceneObject>;
            using difference_type = std::ptrdiff_t;
            using pointer = const value_type*;
            using reference = const value_type&;
            Iterator() = default;
            Iterator(const PoolList* list, int slot) : list_(list), slot_(slot) {}
            const value_type& operator*() const { return list_->At(slot_); }
            Iterator& operator++() {
                slot_ = list_->Next(slot_);
                return *this;
            }
            Iterator operator++(int) {
                Iterator old = *this;
                ++*this;
                return old;
            }
            bool operator==(const Iterator& o) const { return slot_ == o.slot_; }

          private:
            const PoolList* list_ = nullptr;
            int slot_ = -1;
        };

        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        const Platform::Ref<Platform::SceneObject>& front() const { return At(head_); }
        // Walks the list: for inspection, not for the hot path.
        const Platform::Ref<Platform::SceneObject>& operator[](std::size_t index) const;
        Iterator begin() const { return {this, head_}; }
        Iterator end() const { return {this, -1}; }

      private:
        friend class PoolObjectClass;
        friend class PoolBrain;
        struct Table;
        explicit PoolList(const Table* table) : table_(table) {}
        const Platform::Ref<Platform::SceneObject>& At(int slot) const;
        int Next(int slot) const;

        const Table* table_;
        int head_ = -1;
        int tail_ = -1;
        std::size_t size_ = 0;
    };

    // One pool. Every object it created is in exactly one of the two lists, once.
    class PoolObjectClass {
      public:
        explicit PoolObjectClass(Platform::Ref<PoolObjectData> poolData);
        ~PoolObjectClass();
        PoolObjectClass(PoolObjectClass&&) noexcept;
        PoolObjectClass& operator=(PoolObjectClass&&) noexcept;

        Platform::Ref<PoolObjectData> data;
        PoolList activeObjects;   // handed out, in that order
        PoolList passiveObjects;  // waiting; the first goes next

        int TotalCount() const { return static_cast<int>(activeObjects.size() + passiveObjects.size()); }
        bool IsFullCapacity() const { return data->isLimited && TotalCount() >= data->maxCount; }

      private:
        friend class PoolBrain;
        // A new object, at the back of the waiting list.
        void Add(Platform::SceneObject& object);
        // The slot of a handed-out object, or -1.
        int ActiveSlot(const Platform::SceneObject* object) const;
        void MoveToBack(int slot, PoolList& to);
        void Unlink(int slot);
        void Drop(int slot);
        // Drops objects destroyed behind the pool's back.
        void Prune();
        // The first waiting object that is still alive, or null; dead ones before it are dropped.
        Platform::SceneObject* FirstWaiting();

        std::unique_ptr<PoolList::Table> table_;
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

    // ---- copies of templates
    // Makes copies of `prefab` until this many exist (waiting and handed out). They wait inactive
    // and have not been created as far as their components know: they wake at their first hand-out.
    // With an `owner`, the object they will be handed out under, room is made among its children.
    void WarmCopies(const Platform::SceneObject& prefab, int count, Platform::SceneObject* owner = nullptr);
    // What Instantiate(prefab, position, rotation, parent) gives, from the waiting copies: a copy in
    // the template's state, the last child of `parent`, at the world `position` and `rotation`,
    // then switched on. Makes one when none waits; without a parent, or while this manager is off,
    // it instantiates.
    Platform::SceneObject* SpawnCopy(const Platform::SceneObject& prefab, Platform::Vector3 position,
                                     Platform::Quaternion rotation, Platform::Transform* parent);
    // Takes a handed-out copy back at the end of this frame, where a destruction would take effect;
    // anything else is destroyed.
    void ReturnCopy(Platform::SceneObject& object);
    // Copies of `prefab` waiting, and handed out.
    int WaitingCopies(const Platform::SceneObject& prefab) const;
    int CopiesOut(const Platform::SceneObject& prefab) const;

  private:
    struct CopyPool {
        Platform::Ref<Platform::SceneObject> prefab;
        std::vector<Platform::Ref<Platform::SceneObject>> waiting;
        std::vector<Platform::Ref<Platform::SceneObject>> out;
        int made = 0;
    };
    CopyPool* FindCopies(const Platform::SceneObject& prefab);
    const CopyPool* FindCopies(const Platform::SceneObject& prefab) const;
    CopyPool& CopiesOf(const Platform::SceneObject& prefab);
    void MakeCopy(CopyPool& pool);
    // Every list sized for every copy, so that moving copies between them allocates nothing.
    void ReserveCopyLists();
    void TakeBackCopy(CopyPool& pool, std::size_t outIndex);
    void TakeBackAllCopies();
    Platform::Routine ReturnCopiesAtEndOfFrame();

    void TakeBackAll(PoolObjectClass& pool);
    void SpawnPoolObject(PoolObjectClass& pool, int spawnCount);
    Platform::SceneObject* SpawnPoolObject(PoolObjectClass& pool);
    PoolObjectClass* FindPool(Enum_PoolObject poolName);
    PoolObjectClass& FindPoolOrThrow(Enum_PoolObject poolName);
    void ActiveToPassive(PoolObjectClass& pool, int slot);
    void PassiveToActive(PoolObjectClass& pool, int slot);
    // Ends the tweens whose target is the object or its transform, without their completion.
    void StopTweens(Platform::SceneObject& object);
    Platform::SceneObject& Take(Enum_PoolObject poolName);
    Platform::Routine DestroyObjectTimer(Enum_PoolObject poolName,
                                         Platform::Ref<Platform::SceneObject> target, float time);

    std::vector<int> poolOf_;  // by identifier: index in `pools`, or -1
    std::vector<Platform::Ref<Platform::SceneObject>> takeBackScratch_;
    bool takingBack_ = false;

    std::vector<CopyPool> copies_;
    Platform::Ref<Platform::SceneObject> copyHolder_;  // inactive: the waiting copies
    std::vector<Platform::Ref<Platform::SceneObject>> returning_;
    Platform::RoutineHandle returnRoutine_;
};

}  // namespace Vantor::Core::Pool
