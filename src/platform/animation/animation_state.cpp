/*
 * Moves one clip's clock and turns the stretch of time it crosses into callbacks, and samples the
 * clip into a pose. Advance cuts a step into passes, Segment picks the events inside a pass,
 * Deliver hands one to the state's callback and then to the receivers on the owner's object, and
 * ReachEnd closes a pass. A callback may change the state or destroy the owner, so each stage
 * returns a StepResult and anything but Continue ends the step at once. Posing is separate: Bind
 * resolves the targets, ApplyPoseAt samples and writes them.
 */
#include "platform/animation/animation_state.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/animation/animation_event_receiver.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace Platform {

namespace {

constexpr double kTolerance = 1e-5;
// Bounds the work of one advance when a short looping clip is stepped by a long frame.
constexpr int kMaxWrapsPerAdvance = 64;
// Receivers on one object; more than this is not a shape the game uses.
constexpr std::size_t kMaxReceivers = 8;

// `depth` counts the open AdvanceScopes of all players together, since a callback in one advance
// can start another. `states` only gains entries while it is above 0.
struct KeptStates {
    int depth = 0;
    std::vector<std::unique_ptr<AnimationState>> states;
};

KeptStates& Kept() {
    static KeptStates* kept = new KeptStates;  // never freed, like the player registry
    return *kept;
}

// Tells whether an event at `t` is passed between `from` and `to`, in either direction. The start
// is left out unless `fresh`, because the previous segment ended there and already fired it: with
// 0.2 to 0.3 and then 0.3 to 0.4, an event at 0.3 fires in the first only.
bool InSegment(double t, double from, double to, bool fresh) {
    if (from <= to) {
        const bool afterStart = fresh ? t >= from - kTolerance : t > from + kTolerance;
        return afterStart && t <= to + kTolerance;
    }
    const bool afterStart = fresh ? t <= from + kTolerance : t < from - kTolerance;
    return afterStart && t >= to - kTolerance;
}

}  // namespace

AnimationState::AnimationState(const AnimationClip& clip) : clip_(&clip), looping_(clip.loop) {
    // States are made while a level loads; their first pose, perhaps at a kill, then allocates nothing.
    bound_.reserve(clip.tracks.size());
}

AnimationState::AdvanceScope::AdvanceScope() {
    ++Kept().depth;
}

AnimationState::AdvanceScope::~AdvanceScope() {
    KeptStates& k = Kept();
    if (--k.depth > 0 || k.states.empty()) return;
    // Moved out first: a destroyed callback's captures may release further states.
    std::vector<std::unique_ptr<AnimationState>> doomed = std::move(k.states);
    k.states.clear();
}

// At depth 0 the parameter is not moved on, so the state is freed as this returns.
void AnimationState::Release(std::unique_ptr<AnimationState> state) {
    if (!state) return;
    KeptStates& k = Kept();
    if (k.depth > 0) k.states.push_back(std::move(state));
}

float AnimationState::length() const {
    const AnimationClip* c = clip_.get();
    return c ? std::max(c->length, 0.0f) : 0.0f;
}

float AnimationState::normalizedTime() const {
    const double l = length();
    return l > 0.0 ? static_cast<float>(time_ / l) : 0.0f;
}

void AnimationState::SetTime(float seconds) {
    Jump(seconds);
}

void AnimationState::SetNormalizedTime(float normalized) {
    Jump(static_cast<double>(normalized) * length());
}

// The separate flag tells "no owner was given" from "the owner is gone", which an id alone could
// not. A callback whose owner is gone stays stored but is skipped.
void AnimationState::SetOnEnd(EndCallback fn, const Object* owner) {
    onEnd_ = std::move(fn);
    onEndOwned_ = owner != nullptr;
    onEndOwner_ = owner ? owner->id() : ObjectId{};
}

void AnimationState::SetOnEvent(EventCallback fn, const Object* owner) {
    onEvent_ = std::move(fn);
    onEventOwned_ = owner != nullptr;
    onEventOwner_ = owner ? owner->id() : ObjectId{};
}

void AnimationState::ClearCallbacks() {
    SetOnEnd(nullptr);
    SetOnEvent(nullptr);
}

// The epoch goes up so that an advance which is running a callback sees the jump and leaves the
// new time alone.
void AnimationState::Jump(double seconds) {
    const double l = length();
    if (looping_ && l > 0.0) {
        // Rounding down wraps negative times too: with a length of 1, -0.25 becomes 0.75 and 2.25
        // becomes 0.25.
        seconds -= std::floor(seconds / l) * l;
        // Rounding can land a tiny negative time exactly on the length, which is the same point as
        // 0 in a loop.
        if (seconds >= l || seconds < 0.0) seconds = 0.0;
    } else {
        seconds = std::clamp(seconds, 0.0, l);
    }
    time_ = seconds;
    fresh_ = true;
    ended_ = false;
    ++epoch_;
}

void AnimationState::StopAndRewind() {
    playing_ = false;
    ended_ = false;
    time_ = 0.0;
    fresh_ = true;
    weight_ = 0.0f;
    targetWeight_ = 0.0f;
    fadeRate_ = 0.0f;
    ++epoch_;
}

void AnimationState::Start() {
    // An ended state restarts from the side its speed leaves: 0 forwards, the full length
    // backwards. Otherwise neither time nor epoch changes.
    if (ended_) Jump(speed_ < 0.0f ? length() : 0.0);
    playing_ = true;
    ended_ = false;
    // The hierarchy may have changed since the last play.
    bindStale_ = true;
}

void AnimationState::Bind(SceneObject& animated) {
    bindStale_ = false;
    boundTo_ = animated.id();
    bound_.clear();  // keeps its capacity: rebinding the same clip allocates nothing
    const AnimationClip* c = clip_.get();
    if (!c) return;
    for (const AnimationTrack& track : c->tracks) {
        // An entry is added even for a track that fails to parse or resolve, so that bound_[i]
        // keeps matching tracks[i]. Such an entry has no target and is skipped when posing.
        BoundTrack& b = bound_.emplace_back();
        const std::optional<AnimatedProperty> property = ParseAnimatedProperty(track.property);
        if (!property) continue;
        b.property = *property;
        b.target = ResolveTrackTarget(animated, track.path, *property);
        if (!b.target)
            Log::Warning("animation clip '" + c->name() + "': track '" + track.path + "' (" + track.property +
                         ") finds nothing to pose under '" + animated.name() + "'; it needs " +
                         std::string(TrackTargetKind(*property)));
    }
}

void AnimationState::ApplyPoseAt(SceneObject& animated, double time) {
    const AnimationClip* c = clip_.get();
    if (!c || c->tracks.empty()) return;
    // The size check catches tracks added or removed since the last bind, which would break the
    // pairing by index.
    if (bindStale_ || boundTo_ != animated.id() || bound_.size() != c->tracks.size()) Bind(animated);
    std::array<float, kMaxTrackValueSize> value{};
    for (std::size_t i = 0; i < bound_.size(); ++i) {
        Object* target = bound_[i].target.get();
        if (!target || !SampleTrack(c->tracks[i], bound_[i].property, time, value)) continue;
        ApplyTrackValue(*target, bound_[i].property, value);
    }
}

void AnimationState::FadeTo(float target, float duration) {
    targetWeight_ = target;
    if (duration <= 0.0f) {
        weight_ = target;
        fadeRate_ = 0.0f;
        return;
    }
    // The rate comes from the distance left, so a fade that interrupts another still takes the
    // full duration: from 0.25 to 1 in 0.5 s is 1.5 per second.
    fadeRate_ = std::fabs(target - weight_) / duration;
    if (fadeRate_ == 0.0f) weight_ = target;
}

bool AnimationState::StepFade(double dt) {
    if (fadeRate_ == 0.0f) return false;
    weight_ = Mathf::MoveTowards(weight_, targetWeight_, static_cast<float>(fadeRate_ * dt));
    if (weight_ != targetWeight_) return false;
    fadeRate_ = 0.0f;
    return targetWeight_ == 0.0f;
}

// Takes the owner's id, not a reference, because the owner may already be destroyed. The state
// itself is still readable then, as the AdvanceScope holds back its release.
AnimationState::StepResult AnimationState::Check(ObjectId ownerId, std::uint32_t epoch) const {
    if (!Object::IsAlive(ownerId)) return StepResult::OwnerGone;
    return epoch_ == epoch ? StepResult::Continue : StepResult::StateChanged;
}

// Runs the state's callback first, then the receivers, and checks after each call whether the step
// may go on. An event without a function name reaches the callback only.
AnimationState::StepResult AnimationState::Deliver(const AnimationEvent& e, Component& owner,
                                                   ObjectId ownerId, std::uint32_t epoch) {
    if (onEvent_ && (!onEventOwned_ || Object::IsAlive(onEventOwner_))) {
        // A copy: the callback may replace itself.
        EventCallback fn = onEvent_;
        SafeCall(&owner, "an animation event", [&] { fn(e); });
        if (StepResult r = Check(ownerId, epoch); r != StepResult::Continue) return r;
    }
    if (e.functionName.empty()) return StepResult::Continue;
    // Snapshot first: a receiver may add or remove components.
    std::array<Ref<Component>, kMaxReceivers> receivers;
    std::size_t count = 0;
    for (const auto& c : owner.gameObject().components()) {
        if (count == kMaxReceivers) break;
        if (ComponentAs<AnimationEventReceiver>(c.get()) && c->isActiveAndEnabled())
            receivers[count++] = c.get();
    }
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = receivers[i].get();
        // An earlier receiver may have destroyed or disabled this one since the snapshot.
        if (!c || !c->isActiveAndEnabled()) continue;
        SafeCall(c, "OnAnimationEvent", [&] { ComponentAs<AnimationEventReceiver>(c)->OnAnimationEvent(e); });
        if (StepResult r = Check(ownerId, epoch); r != StepResult::Continue) return r;
    }
    return StepResult::Continue;
}

AnimationState::StepResult AnimationState::Segment(double from, double to, bool fresh, Component& owner,
                                                   ObjectId ownerId, std::uint32_t epoch) {
    const bool ascending = from <= to;
    double lastTime = 0.0;
    int lastIndex = -1;
    // Picks the next event in passing order each round, so that the list needs no sorting and a
    // callback may look at the clip in between.
    while (true) {
        // Fetched again each round, as the callback just run may have destroyed the clip or
        // resized its events.
        const AnimationClip* c = clip_.get();
        if (!c) return StepResult::Continue;
        const auto& events = c->events;
        int best = -1;
        double bestTime = 0.0;
        for (int i = 0; i < static_cast<int>(events.size()); ++i) {
            const double t = events[static_cast<std::size_t>(i)].time;
            if (!InSegment(t, from, to, fresh)) continue;
            if (lastIndex >= 0) {
                const bool before = ascending ? t < lastTime : t > lastTime;
                // Events at the same time go in list order, in both directions: with indices 1 and
                // 3 at 0.5, 1 fires first and is then excluded by its index.
                if (before || (t == lastTime && i <= lastIndex)) continue;
            }
            const bool earlier = ascending ? t < bestTime : t > bestTime;
            if (best < 0 || earlier) {
                best = i;
                bestTime = t;
            }
        }
        if (best < 0) return StepResult::Continue;
        lastTime = bestTime;
        lastIndex = best;
        // A copy: a callback may change the clip's events.
        const AnimationEvent e = events[static_cast<std::size_t>(best)];
        if (StepResult r = Deliver(e, owner, ownerId, epoch); r != StepResult::Continue) return r;
    }
}

AnimationState::StepResult AnimationState::ReachEnd(Component& owner, ObjectId ownerId, std::uint32_t epoch) {
    // Set before the callback runs, so that a replay from inside it finds the state ended, jumps
    // to the start and raises the epoch. The check below then drops the end event of the old run.
    if (!looping_) {
        playing_ = false;
        ended_ = true;
    }
    if (onEnd_ && (!onEndOwned_ || Object::IsAlive(onEndOwner_))) {
        EndCallback fn = onEnd_;
        SafeCall(&owner, "an animation end", [&] { fn(); });
        if (StepResult r = Check(ownerId, epoch); r != StepResult::Continue) return r;
    }
    const AnimationClip* c = clip_.get();
    if (!c || c->endEvent.functionName.empty()) return StepResult::Continue;
    const AnimationEvent e = c->endEvent;
    return Deliver(e, owner, ownerId, epoch);
}

AnimationState::StepResult AnimationState::Advance(double dt, Component& owner) {
    // Returning here leaves `fresh_` set, so a state held at speed 0 still fires an event at its
    // start point once it moves.
    if (!playing_ || dt == 0.0 || speed_ == 0.0f) return StepResult::Continue;
    const double delta = dt * speed_;
    const double l = length();
    const ObjectId ownerId = owner.id();
    // Taken before any callback runs; a later difference means that one of them jumped, stopped or
    // discarded the state.
    const std::uint32_t epoch = epoch_;
    const double from = time_;
    const bool fresh = fresh_;
    fresh_ = false;
    const bool forward = delta > 0.0;
    const double start = forward ? 0.0 : l;  // where a pass begins
    const double end = forward ? l : 0.0;    // where a pass ends
    const double to = from + delta;

    const bool reachesEnd = forward ? to >= l - kTolerance : to <= kTolerance;
    if (!reachesEnd) {
        // Time is stored before the events fire, here and below, so callbacks read the new time
        // and a jump they make is not overwritten.
        time_ = to;
        return Segment(from, to, fresh, owner, ownerId, epoch);
    }
    // A loop with practically no length would wrap without end, so it counts as one pass per
    // advance and goes back to its start.
    if (!looping_ || l <= kTolerance) {
        time_ = looping_ ? start : end;
        if (StepResult r = Segment(from, end, fresh, owner, ownerId, epoch); r != StepResult::Continue)
            return r;
        return ReachEnd(owner, ownerId, epoch);
    }
    // Looping: finish this pass, run any whole passes, then the part of the last one.
    double rest = std::max(forward ? to - l : -to, 0.0);
    int wholePasses = 0;
    while (rest >= l - kTolerance && wholePasses < kMaxWrapsPerAdvance) {
        rest -= l;
        ++wholePasses;
    }
    // Past the limit, the remaining whole passes are dropped with their events, but the time still
    // lands at the right phase.
    if (rest >= l - kTolerance) rest = std::fmod(rest, l);
    // Backwards, the remainder is measured down from the length: 0.2 minus 0.5 with length 1
    // leaves 0.3 and ends at 0.7.
    const double last = forward ? rest : l - rest;
    time_ = last;
    if (StepResult r = Segment(from, end, fresh, owner, ownerId, epoch); r != StepResult::Continue) return r;
    if (StepResult r = ReachEnd(owner, ownerId, epoch); r != StepResult::Continue) return r;
    for (int i = 0; i < wholePasses; ++i) {
        if (StepResult r = Segment(start, end, true, owner, ownerId, epoch); r != StepResult::Continue)
            return r;
        if (StepResult r = ReachEnd(owner, ownerId, epoch); r != StepResult::Continue) return r;
    }
    // `fresh` is true for each pass after a wrap, so an event at the pass's start fires. It does
    // so even if the remainder is 0, and the next advance then leaves that point out.
    return Segment(start, last, true, owner, ownerId, epoch);
}

}  // namespace Platform
