#pragma once
// A player of one authored clip: play, rewind, stop, speed. With `playAutomatically` it plays
// whenever it is enabled. It advances like AnimationPlayer (in the AnimationSystem, scaled time
// unless `unscaledTime`) and fires the clip's events to the object's receivers and its state's
// callbacks the same way.
#include <cstdint>
#include <memory>

#include "platform/animation/animation_state.hpp"
#include "platform/core/component.hpp"

namespace Platform {

class SingleClipPlayer final : public Component {
  public:
    bool playAutomatically = true;
    bool unscaledTime = false;

    SingleClipPlayer();
    ~SingleClipPlayer() override;

    AnimationClip* clip() const { return clip_.get(); }
    // A different clip starts from a fresh state.
    void SetClip(AnimationClip* clip);

    // Plays from where it stands; a clip that ended starts over. Nothing without a clip.
    void Play();
    // Back to time 0, playing or not.
    void Rewind();
    // Stops and rewinds.
    void Stop();
    bool isPlaying() const;
    float speed() const;
    void SetSpeed(float speed);
    float time() const;
    void SetTime(float seconds);
    float normalizedTime() const;
    // The clip's state; null without a clip.
    AnimationState* state();

    void Advance(double dt);

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

  private:
    AnimationState* EnsureState();

    Ref<AnimationClip> clip_;
    float speed_ = 1.0f;
    std::unique_ptr<AnimationState> state_;
    std::int32_t slot_ = -1;
};

}  // namespace Platform
