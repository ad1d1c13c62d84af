#pragma once
// Animation clips are data: a length, whether they loop, authored events placed by time, and
// property tracks that pose the objects under the animated one (animation_track.hpp). The game
// relies on time, events and the end; tracks are only what the screen shows.
#include <string>
#include <vector>

#include "platform/animation/animation_track.hpp"
#include "platform/core/object.hpp"
#include "platform/core/reflect.hpp"

namespace Platform {

// An authored event: when a playing clip's time passes `time`, the event is delivered to the
// state's event callback and to the AnimationEventReceiver components of the animated object,
// which tell events apart by `functionName` and read the parameter they expect.
struct AnimationEvent {
    float time = 0.0f;  // seconds from the clip's start
    std::string functionName;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;

    template <class V>
    void Reflect(V& v) {
        v("time", time);
        v("functionName", functionName);
        v("floatParameter", floatParameter);
        v("intParameter", intParameter);
        v("stringParameter", stringParameter);
    }
};

class AnimationClip final : public Asset {
  public:
    float length = 1.0f;  // seconds; negative lengths read as 0
    bool loop = false;    // the default looping of states made for this clip
    // Any order; events fire in time order, ties in list order.
    std::vector<AnimationEvent> events;
    // Delivered to receivers when a state reaches the clip's end (its `time` is not used); an
    // empty function name sends nothing. The state's own end callback fires either way.
    AnimationEvent endEvent;
    // Applied by the player to its object each frame the clip's state plays.
    std::vector<AnimationTrack> tracks;

    void Reflect(FieldVisitor& v) override {
        Asset::Reflect(v);
        v("length", length);
        v("loop", loop);
        v("events", events);
        v("endEvent", endEvent);
        v("tracks", tracks);
    }
};

}  // namespace Platform
