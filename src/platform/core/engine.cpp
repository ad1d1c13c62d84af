/*
 * Runs a game frame by frame: Step advances the clocks, calls components, systems and routines in
 * a set order, and carries out queued destruction near the end. An enabled component passes
 * through the start queue and FlushStarts before it joins the callback lists; disabling it only
 * empties its slots, and Compact closes the gaps when Step ends. StartRoutine runs a coroutine to
 * its first wait, and RunRoutines resumes it once Due agrees. Callbacks may change these lists
 * while they are being walked, so the loops go by index and cleanup is put off. Time and
 * Application act on the newest live engine.
 */
#include "platform/core/engine.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>

#include "platform/core/lifecycle.hpp"
#include "platform/core/log.hpp"

namespace Platform {

namespace {

Engine* g_newest = nullptr;  // the newest live engine; each links to the next older one

// Slots of Component::listSlot_.
enum ListIndex { kUpdate = 0, kFixed = 1, kLate = 2, kPostRender = 3 };
// Indexed by ListIndex: entry i is the bit of Component::callbacks_ that puts a component in
// lists[i], so the order here must match the enum.
constexpr std::uint8_t kListFlag[4] = {kCallsUpdate, kCallsFixedUpdate, kCallsLateUpdate, kCallsPostRender};

// Fixed-size frame pools for coroutine frames: a steady frame that starts routines allocates nothing.
struct FramePool {
    static constexpr std::size_t kClasses = 6;
    // Must stay ascending, because ClassOf takes the first size that fits: 300 bytes go to class 2
    // (512), and anything above 4096 gets -1 and bypasses the pool.
    static constexpr std::size_t kSizes[kClasses] = {128, 256, 512, 1024, 2048, 4096};
    static constexpr std::size_t kSmall = 1;  // the class ReserveRoutines makes frames of
    std::array<std::vector<void*>, kClasses> free;
    std::size_t made = 0;  // frames ever made: any of them may come back to any class's list
    static int ClassOf(std::size_t size) {
        for (std::size_t i = 0; i < kClasses; ++i)
            if (size <= kSizes[i]) return static_cast<int>(i);
        return -1;
    }
};

FramePool& Pool() {
    // Allocated once and never deleted, so a routine frame released during static destruction
    // still finds its pool.
    static FramePool* pool = new FramePool;
    return *pool;
}

}  // namespace

namespace detail {

void* AllocateRoutineFrame(std::size_t size) {
    const int k = FramePool::ClassOf(size);
    if (k < 0) return ::operator new(size);
    FramePool& pool = Pool();
    // A larger spare frame serves too: the frames made ahead are of one class only.
    for (std::size_t j = static_cast<std::size_t>(k); j < FramePool::kClasses; ++j) {
        auto& list = pool.free[j];
        if (list.empty()) continue;
        void* p = list.back();
        list.pop_back();
        return p;
    }
    // Only a request that no spare frame can serve gets here. The block is made in the full class
    // size, not the requested one, so that it can serve any later frame of its class.
    ++pool.made;
    return ::operator new(FramePool::kSizes[k]);
}

void ReserveRoutineFrames(std::size_t count) {
    FramePool& pool = Pool();
    auto& small = pool.free[FramePool::kSmall];
    // Only the shortfall is made: with 4 spare frames and a count of 10, six are added.
    const std::size_t missing = count > small.size() ? count - small.size() : 0;
    pool.made += missing;
    // Every list gets room for all the frames made so far, so that handing them back in
    // FreeRoutineFrame does not have to grow a vector.
    for (auto& list : pool.free) list.reserve(pool.made);
    for (std::size_t i = 0; i < missing; ++i)
        small.push_back(::operator new(FramePool::kSizes[FramePool::kSmall]));
}

void FreeRoutineFrame(void* p, std::size_t size) {
    const int k = FramePool::ClassOf(size);
    if (k < 0) {
        ::operator delete(p);
        return;
    }
    // Filed by the requested size, not by the block's real size: a 256-byte block that served a
    // 100-byte frame goes to the 128 list. A list therefore promises blocks of at least its class
    // size, which is all that AllocateRoutineFrame relies on.
    Pool().free[static_cast<std::size_t>(k)].push_back(p);
}

double RoutineClock(WaitKind kind) {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return 0.0;
    return kind == WaitKind::RealSeconds ? e->time().realtimeSinceStartup : e->time().time;
}

}  // namespace detail

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::ScaledSeconds;
    // Stored as an absolute deadline: waiting 0.5 s at time 10.0 gives 10.5, which Due compares
    // with the clock in each pass.
    until = detail::RoutineClock(WaitKind::ScaledSeconds) + w.seconds;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::RealSeconds;
    until = detail::RoutineClock(WaitKind::RealSeconds) + w.seconds;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    Engine* e = Engine::CurrentOrNull();
    // Due needs a frame count strictly above this one, so a routine that starts waiting during
    // Update of frame 5 is passed over in that frame's routine pass and resumes in frame 6.
    waitFrame = e ? e->time().frameCount : 0;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) {
    // Needs no deadline: a routine that reaches this wait in the main pass resumes in the
    // end-of-frame pass of the same frame.
    wait = WaitKind::EndOfFrame;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForRoutine w) {
    wait = WaitKind::Routine;
    waitFor = w.handle;
    return {};
}

// ---------------------------------------------------------------- Engine internals

struct Engine::Impl {
    // Items may hold null where a component was removed; dirty records that Compact has gaps to
    // close.
    struct CallbackList {
        std::vector<Component*> items;
        bool dirty = false;
    };
    struct RoutineEntry {
        Routine::Handle handle;
        Component* owner = nullptr;
        // Kept beside the pointer because the owner can be gone before its routine: owner is
        // dereferenced for cleanup or logging only after Object::IsAlive(ownerId).
        ObjectId ownerId;
        std::uint32_t id = 0;
        // Slot numbers rather than pointers, since the routines vector can move; -1 ends the
        // chain.
        std::int32_t prevOfOwner = -1, nextOfOwner = -1;  // the owner's routines
        bool running = false;
        // Set when a routine is stopped while it is executing; ResumeAt then finishes it as soon
        // as it suspends.
        bool stop = false;
        bool done = false;
    };

    // Routine ids to entry slots: open addressing, so that a lookup, an insertion and a removal
    // cost the same whatever the number of routines, and only growth allocates.
    class RoutineIndex {
      public:
        std::int32_t Find(std::uint32_t id) const {
            if (keys_.empty() || id == 0) return -1;
            // Key 0 marks an empty cell and ends the probe. Insert keeps the table at most half
            // full, so there is always such a cell and the loop ends.
            for (std::size_t i = Home(id);; i = (i + 1) & mask_) {
                if (keys_[i] == id) return values_[i];
                if (keys_[i] == 0) return -1;
            }
        }
        void Insert(std::uint32_t id, std::int32_t slot) {
            // With 64 cells, 32 ids fit; the 33rd makes 2 * 33 = 66 > 64 and doubles the table
            // first.
            if (2 * (count_ + 1) > keys_.size()) Grow();
            std::size_t i = Home(id);
            while (keys_[i] != 0) i = (i + 1) & mask_;
            keys_[i] = id;
            values_[i] = slot;
            ++count_;
        }
        void Erase(std::uint32_t id) {
            if (keys_.empty() || id == 0) return;
            std::size_t i = Home(id);
            while (keys_[i] != id) {
                if (keys_[i] == 0) return;
                i = (i + 1) & mask_;
            }
            // Shift the entries after it back, so that every probe chain stays unbroken.
            for (std::size_t j = (i + 1) & mask_; keys_[j] != 0; j = (j + 1) & mask_) {
                const std::size_t home = Home(keys_[j]);
                // Entry j may fill the hole at i only if its home is not past the hole. With the
                // hole at 5 and j at 7, home 4 gives 3 >= 2 and the entry moves, while home 6
                // gives 1 < 2 and it stays, since a probe starting at 6 would never look at 5. The
                // mask keeps the distances right across the end of the table.
                if (((j - home) & mask_) >= ((j - i) & mask_)) {
                    keys_[i] = keys_[j];
                    values_[i] = values_[j];
                    i = j;
                }
            }
            keys_[i] = 0;
            --count_;
        }
        std::size_t size() const { return count_; }
        void Reserve(std::size_t count) {
            while (2 * count > keys_.size()) Grow();
        }

      private:
        // The capacity is a power of two and the multiplier is odd, so ids closer together than
        // the capacity get different homes: with 64 cells, ids 1, 2 and 3 land in 49, 34 and 19.
        std::size_t Home(std::uint32_t id) const { return (id * 2654435761u) & mask_; }
        void Grow() {
            std::vector<std::uint32_t> keys = std::move(keys_);
            std::vector<std::int32_t> values = std::move(values_);
            const std::size_t capacity = keys.empty() ? 64 : 2 * keys.size();
            keys_.assign(capacity, 0);
            values_.assign(capacity, -1);
            mask_ = capacity - 1;
            count_ = 0;
            // Every id is inserted anew because its home depends on the mask. The doubled table
            // has room for them all, so Insert does not call Grow again from here.
            for (std::size_t i = 0; i < keys.size(); ++i)
                if (keys[i] != 0) Insert(keys[i], values[i]);
        }
        std::vector<std::uint32_t> keys_;
        std::vector<std::int32_t> values_;
        std::size_t mask_ = 0;
        std::size_t count_ = 0;
    };

    std::array<CallbackList, 4> lists;
    int iterating = 0;
    std::vector<Ref<Component>> pendingStarts;
    std::vector<ObjectId> pendingDestroy;
    std::vector<Scene*> pendingUnload;
    std::vector<EngineSystem*> systems;
    std::vector<RoutineEntry> routines;  // slots; finished ones are reused
    std::vector<std::int32_t> freeRoutines;
    std::vector<std::int32_t> routineOrder;  // slots in starting order, finished ones until compaction
    std::size_t finishedInOrder = 0;
    RoutineIndex routineIndex;
    std::uint32_t nextRoutineId = 1;
    int resuming = 0;

    void Add(Component& c, std::size_t list) {
        // A slot of 0 or more means already listed, which makes a repeated enable harmless.
        if (c.listSlot_[list] >= 0) return;
        c.listSlot_[list] = static_cast<std::int32_t>(lists[list].items.size());
        lists[list].items.push_back(&c);
    }
    void Remove(Component& c, std::size_t list) {
        const std::int32_t slot = c.listSlot_[list];
        if (slot < 0) return;
        // Emptied rather than erased, so the other components keep their slot numbers and a
        // RunList in progress neither skips nor repeats one.
        lists[list].items[static_cast<std::size_t>(slot)] = nullptr;
        lists[list].dirty = true;
        c.listSlot_[list] = -1;
    }
    void Compact() {
        // Moving items while RunList walks them would shift components under its index.
        if (iterating > 0) return;
        for (std::size_t l = 0; l < 4; ++l) {
            CallbackList& cl = lists[l];
            if (!cl.dirty) continue;
            std::size_t w = 0;
            for (std::size_t r = 0; r < cl.items.size(); ++r) {
                Component* c = cl.items[r];
                if (!c) continue;
                // Order is kept and each slot number follows its component: in [A, null, B], B
                // goes from slot 2 to 1.
                c->listSlot_[l] = static_cast<std::int32_t>(w);
                cl.items[w++] = c;
            }
            cl.items.resize(w);
            cl.dirty = false;
        }
    }

    void Finish(std::int32_t slot) {
        RoutineEntry& e = routines[static_cast<std::size_t>(slot)];
        if (e.done) return;
        Routine::Handle h = e.handle;
        // The entry is marked finished before anything else runs, because destroying the frame
        // runs the destructors of its locals, which may call back into the engine. A second Finish
        // on the slot then returns at once.
        e.handle = {};
        e.done = true;
        ++finishedInOrder;
        routineIndex.Erase(e.id);
        UnlinkFromOwner(slot);
        if (!h) return;
        if (h.promise().error) {
            Component* owner = Object::IsAlive(e.ownerId) ? e.owner : nullptr;
            try {
                // Rethrown only to read its message. This comes before h.destroy(), since the
                // stored exception lives in the promise inside the frame.
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& ex) {
                LogCallbackError(owner, "a routine", ex.what());
            } catch (...) {
                LogCallbackError(owner, "a routine", "unknown exception");
            }
        }
        h.destroy();
    }

    void UnlinkFromOwner(std::int32_t slot) {
        RoutineEntry& e = routines[static_cast<std::size_t>(slot)];
        // With a predecessor, that entry is relinked; without one, this is the head of the chain
        // and the owner's firstRoutine_ moves on, provided the owner is still alive.
        if (e.prevOfOwner >= 0)
            routines[static_cast<std::size_t>(e.prevOfOwner)].nextOfOwner = e.nextOfOwner;
        else if (Object::IsAlive(e.ownerId) && e.owner->firstRoutine_ == slot)
            e.owner->firstRoutine_ = e.nextOfOwner;
        if (e.nextOfOwner >= 0) routines[static_cast<std::size_t>(e.nextOfOwner)].prevOfOwner = e.prevOfOwner;
        e.prevOfOwner = e.nextOfOwner = -1;
    }

    // Resumes the routine in `slot`; slots are only added while routines run, so the slot stays
    // valid (the vector may move: the entry is looked up again after the resume).
    void ResumeAt(std::int32_t slot) {
        const auto i = static_cast<std::size_t>(slot);
        Routine::Handle h = routines[i].handle;
        routines[i].running = true;
        // A counter, not a flag, because a resumed routine may start another one, which resumes
        // inside it. While it is above zero CompactRoutines does nothing, so no slot is recycled
        // under a running routine.
        ++resuming;
        h.resume();
        --resuming;
        // Looked up only after the resume, as a routine started meanwhile may have made the vector
        // reallocate.
        RoutineEntry& e = routines[i];
        e.running = false;
        if (h.done() || e.stop) Finish(slot);
    }

    // Drops finished routines from the running order once they are at least half of it, so that
    // starting and stopping stay constant in cost on average.
    void CompactRoutines(bool force) {
        if (resuming > 0 || finishedInOrder == 0) return;
        // With 10 entries in the order, 4 finished ones are left alone (8 < 10), while 5 set off
        // the cleanup.
        if (!force && 2 * finishedInOrder < routineOrder.size()) return;
        std::size_t w = 0;
        for (const std::int32_t slot : routineOrder) {
            RoutineEntry& e = routines[static_cast<std::size_t>(slot)];
            if (e.done) {
                // Slots become reusable only here, as they leave the order; reused any earlier, a
                // slot would stand in routineOrder twice and its routine would be visited twice
                // per pass.
                e = RoutineEntry{};
                freeRoutines.push_back(slot);
            } else {
                routineOrder[w++] = slot;
            }
        }
        routineOrder.resize(w);
        finishedInOrder = 0;
    }

    // Each frame has two passes: end-of-frame waits are due only in the second, all the other
    // kinds only in the first.
    bool Due(RoutineEntry& e, const TimeState& t, bool endOfFrame) const {
        const auto& p = e.handle.promise();
        switch (p.wait) {
            case WaitKind::EndOfFrame:
                return endOfFrame;
            // Waits are authored in float seconds; a small tolerance keeps 0.3f from missing 3 x 0.1.
            case WaitKind::ScaledSeconds:
                return !endOfFrame && t.time + 1e-5 >= p.until;
            case WaitKind::RealSeconds:
                return !endOfFrame && t.realtimeSinceStartup + 1e-5 >= p.until;
            case WaitKind::NextFrame:
                return !endOfFrame && p.waitFrame < t.frameCount;
            case WaitKind::Routine:
                // An awaited routine that has finished, or an invalid handle, counts as not
                // running, so the waiter is released rather than stuck.
                return !endOfFrame && !Running(p.waitFor);
            case WaitKind::None:
                return !endOfFrame;
        }
        return false;
    }

    bool Running(RoutineHandle h) const {
        if (!h.IsValid()) return false;
        const std::int32_t slot = routineIndex.Find(h.id);
        return slot >= 0 && !routines[static_cast<std::size_t>(slot)].done;
    }

    void RunRoutines(const TimeState& t, bool endOfFrame) {
        // Routines started during this pass lie beyond n and are not visited until the next one;
        // StartRoutine has already run them to their first wait. Order matters for waiters: one
        // placed after the routine it awaits resumes in the same pass, one placed before it
        // resumes in the next frame.
        const std::size_t n = routineOrder.size();
        for (std::size_t k = 0; k < n; ++k) {
            const std::int32_t slot = routineOrder[k];
            RoutineEntry& e = routines[static_cast<std::size_t>(slot)];
            if (e.done || e.running) continue;
            if (!Due(e, t, endOfFrame)) continue;
            ResumeAt(slot);
        }
        CompactRoutines(true);
    }
};

Engine::Engine(const EngineServices& services) : impl_(std::make_unique<Impl>()), services_(services) {
    olderLive_ = g_newest;
    if (g_newest) g_newest->newerLive_ = this;
    g_newest = this;
}

Engine::~Engine() {
    // Comes first, while the lists and this engine's place in the chain are still intact, since
    // destruction callbacks may call back into the engine.
    DestroyAllScenes();
    for (auto& e : impl_->routines)
        if (e.handle) e.handle.destroy();
    impl_->routines.clear();
    impl_->routineOrder.clear();
    // Unlinked wherever it sits, so the newest survivor stays current.
    if (olderLive_) olderLive_->newerLive_ = newerLive_;
    if (newerLive_)
        newerLive_->olderLive_ = olderLive_;
    else
        g_newest = olderLive_;
}

void Engine::DestroyAllScenes() {
    // Last scene first, each object with its destruction callbacks.
    while (!scenes_.empty()) {
        Scene* s = scenes_.back().get();
        while (!s->roots_.empty()) {
            const std::size_t before = s->roots_.size();
            Lifecycle::DestroyObject(*s->roots_.back());
            // If the destruction left the root list at its old length, the entry is dropped by
            // hand so that the loop always moves forward.
            if (s->roots_.size() == before) s->roots_.pop_back();
        }
        scenes_.pop_back();
    }
    activeScene_ = nullptr;
}

Engine& Engine::Current() {
    if (!g_newest) throw InvalidOperationError("no engine is running");
    return *g_newest;
}

Engine* Engine::CurrentOrNull() {
    return g_newest;
}

namespace detail {

EngineServices* CurrentServices() {
    return g_newest ? &g_newest->services() : nullptr;
}

void ThrowServiceMissing(const char* name, bool noEngine) {
    throw ServiceMissingError(std::string(name) + " is not installed" +
                              (noEngine ? " (no engine is running)" : ""));
}

}  // namespace detail

Scene& Engine::activeScene() {
    if (!activeScene_) activeScene_ = &CreateScene("Untitled");
    return *activeScene_;
}

Scene& Engine::CreateScene(std::string name) {
    // Scenes are held by pointer, so references to them stay valid when the vector grows, until
    // the scene is unloaded.
    scenes_.push_back(std::make_unique<Scene>(std::move(name), this));
    Scene& s = *scenes_.back();
    if (!activeScene_) activeScene_ = &s;
    return s;
}

void Engine::SetActiveScene(Scene& scene) {
    activeScene_ = &scene;
}

void Engine::UnloadScene(Scene& scene) {
    if (std::find(impl_->pendingUnload.begin(), impl_->pendingUnload.end(), &scene) ==
        impl_->pendingUnload.end())
        impl_->pendingUnload.push_back(&scene);
}

void Engine::AddSystem(EngineSystem* system) {
    // Systems are called in the order they were added. The pointer is not owned, so a system must
    // be removed before it dies.
    impl_->systems.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    std::erase(impl_->systems, system);
}

void Engine::OnComponentEnabled(Component& c) {
    if (!c.started_) {
        // Until Start has run, the component is only queued, and the flag keeps it from being
        // queued twice when it is disabled and enabled again. FlushStarts calls this method once
        // more after Start to fill the lists.
        if (!c.pendingStart_) {
            c.pendingStart_ = true;
            impl_->pendingStarts.emplace_back(&c);
        }
        return;
    }
    for (std::size_t l = 0; l < 4; ++l)
        if (c.callbacks_ & kListFlag[l]) impl_->Add(c, l);
}

void Engine::OnComponentDisabled(Component& c) {
    for (std::size_t l = 0; l < 4; ++l) impl_->Remove(c, l);
}

void Engine::QueueDestroy(Object& object) {
    if (auto* so = dynamic_cast<SceneObject*>(&object)) {
        if (so->pendingDestroy_) return;
        so->pendingDestroy_ = true;
    }
    // The id is queued, not the pointer, so an object destroyed by other means before FlushDestroy
    // is simply not found.
    impl_->pendingDestroy.push_back(object.id());
}

void Engine::NotifyDestroyed(Object& object) {
    for (std::size_t i = 0; i < impl_->systems.size(); ++i) impl_->systems[i]->OnObjectDestroyed(object);
}

int Engine::updateListSize() const {
    // Counts emptied slots too, until Compact removes them.
    return static_cast<int>(impl_->lists[kUpdate].items.size());
}

void Engine::FlushStarts() {
    auto& pending = impl_->pendingStarts;
    // The size is read anew each time, so components enabled by another's Start are started in
    // this same flush.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        Component* c = pending[i].get();
        if (!c) continue;
        // Cleared before the checks, so that a component skipped here because it is disabled can
        // be queued again when it is next enabled.
        c->pendingStart_ = false;
        if (c->started_ || !c->onEnabled_ || c->destroyed_) continue;
        c->started_ = true;
        // Start may destroy its own component; the Ref tells whether c may still be touched
        // afterwards.
        Ref<Component> alive(c);
        SafeCall(c, "Start", [&] { c->Start(); });
        if (alive && c->onEnabled_) OnComponentEnabled(*c);
    }
    pending.clear();
}

void Engine::RunList(int list, void (Component::*fn)(), const char* what) {
    auto& items = impl_->lists[static_cast<std::size_t>(list)].items;
    // Components added during the walk lie past n and get their first call the next time this list
    // runs.
    const std::size_t n = items.size();
    ++impl_->iterating;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = items[i];
        if (!c) continue;
        SafeCall(c, what, [&] { (c->*fn)(); });
    }
    --impl_->iterating;
}

void Engine::FlushDestroy() {
    auto& q = impl_->pendingDestroy;
    // Objects queued by destruction callbacks join the end of the queue and are handled in this
    // same loop.
    for (std::size_t i = 0; i < q.size(); ++i) {
        Object* o = Object::Find(q[i]);
        if (!o) continue;
        if (auto* so = dynamic_cast<SceneObject*>(o)) so->pendingDestroy_ = false;
        DestroyImmediate(o);
    }
    q.clear();
    while (!impl_->pendingUnload.empty()) {
        Scene* s = impl_->pendingUnload.back();
        impl_->pendingUnload.pop_back();
        auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& p) { return p.get() == s; });
        if (it == scenes_.end()) continue;
        while (!s->roots_.empty()) {
            const std::size_t before = s->roots_.size();
            Lifecycle::DestroyObject(*s->roots_.back());
            if (s->roots_.size() == before) s->roots_.pop_back();
        }
        // Keeps the scene alive to the end of this iteration, after activeScene_ has been moved
        // off it.
        std::unique_ptr<Scene> doomed = std::move(*it);
        scenes_.erase(it);
        if (activeScene_ == s) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
    }
}

void Engine::Step(double realDelta) {
    TimeState& t = time_;
    Impl& im = *impl_;
    if (realDelta < 0.0) realDelta = 0.0;
    ++t.frameCount;
    t.unscaledDeltaTime = realDelta;
    t.unscaledTime += realDelta;
    t.realtimeSinceStartup += realDelta;
    // The cap comes before the scale: a 0.5 s hitch at scale 2 gives 1/3 * 2, about 0.667 s. With
    // the default values it also limits a frame to 17 fixed steps. At scale 0, scaled time stands
    // still while real-time waits go on.
    const double dt = std::min(realDelta, t.maximumDeltaTime) * t.timeScale;
    t.frameDeltaTime = dt;
    t.deltaTime = dt;

    auto systems = [&](EnginePhase phase) {
        for (std::size_t i = 0; i < im.systems.size(); ++i) im.systems[i]->OnPhase(phase, t);
    };

    systems(EnginePhase::FrameBegin);
    FlushStarts();

    t.fixedAccumulator += dt;
    // With steps of 0.02, a dt of 0.05 runs two and carries 0.01 over, so the next 0.05 runs
    // three. The small tolerance stops rounding from delaying a step, and a step length of zero or
    // less skips the loop instead of spinning forever.
    while (t.fixedDeltaTime > 0.0 && t.fixedAccumulator + 1e-9 >= t.fixedDeltaTime) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        RunList(kFixed, &Component::FixedUpdate, "FixedUpdate");
        systems(EnginePhase::FixedStep);
        t.inFixedStep = false;
        // The frame's own delta is restored before FlushStarts, so Start does not see the step
        // length.
        t.deltaTime = dt;
        FlushStarts();
    }
    t.time += dt;
    // The tolerance above can take a hair more than was there; the tiny negative rest is dropped.
    if (t.fixedAccumulator < 0.0) t.fixedAccumulator = 0.0;

    FlushStarts();
    RunList(kUpdate, &Component::Update, "Update");
    im.RunRoutines(t, false);
    systems(EnginePhase::AfterUpdate);
    // Components enabled during Update, by routines or by systems are started here and so still
    // get LateUpdate in this frame; their first Update comes in the next one.
    FlushStarts();
    RunList(kLate, &Component::LateUpdate, "LateUpdate");
    RunList(kPostRender, &Component::OnPostRender, "OnPostRender");
    im.RunRoutines(t, true);
    FlushDestroy();
    systems(EnginePhase::EndOfFrame);
    im.Compact();
}

void Engine::Run(double seconds, double frameDelta) {
    // Rounded to the nearest whole frame: 1 s in frames of 0.3 s is 3.33 and runs 3. frameDelta
    // must be above zero.
    const auto frames = static_cast<long long>(seconds / frameDelta + 0.5);
    for (long long i = 0; i < frames; ++i) Step(frameDelta);
}

// ---------------------------------------------------------------- routines

void Engine::ReserveRoutines(std::size_t more) {
    Impl& im = *impl_;
    // Finished entries waiting for compaction are not counted: 12 in the order with 4 finished are
    // 8 running, and 10 more make a total of 18.
    const std::size_t running = im.routineOrder.size() - im.finishedInOrder;
    const std::size_t total = running + more;
    const std::size_t slots = std::max(im.routines.size(), total);
    im.routines.reserve(slots);
    im.freeRoutines.reserve(slots);
    // Finished routines stay in the order until they are half of it.
    im.routineOrder.reserve(2 * slots);
    im.routineIndex.Reserve(total);
    detail::ReserveRoutineFrames(more);
}

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    Impl& im = *impl_;
    std::int32_t slot;
    if (!im.freeRoutines.empty()) {
        slot = im.freeRoutines.back();
        im.freeRoutines.pop_back();
    } else {
        slot = static_cast<std::int32_t>(im.routines.size());
        im.routines.emplace_back();
    }
    Impl::RoutineEntry& e = im.routines[static_cast<std::size_t>(slot)];
    e = Impl::RoutineEntry{};
    e.handle = h;
    e.owner = &owner;
    e.ownerId = owner.id();
    e.id = im.nextRoutineId++;
    // Id 0 is the empty key of RoutineIndex, so the counter skips it when it wraps.
    if (im.nextRoutineId == 0) im.nextRoutineId = 1;
    // Pushed at the front of the owner's chain, so StopRoutinesOf meets the newest routine first.
    e.nextOfOwner = owner.firstRoutine_;
    if (owner.firstRoutine_ >= 0)
        im.routines[static_cast<std::size_t>(owner.firstRoutine_)].prevOfOwner = slot;
    owner.firstRoutine_ = slot;
    const RoutineHandle handle{e.id};
    im.routineIndex.Insert(e.id, slot);
    im.routineOrder.push_back(slot);
    // Runs the routine at once to its first wait. All bookkeeping has to be done by now, as the
    // routine may stop itself or start others; e must not be used past this point, and the
    // returned handle may already be finished.
    im.ResumeAt(slot);
    im.CompactRoutines(false);
    return handle;
}

void Engine::StopRoutine(RoutineHandle handle) {
    if (!handle.IsValid()) return;
    Impl& im = *impl_;
    const std::int32_t slot = im.routineIndex.Find(handle.id);
    if (slot < 0) return;
    Impl::RoutineEntry& e = im.routines[static_cast<std::size_t>(slot)];
    if (e.done) return;
    // A coroutine frame cannot be destroyed while it executes, so a routine that stops itself is
    // only flagged and still runs on to its next suspension.
    if (e.running)
        e.stop = true;
    else
        im.Finish(slot);
    im.CompactRoutines(false);
}

void Engine::StopRoutinesOf(const Component& owner) {
    Impl& im = *impl_;
    bool any = false;
    for (std::int32_t slot = owner.firstRoutine_; slot >= 0;) {
        // A component's routines all run on the engine of its scene; another engine's list is not
        // this one's to walk.
        if (static_cast<std::size_t>(slot) >= im.routines.size()) break;
        Impl::RoutineEntry& e = im.routines[static_cast<std::size_t>(slot)];
        if (e.owner != &owner || e.ownerId != owner.id()) break;
        // Read before Finish, which unlinks the entry and resets its links to -1.
        const std::int32_t next = e.nextOfOwner;
        if (!e.done) {
            any = true;
            if (e.running)
                e.stop = true;
            else
                im.Finish(slot);
        }
        slot = next;
    }
    if (any) im.CompactRoutines(false);
}

bool Engine::IsRoutineRunning(RoutineHandle handle) const {
    return impl_->Running(handle);
}

int Engine::routineCount() const {
    return static_cast<int>(impl_->routineIndex.size());
}

// ---------------------------------------------------------------- Time, Application, errors

float Time::time() {
    const TimeState& t = Engine::Current().time();
    // During fixed steps this is the fixed clock, because time is advanced only after the last
    // step of the frame.
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::deltaTime() {
    return static_cast<float>(Engine::Current().time().deltaTime);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(Engine::Current().time().fixedDeltaTime);
}
float Time::unscaledTime() {
    return static_cast<float>(Engine::Current().time().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Engine::Current().time().unscaledDeltaTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(Engine::Current().time().realtimeSinceStartup);
}
float Time::timeScale() {
    return static_cast<float>(Engine::Current().time().timeScale);
}
void Time::SetTimeScale(float scale) {
    // Negative scales become 0, so scaled time never runs backwards. Step reads the scale once at
    // its start, so a change made during a frame shows from the next one.
    Engine::Current().time().timeScale = scale < 0.0f ? 0.0 : scale;
}
int Time::frameCount() {
    return static_cast<int>(Engine::Current().time().frameCount);
}

int Application::targetFrameRate() {
    // Only stored in the settings; Step does not read it, so pacing is left to whoever calls Step.
    return Engine::Current().settings().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    Engine::Current().settings().targetFrameRate = fps;
}
int Application::vSyncCount() {
    return Engine::Current().settings().vSyncCount;
}
void Application::SetVSyncCount(int count) {
    Engine::Current().settings().vSyncCount = count;
}

void LogCallbackError(const Component* c, const char* callback, const char* message) {
    std::string line = "exception in ";
    line += callback;
    // With a component the line reads like "exception in Start of 'Door' (Hinge): message"; with
    // null, as for a routine whose owner is gone, the middle part is left out.
    if (c) {
        line += " of '";
        line += c->name();
        line += "' (";
        line += c->TypeName();
        line += ")";
    }
    line += ": ";
    line += message;
    Log::Error(line);
}

}  // namespace Platform
