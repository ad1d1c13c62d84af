/*
 * Keeps one process-wide list of enabled players and walks it to advance them or to flush their
 * pending poses. Each entry carries plain function pointers, so the list needs no knowledge of the
 * concrete player type. Both walks raise `walking`, which holds back compaction and keeps indices
 * valid while callbacks register and unregister players.
 */
#include "platform/animation/animation_system.hpp"

#include <algorithm>
#include <vector>

#include "platform/core/scene_object.hpp"

namespace Platform {

namespace {

struct Entry {
    Component* player;
    detail::AnimatedAdvance advance;
    std::int32_t* slot;
    detail::AnimatedFlush flush;
};

// Entries are nulled while a walk is in progress and compacted after it, so that players can be
// enabled, disabled or destroyed from inside animation callbacks.
struct Registry {
    std::vector<Entry> entries;
    int walking = 0;
    bool dirty = false;

    void Compact() {
        if (walking > 0 || !dirty) return;
        std::size_t w = 0;
        for (std::size_t r = 0; r < entries.size(); ++r) {
            // Skipped before its slot pointer is used: the player behind a nulled entry may be
            // destroyed, and the slot with it. With A, null, C, the entry C moves to index 1 and
            // its slot is set to 1.
            if (!entries[r].player) continue;
            *entries[r].slot = static_cast<std::int32_t>(w);
            entries[w++] = entries[r];
        }
        entries.resize(w);
        dirty = false;
    }
};

Registry& Players() {
    static Registry* registry = new Registry;
    return *registry;
}

}  // namespace

namespace detail {

double AnimationDelta(const TimeState& time, bool unscaled) {
    // The real frame time is capped, so a long stall does not throw unscaled players far ahead:
    // 0.5 s with a maximum of 0.1 gives 0.1.
    return unscaled ? std::min(time.unscaledDeltaTime, time.maximumDeltaTime) : time.frameDeltaTime;
}

// Keeps the address of `slot`, which must stay put until UnregisterAnimated. A slot of 0 or more
// means already registered.
void RegisterAnimated(Component& player, AnimatedAdvance advance, std::int32_t& slot, AnimatedFlush flush) {
    if (slot >= 0) return;
    Registry& r = Players();
    slot = static_cast<std::int32_t>(r.entries.size());
    r.entries.push_back({&player, advance, &slot, flush});
}

void UnregisterAnimated(std::int32_t& slot) {
    if (slot < 0) return;
    Registry& r = Players();
    r.entries[static_cast<std::size_t>(slot)].player = nullptr;
    r.dirty = true;
    slot = -1;
    r.Compact();
}

}  // namespace detail

void ApplyPendingPoses(const Engine& engine) {
    Registry& r = Players();
    ++r.walking;
    const std::size_t n = r.entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A copy, because a flush may register players and make the vector reallocate.
        const Entry e = r.entries[i];
        if (!e.player || !e.flush) continue;
        const Scene* scene = e.player->gameObject().scene();
        if (scene && scene->engine() == &engine) e.flush(*e.player);
    }
    --r.walking;
    r.Compact();
}

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
    engine_.AddSystem(this);
}

AnimationSystem::~AnimationSystem() {
    engine_.RemoveSystem(this);
}

void AnimationSystem::OnPhase(EnginePhase phase, const TimeState& time) {
    if (phase != EnginePhase::AfterUpdate) return;
    Registry& r = Players();
    ++r.walking;
    // Players enabled during the walk start moving next frame.
    const std::size_t n = r.entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* p = r.entries[i].player;
        if (!p) continue;
        const Scene* scene = p->gameObject().scene();
        // The list is shared by all engines, so each system moves only the players in its own
        // scenes.
        if (!scene || scene->engine() != &engine_) continue;
        r.entries[i].advance(*p, time);
    }
    --r.walking;
    r.Compact();
}

}  // namespace Platform
