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

namespace detail {

// The clock a player runs on this frame.
double AnimationDelta(const TimeState& time, bool unscaled);

// Enabled players, in enabling order. `slot` is kept up to date by the registry.
using AnimatedAdvance = void (*)(Component& player, const TimeState& time);
void RegisterAnimated(Component& player, AnimatedAdvance advance, std::int32_t& slot);
void UnregisterAnimated(std::int32_t& slot);

}  // namespace detail

}  // namespace Platform
