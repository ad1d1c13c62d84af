#pragma once
// The playback record of one clip on one player: time, speed, looping, weight and callbacks.
//
// Event rule: as time moves from a to b, every authored event with a < time <= b fires once, in
// the order time passes them (also backwards at a negative speed). Right after a jump (a play
// from a given time, SetTime, a restart, a stop) the start point itself counts, so an event at
// exactly the start fires and events before it do not. Jumps never fire the events they skip.
// A state that does not loop stops when it reaches its end (time = length, or 0 backwards) and
// fires its end callback; a looping state wraps and fires the end callback at every wrap.
// Times carry a tolerance of 1e-5 s so that float-authored times are not missed by a frame.
//
// Pose rule: the player applies the tracks of the state it played last, at the state's time,
// after every advance in which that state plays (also at speed 0, so a state held at its start
// shows its first pose) and once more in the advance in which it reaches its end. A stopped or
// ended state leaves the objects as it last posed them.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/animation/animation_clip.hpp"

namespace Platform {

class Component;
class SceneObject;

class AnimationState final : public Object {
  public:
    using EndCallback = std::function<void()>;
    using EventCallback = std::function<void(const AnimationEvent&)>;

    // None once the clip asset is gone.
    const AnimationClip* clip() const { return clip_.get(); }

    float time() const { return static_cast<float>(time_); }
    double preciseTime() const { return time_; }
    // A jump: clamped to [0, length], or wrapped when looping.
    void SetTime(float seconds);
    // 0 at the start, 1 at the end; 0 for a clip without length.
    float normalizedTime() const;
    void SetNormalizedTime(float normalized);
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    float length() const;
    bool isLooping() const { return looping_; }
    void SetLooping(bool loop) { looping_ = loop; }
    bool isPlaying() const { return playing_; }
    // True while a state that does not loop holds at the end it reached.
    bool hasEnded() const { return ended_; }
    // 1 for the state last played without a fade; moves linearly during cross-fades.
    float weight() const { return weight_; }
    bool isFading() const { return fadeRate_ != 0.0f; }

    // Each replaces the previous callback. With an owner, the callback is dropped once the owner
    // is destroyed, so a callback never runs on a destroyed component.
    void SetOnEnd(EndCallback fn, const Object* owner = nullptr);
    void SetOnEvent(EventCallback fn, const Object* owner = nullptr);
    void ClearCallbacks();

  private:
    friend class AnimationPlayer;
    friend class SingleClipPlayer;

    explicit AnimationState(const AnimationClip& clip);

    // A callback may destroy the player whose advance is running it, or discard the state it
    // belongs to. So while any advance is running, states let go of are kept here, and freed
    // when the outermost advance is over.
    class AdvanceScope {
      public:
        AdvanceScope();
        ~AdvanceScope();
        AdvanceScope(const AdvanceScope&) = delete;
        AdvanceScope& operator=(const AdvanceScope&) = delete;
    };
    // Frees the state now, or once the running advances are over.
    static void Release(std::unique_ptr<AnimationState> state);

    enum class StepResult { Continue, StateChanged, OwnerGone };
    // Moves time by `dt` seconds of the owner's clock times the speed, firing what it passes.
    // Callbacks may stop, replay or discard the state or destroy its owner: the result says so,
    // and after OwnerGone the owner may not be touched. Run it inside an AdvanceScope.
    StepResult Advance(double dt, Component& owner);
    void Jump(double seconds);
    void StopAndRewind();
    // Plays from where it stands; a state that ended starts over.
    void Start();
    void MarkDiscarded() { ++epoch_; }
    void FadeTo(float target, float duration);
    // True when a fade to zero has just completed.
    bool StepFade(double dt);

    StepResult Segment(double from, double to, bool fresh, Component& owner, ObjectId ownerId,
                       std::uint32_t epoch);
    StepResult Deliver(const AnimationEvent& e, Component& owner, ObjectId ownerId, std::uint32_t epoch);
    StepResult ReachEnd(Component& owner, ObjectId ownerId, std::uint32_t epoch);
    StepResult Check(ObjectId ownerId, std::uint32_t epoch) const;

    // Writes the clip's tracks at the current time to the objects under `animated`. Targets are
    // looked up on the first pose after each start, never per frame.
    void ApplyPose(SceneObject& animated) { ApplyPoseAt(animated, time_); }
    // The pose this state had at `time`: a culled player shows it late, when the scene is drawn.
    void ApplyPoseAt(SceneObject& animated, double time);
    void Bind(SceneObject& animated);

    struct BoundTrack {
        Ref<Object> target;  // none when the track's target was not found
        AnimatedProperty property = AnimatedProperty::LocalPosition;
    };

    Ref<const AnimationClip> clip_;
    std::vector<BoundTrack> bound_;
    ObjectId boundTo_{};
    bool bindStale_ = true;
    double time_ = 0.0;
    float speed_ = 1.0f;
    float weight_ = 0.0f;
    float targetWeight_ = 0.0f;
    float fadeRate_ = 0.0f;  // weight per second; 0 when not fading
    bool looping_ = false;
    bool playing_ = false;
    bool ended_ = false;
    bool fresh_ = true;  // the next advance includes its start point
    std::uint32_t epoch_ = 0;
    EndCallback onEnd_;
    ObjectId onEndOwner_{};
    bool onEndOwned_ = false;
    EventCallback onEvent_;
    ObjectId onEventOwner_{};
    bool onEventOwned_ = false;
};

}  // namespace Platform
