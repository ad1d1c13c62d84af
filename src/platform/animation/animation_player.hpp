#pragma once
// The playback component: plays clip transitions on its object, one state per clip.
//
// Playing a clip makes it the current state and stops the others, or fades them out over the
// given duration. Without a start time the state continues from where it stands (a state that
// ended starts over); `time` (seconds) or `normalizedTime` jump to a start point, and events
// before it do not fire. The speed is kept unless given. States live until they are destroyed,
// so their time, speed and callbacks survive stops.
//
// Players advance after the frame updates, in the AnimationSystem, by the scaled frame time (so
// a time scale of 0 freezes them) or, with `unscaledTime`, by the real frame time. A disabled or
// inactive player holds still.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/animation/animation_state.hpp"
#include "platform/animation/clip_transition.hpp"
#include "platform/core/component.hpp"

namespace Platform {

struct PlayOptions {
    float fadeDuration = 0.0f;            // seconds; 0 stops the other states at once
    std::optional<float> speed;           // kept when not given (1 for a new state)
    std::optional<float> time;            // start point in seconds
    std::optional<float> normalizedTime;  // start point as a fraction of the length, if no `time`
};

class AnimationPlayer final : public Component {
  public:
    bool unscaledTime = false;
    // Its poses are only for the eye (bones that carry no collider): while nothing draws the
    // scene they are not applied each frame; the last one is applied when someone looks, through
    // ApplyPendingPoses or ApplyPendingPose. Headless runs then pay nothing for them.
    bool cullWhenUndrawn = false;

    AnimationPlayer();
    ~AnimationPlayer() override;

    AnimationState& Play(const AnimationClip& clip, const PlayOptions& options = {});
    // Applies the transition's fade, speed and start time; null when it has no clip.
    AnimationState* Play(const ClipTransition& transition);

    AnimationState* GetState(const AnimationClip& clip) const;
    // A stopped state at time 0 for a clip not played yet.
    AnimationState& GetOrCreateState(const AnimationClip& clip);
    // The state played last, while it exists.
    AnimationState* currentState() const;
    int stateCount() const;

    bool IsPlaying() const;
    bool IsPlaying(const AnimationClip& clip) const;

    // Stopping rewinds: time 0, weight 0, not playing.
    void Stop();
    void Stop(const AnimationClip& clip);
    // Discards states; references to them read as none once the current advance is over.
    void DestroyState(const AnimationClip& clip);
    void DestroyStates();

    // Moves every state by `dt` seconds of this player's clock. The AnimationSystem calls it.
    void Advance(double dt);
    // A culled player's last pose, applied now; nothing when none is pending.
    void ApplyPendingPose();
    bool hasPendingPose() const { return pendingPose_.get() != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

  private:
    void Discard(std::size_t index);
    bool IsIdle() const;

    std::vector<std::unique_ptr<AnimationState>> states_;  // null where discarded mid-advance
    Ref<AnimationState> current_;
    Ref<AnimationState> pendingPose_;  // a culled player's last posing state, and its time then
    double pendingTime_ = 0.0;
    int advancing_ = 0;
    bool holes_ = false;  // states_ has null slots left by a discard
    std::int32_t slot_ = -1;
};

}  // namespace Platform
