#pragma once
// A rat's looping behaviour clip on its root object. Rats of one level start at random points of
// their clips so that they never move in step.
#include "platform/animation/animation_player.hpp"
#include "platform/animation/clip_transition.hpp"
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/tween/tween.hpp"

class RatAnimation : public Platform::Component {
  public:
    Platform::ClipTransition mouseClip;
    bool isDead = false;
    Platform::Ref<Platform::AnimationPlayer> _myAnimacer;

    // Plays mouseClip from a random time within its length.
    void RandomPlay();
    void Play2(const Platform::ClipTransition& clip);
    void Play();
    // Holds the clip still, then plays on after a random delay of up to 1.2 s.
    void Wait();
    void JumpPlay(float newTime);

    void Awake() override;
    void OnDestroy() override { _resume.Kill(); }
    void Reflect(Platform::FieldVisitor& v) override {
        Platform::Component::Reflect(v);
        v("mouseClip", mouseClip);
        v("_myAnimacer", _myAnimacer);
    }

  private:
    void PlayAt(const Platform::ClipTransition& clip, float time);
    Platform::Tween _resume;
};
