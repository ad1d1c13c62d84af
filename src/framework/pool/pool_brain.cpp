/*
 * Keeps scene objects for reuse in two separate ways. Authored pools thread their objects through
 * two linked lists, waiting and handed out, that share one slot table: Take moves a slot from the
 * first to the second, or creates an object when none waits, and DestroyObject moves it back.
 * Template copies sit in plain vectors: SpawnCopy moves one from waiting to out, and ReturnCopy
 * queues it in returning_ until a routine at the end of the frame parks it again. InitializeBrain
 * must run before an authored pool is used, since an unknown pool name throws; copies need no such
 * set-up. Objects may be destroyed elsewhere at any time, so both ways check for dead references
 * as they meet them.
 */
#include "framework/pool/pool_brain.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "framework/pool/poolable.hpp"
#include "framework/pool/template_reset.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/log.hpp"
#include "platform/tween/tween.hpp"

namespace Vantor::Core::Pool {

using Platform::Ref;
using Platform::SceneObject;

namespace {

std::string CantFind(Enum_PoolObject pool) {
    return "[PoolBrain] Target Pool cant find with name : " + std::string(NameOf(pool));
}

// Index in the high half, generation in the low: index 3 with generation 2 gives 12884901890. An
// index used again under a new generation therefore gets a different key. The cast comes before
// the shift so that the index bits are not lost.
std::uint64_t KeyOf(Platform::ObjectId id) {
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

}  // namespace

// ---- the lists

struct PoolBrain::PoolList::Table {
    // One slot. The links are slot numbers, not pointers, so they survive the growth of the
    // vector; -1 means no neighbour. `list` names the list that holds the slot and is null while
    // the slot is free.
    struct Entry {
        Ref<SceneObject> object;
        int prev = -1, next = -1;
        PoolList* list = nullptr;
    };
    std::vector<Entry> entries;
    // Slots emptied by Drop; Add reuses the latest one before it grows `entries`.
    std::vector<int> free;
    std::unordered_map<std::uint64_t, int> slotOf;  // by object id
};

// The slot must be a real one: -1 would turn into a huge index, so front() may not be called on an
// empty list. The reference points into `entries` and is void once Add grows that vector.
const Ref<SceneObject>& PoolBrain::PoolList::At(int slot) const {
    return table_->entries[static_cast<std::size_t>(slot)].object;
}

int PoolBrain::PoolList::Next(int slot) const {
    return table_->entries[static_cast<std::size_t>(slot)].next;
}

// Position and slot are different numbers: with links 4 -> 1 -> 7 from the head, index 2 follows
// two links and yields slot 7.
const Ref<SceneObject>& PoolBrain::PoolList::operator[](std::size_t index) const {
    if (index >= size_) throw Platform::IndexOutOfRangeError("pool list index out of range");
    int slot = head_;
    for (std::size_t i = 0; i < index; ++i) slot = Next(slot);
    return At(slot);
}

// The lists start without a table because table_ is declared after them and so is built last; the
// body then gives both the same one.
PoolBrain::PoolObjectClass::PoolObjectClass(Ref<PoolObjectData> poolData)
    : data(poolData),
      activeObjects(nullptr),
      passiveObjects(nullptr),
      table_(std::make_unique<PoolList::Table>()) {
    activeObjects.table_ = passiveObjects.table_ = table_.get();
}

// Defined here because the unique_ptr needs the full Table type to delete it, and the header only
// declares that type.
PoolBrain::PoolObjectClass::~PoolObjectClass() = default;

// Runs when `pools` takes in a pool or grows. The table keeps its heap address, so the copied list
// heads stay valid, but each used entry points at a list member of the old pool and must be
// pointed at the same list of this one. The source is left without a table, fit only to be
// destroyed or assigned to.
PoolBrain::PoolObjectClass::PoolObjectClass(PoolObjectClass&& o) noexcept
    : data(o.data),
      activeObjects(o.activeObjects),
      passiveObjects(o.passiveObjects),
      table_(std::move(o.table_)) {
    for (auto& e : table_->entries)
        if (e.list) e.list = e.list == &o.activeObjects ? &activeObjects : &passiveObjects;
    o.activeObjects = o.passiveObjects = PoolList(nullptr);
}

PoolBrain::PoolObjectClass& PoolBrain::PoolObjectClass::operator=(PoolObjectClass&& o) noexcept {
    // Without this check the reset at the end would empty the pool's own lists.
    if (this == &o) return *this;
    data = o.data;
    activeObjects = o.activeObjects;
    passiveObjects = o.passiveObjects;
    table_ = std::move(o.table_);
    for (auto& e : table_->entries)
        if (e.list) e.list = e.list == &o.activeObjects ? &activeObjects : &passiveObjects;
    o.activeObjects = o.passiveObjects = PoolList(nullptr);
    return *this;
}

// With five entries and slot 2 free, the object goes into slot 2; with none free it gets slot 5
// and the table grows to six. The slot belongs to no list yet, so the Unlink inside MoveToBack
// does nothing.
void PoolBrain::PoolObjectClass::Add(SceneObject& object) {
    PoolList::Table& t = *table_;
    int slot;
    if (!t.free.empty()) {
        slot = t.free.back();
        t.free.pop_back();
    } else {
        slot = static_cast<int>(t.entries.size());
        t.entries.emplace_back();
    }
    t.entries[static_cast<std::size_t>(slot)].object = &object;
    t.slotOf[KeyOf(object.id())] = slot;
    MoveToBack(slot, passiveObjects);
}

// Gives -1 for null, for an object of another pool and for one that is waiting. The callers rely
// on this to tell whether an object may be taken back.
int PoolBrain::PoolObjectClass::ActiveSlot(const SceneObject* object) const {
    if (!object) return -1;
    const PoolList::Table& t = *table_;
    const auto it = t.slotOf.find(KeyOf(object->id()));
    if (it == t.slotOf.end()) return -1;
    const auto& e = t.entries[static_cast<std::size_t>(it->second)];
    // Besides the list, the stored reference must still lead to this very object.
    return e.list == &activeObjects && e.object.get() == object ? it->second : -1;
}

// Joins the neighbours to each other; where one is missing, the list's head or tail is set
// instead. Taking slot 1 out of 0 -> 1 -> 2 sets next of 0 to 2 and prev of 2 to 0; taking out
// slot 0 makes 1 the head. A slot in no list is left as it is.
void PoolBrain::PoolObjectClass::Unlink(int slot) {
    auto& entries = table_->entries;
    auto& e = entries[static_cast<std::size_t>(slot)];
    PoolList* from = e.list;
    if (!from) return;
    (e.prev >= 0 ? entries[static_cast<std::size_t>(e.prev)].next : from->head_) = e.next;
    (e.next >= 0 ? entries[static_cast<std::size_t>(e.next)].prev : from->tail_) = e.prev;
    --from->size_;
    e.list = nullptr;
    e.prev = e.next = -1;
}

// Forgets an object for good and frees its slot. The order matters: Unlink needs the links and the
// erase needs the object's id, and both are gone once the entry is reset.
void PoolBrain::PoolObjectClass::Drop(int slot) {
    PoolList::Table& t = *table_;
    Unlink(slot);
    auto& e = t.entries[static_cast<std::size_t>(slot)];
    t.slotOf.erase(KeyOf(e.object.id()));
    e = {};
    t.free.push_back(slot);
}

// Each dead object at the head is dropped, so after a non-null result head_ is the slot of a
// living object, which Take relies on.
SceneObject* PoolBrain::PoolObjectClass::FirstWaiting() {
    while (!passiveObjects.empty()) {
        const int slot = passiveObjects.head_;
        if (SceneObject* o = passiveObjects.At(slot).get()) return o;
        Drop(slot);
    }
    return nullptr;
}

// Unlinking comes first so that to.tail_ is already right when the slot moves within one list. The
// old tail, or the head of an empty list, must be linked before tail_ is overwritten.
void PoolBrain::PoolObjectClass::MoveToBack(int slot, PoolList& to) {
    auto& entries = table_->entries;
    Unlink(slot);
    auto& e = entries[static_cast<std::size_t>(slot)];
    e.list = &to;
    e.prev = to.tail_;
    e.next = -1;
    (to.tail_ >= 0 ? entries[static_cast<std::size_t>(to.tail_)].next : to.head_) = slot;
    to.tail_ = slot;
    ++to.size_;
}

// Goes through the table instead of the lists, so it covers both at once and dropping a slot
// cannot break the walk. Drop never shortens `entries`.
void PoolBrain::PoolObjectClass::Prune() {
    const PoolList::Table& t = *table_;
    for (std::size_t slot = 0; slot < t.entries.size(); ++slot)
        if (t.entries[slot].list && !t.entries[slot].object) Drop(static_cast<int>(slot));
}

// ---- the manager

void PoolBrain::InitializeBrain() {
    std::vector<Ref<PoolObjectData>> datas;
    for (PoolObjectData* d : Platform::Resources::Current().LoadAll<PoolObjectData>(kPoolFolder))
        datas.emplace_back(d);
    InitializeBrain(datas);
}

void PoolBrain::InitializeBrain(const std::vector<Ref<PoolObjectData>>& datas) {
    // With no descriptions the whole manager object goes off, and SpawnCopy then falls back to
    // plain instantiation.
    if (datas.empty()) {
        gameObject().SetActive(false);
        Platform::Log::Warning("[PoolBrain] PoolObjectData not found. PoolBrain disabled.");
        return;
    }
    // Negative counts add nothing: 10, -1 and 5 give 15 copies, hence room for 16 routines.
    std::size_t copies = 0;
    for (const Ref<PoolObjectData>& data : datas) {
        PoolObjectClass pool(data);
        if (data->spawnCount > 0) SpawnPoolObject(pool, data->spawnCount);
        copies += static_cast<std::size_t>(std::max(data->spawnCount, 0));
        pools.push_back(std::move(pool));
    }
    // Each pooled object may count down its way back, and returns run one routine.
    Platform::Engine::Current().ReserveRoutines(copies + 1);
    const auto& names = Platform::EnumNames<Enum_PoolObject>::names;
    // Maps each identifier to the first pool with its name; on a duplicate name the earlier pool
    // wins, just as in the linear search of FindPool.
    poolOf_.assign(names.size(), -1);
    for (std::size_t i = 0; i < pools.size(); ++i)
        for (std::size_t k = 0; k < names.size(); ++k)
            if (poolOf_[k] < 0 && pools[i].data && pools[i].data->poolName == names[k])
                poolOf_[k] = static_cast<int>(i);
}

// Add has put each new object in the waiting list; switching it off completes the waiting state.
void PoolBrain::SpawnPoolObject(PoolObjectClass& pool, int spawnCount) {
    for (int i = 0; i < spawnCount; ++i) SpawnPoolObject(pool)->SetActive(false);
}

// The new object joins the waiting list even when it is wanted at once; Take then hands it out the
// same way as any other. A missing prefab throws here, so a pool that spawns nothing up front
// reports it only at its first Take.
SceneObject* PoolBrain::SpawnPoolObject(PoolObjectClass& pool) {
    if (!pool.data->prefab)
        throw Platform::NullReferenceError("[PoolBrain] PoolObjectData '" + pool.data->name() +
                                           "': prefab is not set");
    SceneObject* object = Platform::Instantiate(*pool.data->prefab, &transform());
    pool.Add(*object);
    return object;
}

PoolBrain::PoolObjectClass* PoolBrain::FindPool(Enum_PoolObject poolName) {
    const std::string_view name = NameOf(poolName);
    const auto k = static_cast<std::size_t>(poolName);
    // `pools` is public and may have changed since the table was built, so the stored index is
    // checked for range and name before it is trusted; otherwise the search below decides.
    if (k < poolOf_.size() && poolOf_[k] >= 0 && static_cast<std::size_t>(poolOf_[k]) < pools.size()) {
        PoolObjectClass& pool = pools[static_cast<std::size_t>(poolOf_[k])];
        if (pool.data && pool.data->poolName == name) return &pool;
    }
    for (PoolObjectClass& pool : pools)
        if (pool.data && pool.data->poolName == name) return &pool;
    return nullptr;
}

PoolBrain::PoolObjectClass& PoolBrain::FindPoolOrThrow(Enum_PoolObject poolName) {
    PoolObjectClass* pool = FindPool(poolName);
    if (!pool) throw Platform::MissingMemberError(CantFind(poolName));
    return *pool;
}

// The slot changes lists before the object wakes, so a callback that gives the object back at once
// already finds it among the handed-out ones.
void PoolBrain::PassiveToActive(PoolObjectClass& pool, int slot) {
    SceneObject& object = *pool.passiveObjects.At(slot);
    pool.MoveToBack(slot, pool.activeObjects);
    object.SetActive(true);
    if (IPoolable* poolable = object.GetComponent<IPoolable>()) poolable->OnSpawned();
}

// The slot leaves the active list first: a second return made from OnPooled then finds no active
// slot and ends in a warning. Tweens stop before the placement is reset. The local position
// becomes zero, while rotation and scale come from the prefab, which must still exist.
void PoolBrain::ActiveToPassive(PoolObjectClass& pool, int slot) {
    SceneObject& object = *pool.activeObjects.At(slot);
    pool.MoveToBack(slot, pool.passiveObjects);
    Platform::Transform& t = object.transform();
    StopTweens(object);
    t.SetParent(&transform(), false);
    t.SetLocalPosition(Platform::Vector3{});
    const Platform::Transform& templ = pool.data->prefab->transform();
    t.SetRotation(templ.rotation());
    t.SetLocalScale(templ.localScale());
    if (IPoolable* poolable = object.GetComponent<IPoolable>()) poolable->OnPooled();
    object.SetActive(false);
}

// What animated the object belonged to its last hand-out: left running, it would move the object
// in the pool, and its completion (a coin's landing hands the coin back) would return the object
// a second time, or return it from under its next user.
void PoolBrain::StopTweens(SceneObject& object) {
    Platform::TweenEngine* tweens = Platform::Engine::Current().services().tweens;
    if (!tweens) return;
    if (tweens->IsTweening(&object.transform())) tweens->KillTarget(&object.transform());
    if (tweens->IsTweening(&object)) tweens->KillTarget(&object);
}

// Reuse comes before growth. Take a pool limited to 3 with 3 objects out, one of them destroyed
// elsewhere: none waits and the count is 3, so it looks full; Prune lowers the count to 2 and a
// new object is made. If all 3 live, it throws.
SceneObject& PoolBrain::Take(Enum_PoolObject poolName) {
    PoolObjectClass& pool = FindPoolOrThrow(poolName);
    if (pool.FirstWaiting()) {
        const int slot = pool.passiveObjects.head_;
        SceneObject& object = *pool.passiveObjects.At(slot);
        PassiveToActive(pool, slot);
        return object;
    }
    // Objects destroyed behind the pool's back still count until they are found; a pool at its
    // limit looks for them before it refuses.
    if (pool.IsFullCapacity()) pool.Prune();
    if (pool.IsFullCapacity())
        throw Platform::MissingMemberError("[PoolBrain] Target pool alredy reached full capacity : " +
                                           std::string(NameOf(poolName)));
    SceneObject& object = *SpawnPoolObject(pool);
    // Add appends, so the tail is the slot of the object just created.
    PassiveToActive(pool, pool.passiveObjects.tail_);
    return object;
}

SceneObject* PoolBrain::SpawnObject(Enum_PoolObject targetPoolName) {
    return &Take(targetPoolName);
}

// In this and the following overloads Take has already switched the object on and run OnSpawned,
// so those callbacks still see the placement it had in the pool.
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
    const int slot = pool.ActiveSlot(targetObject);
    if (slot < 0) {
        Platform::Log::Warning("[PoolBrain] Target Object is not in this pools active list : " +
                               std::string(NameOf(poolName)));
        return;
    }
    ActiveToPassive(pool, slot);
}

// Stricter than the immediate form: an object that is not out throws here. If it has gone back by
// the time the wait ends, the immediate form only warns.
void PoolBrain::DestroyObject(Enum_PoolObject poolName, SceneObject* targetObject, float time) {
    PoolObjectClass& pool = FindPoolOrThrow(poolName);
    if (pool.ActiveSlot(targetObject) < 0)
        throw Platform::MissingFieldError("[PoolBrain] Target Object is not in this pools active list : " +
                                          std::string(NameOf(poolName)));
    StartCoroutine(DestroyObjectTimer(poolName, targetObject, time));
}

// Keeps a Ref and the pool's name across the wait, not pointers. An object destroyed meanwhile
// reads as null, which ActiveSlot answers with -1.
Platform::Routine PoolBrain::DestroyObjectTimer(Enum_PoolObject poolName, Ref<SceneObject> target,
                                                float time) {
    co_await Platform::WaitForSeconds(time);
    DestroyObject(poolName, target.get());
}

void PoolBrain::TakeBackAll(PoolObjectClass& pool) {
    pool.Prune();
    // Taking back runs the objects' callbacks, which may hand out or take back others: walk the
    // objects handed out when this began.
    std::vector<Ref<SceneObject>> nested;
    // The shared scratch list keeps its memory between calls, but a nested call from a callback
    // would overwrite it while the outer one is walking it, so that call uses its own list.
    std::vector<Ref<SceneObject>>& handedOut = takingBack_ ? nested : takeBackScratch_;
    const bool outer = !takingBack_;
    takingBack_ = true;
    handedOut.assign(pool.activeObjects.begin(), pool.activeObjects.end());
    // Each slot is looked up again: with A, B and C out, if A's OnPooled returns B, B gives -1 and
    // is passed over, and C is still taken back.
    for (const Ref<SceneObject>& object : handedOut)
        if (const int slot = pool.ActiveSlot(object.get()); slot >= 0) ActiveToPassive(pool, slot);
    handedOut.clear();
    if (outer) takingBack_ = false;
}

// Copies go back at once here, without waiting for the end of the frame.
void PoolBrain::DestroyAllObjects() {
    for (PoolObjectClass& pool : pools) TakeBackAll(pool);
    TakeBackAllCopies();
}

void PoolBrain::DestroyAllObjectsByPool(Enum_PoolObject poolName) {
    TakeBackAll(FindPoolOrThrow(poolName));
}

// ---- copies of templates

namespace {

// Tells every component that implements IPoolable, whereas the authored pools notify just the one
// GetComponent returns. The cast is dynamic because IPoolable is not itself a component type.
void NotifySpawned(SceneObject& object) {
    for (const auto& c : object.components())
        if (auto* poolable = dynamic_cast<IPoolable*>(c.get())) poolable->OnSpawned();
}

void NotifyPooled(SceneObject& object) {
    for (const auto& c : object.components())
        if (auto* poolable = dynamic_cast<IPoolable*>(c.get())) poolable->OnPooled();
}

}  // namespace

// Templates are matched by address, so two equal prefabs have separate pools.
PoolBrain::CopyPool* PoolBrain::FindCopies(const SceneObject& prefab) {
    for (CopyPool& pool : copies_)
        if (pool.prefab.get() == &prefab) return &pool;
    return nullptr;
}

const PoolBrain::CopyPool* PoolBrain::FindCopies(const SceneObject& prefab) const {
    for (const CopyPool& pool : copies_)
        if (pool.prefab.get() == &prefab) return &pool;
    return nullptr;
}

// Adding a pool can move the others in memory, so a reference from here holds only until the next
// new template is added.
PoolBrain::CopyPool& PoolBrain::CopiesOf(const SceneObject& prefab) {
    if (CopyPool* pool = FindCopies(prefab)) return *pool;
    CopyPool& pool = copies_.emplace_back();
    pool.prefab = const_cast<SceneObject*>(&prefab);
    return pool;
}

void PoolBrain::MakeCopy(CopyPool& pool) {
    if (!copyHolder_) {
        copyHolder_ = SceneObject::Create("Pooled copies", &gameObject());
        copyHolder_->SetActive(false);
    }
    // Under an inactive holder the copy is not woken: its creation callbacks wait for its first
    // hand-out, as a copy instantiated then would run them.
    pool.waiting.emplace_back(Platform::Instantiate(*pool.prefab, &copyHolder_->transform()));
    // `made` counts waiting and handed-out copies together; whoever finds a dead one lowers it.
    pool.made += 1;
}

// Either list may come to hold every copy of its pool, so both get the full count: pools of 8 and
// 3 reserve 8 and 3 in each list, and 11 in returning_.
void PoolBrain::ReserveCopyLists() {
    std::size_t all = 0;
    for (CopyPool& pool : copies_) {
        const auto n = static_cast<std::size_t>(pool.made);
        pool.waiting.reserve(n);
        pool.out.reserve(n);
        all += n;
    }
    returning_.reserve(all);
}

void PoolBrain::WarmCopies(const SceneObject& prefab, int count, SceneObject* owner) {
    if (owner) owner->ReserveChildren(count);
    CopyPool& pool = CopiesOf(prefab);
    // Dead copies go first so that `count` is met by living ones: of 5 made with 2 destroyed, 3
    // remain, and a count of 6 makes 3 more. A count below what exists removes nothing.
    std::erase_if(pool.waiting, [](const Ref<SceneObject>& o) { return !o; });
    std::erase_if(pool.out, [](const Ref<SceneObject>& o) { return !o; });
    pool.made = static_cast<int>(pool.waiting.size() + pool.out.size());
    while (pool.made < count) MakeCopy(pool);
    ReserveCopyLists();
}

int PoolBrain::WaitingCopies(const SceneObject& prefab) const {
    const CopyPool* pool = FindCopies(prefab);
    return pool ? static_cast<int>(pool->waiting.size()) : 0;
}

int PoolBrain::CopiesOut(const SceneObject& prefab) const {
    const CopyPool* pool = FindCopies(prefab);
    return pool ? static_cast<int>(pool->out.size()) : 0;
}

SceneObject* PoolBrain::SpawnCopy(const SceneObject& prefab, Platform::Vector3 position,
                                  Platform::Quaternion rotation, Platform::Transform* parent) {
    // A copy made this way enters no list, so ReturnCopy will destroy it.
    if (!parent || !isActiveAndEnabled()) return Platform::Instantiate(prefab, position, rotation, parent);
    CopyPool& pool = CopiesOf(prefab);
    SceneObject* object = nullptr;
    while (!object) {
        if (pool.waiting.empty()) {
            // Grows by one: the level's content said how many it needs, this is the odd extra.
            MakeCopy(pool);
            ReserveCopyLists();
        }
        // Taken from the back, so the copy returned last goes out first, unlike the authored
        // pools.
        Ref<SceneObject> next = pool.waiting.back();
        pool.waiting.pop_back();
        // A copy destroyed behind the pool's back, or one whose tree was changed, is let go.
        if (!next) {
            pool.made -= 1;
        } else if (!ResetToTemplate(*next, prefab)) {
            pool.made -= 1;
            Platform::Destroy(next.get());
        } else {
            object = next.get();
        }
    }
    // As Instantiate places a copy: the template's local placement, the last child of the parent,
    // then the world position and rotation.
    // Off first: moved under an active parent, an object that is on would wake before it is placed.
    object->SetActive(false);
    Platform::Transform& t = object->transform();
    t.SetParent(parent, false);
    t.SetPosition(position);
    t.SetRotation(rotation);
    // Listed as out before it is switched on, so that a callback which returns it straight away
    // finds it here and does not have it destroyed.
    pool.out.emplace_back(object);
    object->SetActive(true);
    NotifySpawned(*object);
    return object;
}

// A second request in the same frame is ignored. An object in no out list, even a copy already
// waiting, is destroyed at the end.
void PoolBrain::ReturnCopy(SceneObject& object) {
    for (const Ref<SceneObject>& r : returning_)
        if (r.get() == &object) return;
    for (CopyPool& pool : copies_)
        for (const Ref<SceneObject>& r : pool.out)
            if (r.get() == &object) {
                // Switched off since the hand-out, this manager runs no routine: back at once.
                if (!isActiveAndEnabled()) {
                    // The index is the distance from the first element: the third one gives 2.
                    // Taking back erases from the list being walked, so the return must follow
                    // directly.
                    TakeBackCopy(pool, static_cast<std::size_t>(&r - pool.out.data()));
                    return;
                }
                returning_.emplace_back(&object);
                // One routine serves all returns of a frame; a new one starts only if the last has
                // finished or was stopped.
                if (!returnRoutine_.IsValid() ||
                    !Platform::Engine::Current().IsRoutineRunning(returnRoutine_))
                    returnRoutine_ = StartCoroutine(ReturnCopiesAtEndOfFrame());
                return;
            }
    Platform::Destroy(&object);
}

Platform::Routine PoolBrain::ReturnCopiesAtEndOfFrame() {
    co_await Platform::WaitForEndOfFrame{};
    // Goes by index and reads the size each turn, because OnPooled may return further copies and
    // so lengthen the list during the loop.
    for (std::size_t i = 0; i < returning_.size(); ++i) {
        SceneObject* object = returning_[i].get();
        if (!object) continue;
        for (CopyPool& pool : copies_)
            for (std::size_t k = 0; k < pool.out.size(); ++k)
                if (pool.out[k].get() == object) {
                    TakeBackCopy(pool, k);
                    // Leaves both inner loops at once, as the out list has just lost an element.
                    goto next;
                }
    next:;
    }
    returning_.clear();
    returnRoutine_ = {};
}

// The reference is copied before the erase, which would otherwise destroy it. A dead copy only
// lowers the count. A living one hears OnPooled while still active and ends at the back of
// `waiting`, next to go out. The holder exists by now, since MakeCopy creates it before any copy
// can be out.
void PoolBrain::TakeBackCopy(CopyPool& pool, std::size_t outIndex) {
    Ref<SceneObject> object = pool.out[outIndex];
    pool.out.erase(pool.out.begin() + static_cast<std::ptrdiff_t>(outIndex));
    if (!object) {
        pool.made -= 1;
        return;
    }
    StopTweens(*object);
    NotifyPooled(*object);
    // Switched off where it is, as a destruction would, then parked.
    object->SetActive(false);
    object->transform().SetParent(&copyHolder_->transform(), false);
    pool.waiting.push_back(object);
}

void PoolBrain::TakeBackAllCopies() {
    // Working from the end means no erase has to shift elements, and each call shortens the list
    // by one even for a dead copy.
    for (CopyPool& pool : copies_)
        while (!pool.out.empty()) TakeBackCopy(pool, pool.out.size() - 1);
    // Pending returns are dropped too; otherwise a copy handed out again this frame would be taken
    // from its new user when the frame ends.
    returning_.clear();
}

}  // namespace Vantor::Core::Pool
