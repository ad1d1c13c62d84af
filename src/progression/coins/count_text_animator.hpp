#pragma once
// The win screen's rolling counter ("x" and a number): two labels take turns, one tick of the
// clip each, until the target is shown. Each tick is ended by its clip's end.
#include <string>

#include "platform/animation/animation_player.hpp"
#include "platform/animation/clip_transition.hpp"
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/ui/text.hpp"

class CountTextAnimator : public Platform::Component {
  public:
    Platform::ClipTransition clip;  // one tick
    int targetCount = 0;
    int currentCount = 0;
    bool isNextOne = false;  // the first pair shows the next tick
    Platform::Ref<Platform::Text> firstText;
    Platform::Ref<Platform::Text> secondText;
    Platform::Ref<Platform::AnimationPlayer> firstAnimation;
    Platform::Ref<Platform::AnimationPlayer> secondAnimation;

    // Counts from 0 to `target`; a negative target counts to 0.
    void Execute(int target);
    // One tick has ended: the other label shows the next number.
    void OneSeqCompleted();

    void Reflect(Platform::FieldVisitor& v) override {
        Component::Reflect(v);
        v("clip", clip);
        v("firstText", firstText);
        v("secondText", secondText);
        v("firstAnimation", firstAnimation);
        v("secondAnimation", secondAnimation);
    }

  private:
    // Plays a tick on `player`; false when there is nothing to play it with.
    bool PlayTick(Platform::AnimationPlayer* player);
    static std::string Label(int count) { return "x" + std::to_string(count); }
};
