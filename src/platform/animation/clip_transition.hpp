#pragma once
// A clip with the settings it is played with, as authored on the components that play it.
#include "platform/animation/animation_clip.hpp"

namespace Platform {

struct ClipTransition {
    Ref<AnimationClip> clip;
    float fadeDuration = 0.0f;          // seconds to cross-fade from the states playing before
    float speed = 1.0f;                 // applied to the state on every play
    float normalizedStartTime = -1.0f;  // where each play starts; negative: continue where it is

    template <class V>
    void Reflect(V& v) {
        v("clip", clip);
        v("fadeDuration", fadeDuration);
        v("speed", speed);
        v("normalizedStartTime", normalizedStartTime);
    }
};

}  // namespace Platform
