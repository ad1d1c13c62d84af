#pragma once
// Advances every enabled animation player of an engine once per frame, after the frame updates
// and due routines (EnginePhase::AfterUpdate). Install one per engine for as long as it runs:
//     Engine engine;
//     AnimationSystem animation(engine);
// Without it, players keep their states but time does not move.
#include <cstdint>

#include "platform/core/engine_loop.hpp"

namespace Platform {

class AnimationSystem final : public EngineSystem {
  public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void OnPhase(EnginePhase phase, const TimeState& time) override;

  private:
    Engine& engine_;
};

// Applies the poses that culled players (AnimationPlayer::cullWhenUndrawn) left pending: what draws
// a scene calls it first, so that it shows what an uncut run would.
void ApplyPendingPoses(const Engine& engine);

namespace detail {

// The clock a player runs on this frame.
double AnimationDelta(const TimeState& time, bool unscaled);

// Enabled players, in enabling order. `slot` is kept up to date by the registry.
using AnimatedAdvance = void (*)(Component& player, const TimeState& time);
using AnimatedFlush = void (*)(Component& player);  // applies a pose left pending, if any
void RegisterAnimated(Component& player, AnimatedAdvance advance, std::int32_t& slot,
                      AnimatedFlush flush = nullptr);
void UnregisterAnimated(std::int32_t& slot);

}  // namespace detail

}  // namespace Platform
