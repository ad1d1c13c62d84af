/*
 * Plays clips on one object, keeping a state per clip and cross-fading between them. Play starts a
 * state and fades or stops the others; while the component is enabled, the animation system calls
 * Advance, which moves times and fades and then poses the object from current_. With
 * cullWhenUndrawn the pose is only noted, and ApplyPendingPose applies it when the system flushes
 * the player. Callbacks run inside Advance and may play or destroy states, or destroy the player,
 * so emptied slots are removed only after the walk.
 */
#include "platform/animation/animation_player.hpp"

#include "platform/animation/animation_system.hpp"

namespace Platform {

namespace {

void AdvancePlayer(Component& c, const TimeState& time) {
    auto& p = static_cast<AnimationPlayer&>(c);
    p.Advance(detail::AnimationDelta(time, p.unscaledTime));
}

void FlushPlayer(Component& c) {
    static_cast<AnimationPlayer&>(c).ApplyPendingPose();
}

}  // namespace

AnimationPlayer::AnimationPlayer() = default;

AnimationPlayer::~AnimationPlayer() {
    detail::UnregisterAnimated(slot_);
    // One of them may be running the callback that destroys this player.
    for (auto& s : states_) AnimationState::Release(std::move(s));
}

void AnimationPlayer::OnEnable() {
    detail::RegisterAnimated(*this, &AdvancePlayer, slot_, &FlushPlayer);
}

// Only stops the updates: the states are left as they are, so playback can go on after the next
// OnEnable.
void AnimationPlayer::OnDisable() {
    detail::UnregisterAnimated(slot_);
}

void AnimationPlayer::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("unscaledTime", unscaledTime);
    v("cullWhenUndrawn", cullWhenUndrawn);
}

// Matches by the clip's address and skips slots emptied during an advance.
AnimationState* AnimationPlayer::GetState(const AnimationClip& clip) const {
    for (const auto& s : states_)
        if (s && s->clip() == &clip) return s.get();
    return nullptr;
}

// The vector holds pointers, so a returned state stays at its address when later clips make the
// vector grow.
AnimationState& AnimationPlayer::GetOrCreateState(const AnimationClip& clip) {
    if (AnimationState* s = GetState(clip)) return *s;
    states_.push_back(std::unique_ptr<AnimationState>(new AnimationState(clip)));
    return *states_.back();
}

AnimationState* AnimationPlayer::currentState() const {
    return current_.get();
}

int AnimationPlayer::stateCount() const {
    int n = 0;
    for (const auto& s : states_) n += s ? 1 : 0;
    return n;
}

AnimationState& AnimationPlayer::Play(const AnimationClip& clip, const PlayOptions& options) {
    AnimationState& state = GetOrCreateState(clip);
    // With a fade, playing states sink to 0 and Advance stops them at the end. Without one they
    // stop now, as does a resting state that still has weight.
    for (const auto& s : states_) {
        if (!s || s.get() == &state) continue;
        if (options.fadeDuration > 0.0f && s->isPlaying())
            s->FadeTo(0.0f, options.fadeDuration);
        else if (s->isPlaying() || s->weight() > 0.0f)
            s->StopAndRewind();
    }
    // Without a given speed the state keeps the one it had. An absolute time wins over a
    // normalised one, which is scaled by the length: 0.25 of a 2 s clip jumps to 0.5 s.
    if (options.speed) state.SetSpeed(*options.speed);
    if (options.time)
        state.Jump(*options.time);
    else if (options.normalizedTime)
        state.Jump(static_cast<double>(*options.normalizedTime) * state.length());
    state.Start();
    state.FadeTo(1.0f, options.fadeDuration);
    current_ = &state;
    return state;
}

// A transition without a clip returns null and leaves whatever is playing alone. A negative start
// time means no jump.
AnimationState* AnimationPlayer::Play(const ClipTransition& transition) {
    const AnimationClip* clip = transition.clip.get();
    if (!clip) return nullptr;
    PlayOptions options;
    options.fadeDuration = transition.fadeDuration;
    options.speed = transition.speed;
    if (transition.normalizedStartTime >= 0.0f) options.normalizedTime = transition.normalizedStartTime;
    return &Play(*clip, options);
}

bool AnimationPlayer::IsPlaying() const {
    for (const auto& s : states_)
        if (s && s->isPlaying()) return true;
    return false;
}

bool AnimationPlayer::IsPlaying(const AnimationClip& clip) const {
    const AnimationState* s = GetState(clip);
    return s && s->isPlaying();
}

void AnimationPlayer::Stop() {
    for (const auto& s : states_)
        if (s) s->StopAndRewind();
}

void AnimationPlayer::Stop(const AnimationClip& clip) {
    if (AnimationState* s = GetState(clip)) s->StopAndRewind();
}

// Cleared before use, so a noted pose is applied once. It uses the time noted by Advance, even if
// the state has moved since.
void AnimationPlayer::ApplyPendingPose() {
    AnimationState* s = pendingPose_.get();
    pendingPose_ = nullptr;
    if (s) s->ApplyPoseAt(gameObject(), pendingTime_);
}

void AnimationPlayer::Discard(std::size_t index) {
    std::unique_ptr<AnimationState>& s = states_[index];
    if (!s) return;
    if (current_ == s.get()) current_ = nullptr;
    s->MarkDiscarded();
    holes_ = true;
    // The slot stays (as null) until this player's advance is over: it walks them by index.
    AnimationState::Release(std::move(s));
}

void AnimationPlayer::DestroyState(const AnimationClip& clip) {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i] && states_[i]->clip() == &clip) {
            Discard(i);
            break;
        }
    }
    // During an advance the null slot must stay, since erasing would shift the states still to be
    // visited; Advance removes it at the end.
    if (advancing_ == 0) std::erase(states_, nullptr);
}

void AnimationPlayer::DestroyStates() {
    for (std::size_t i = 0; i < states_.size(); ++i) Discard(i);
    if (advancing_ == 0) states_.clear();
}

bool AnimationPlayer::IsIdle() const {
    for (const auto& s : states_)
        if (s && (s->isPlaying() || s->isFading())) return false;
    return true;
}

void AnimationPlayer::Advance(double dt) {
    // Most players rest between plays: with nothing playing or fading an advance fires, fades and
    // poses nothing, so it is not run.
    if (advancing_ == 0 && IsIdle()) return;
    const AnimationState::AdvanceScope scope;
    ++advancing_;
    // Remembered so that a clip ending in this step still shows its final pose, though it no
    // longer counts as playing. After the walk the pointer is only compared, as its state may be
    // gone.
    const AnimationState* posed = current_.get();
    const bool posedWasPlaying = posed && posed->isPlaying();
    // States played during the walk start moving next time.
    const std::size_t n = states_.size();
    for (std::size_t i = 0; i < n; ++i) {
        AnimationState* s = states_[i].get();
        if (!s) continue;
        // On OwnerGone this player is freed: the scope keeps its states until the walk is over.
        if (s->Advance(dt, *this) == AnimationState::StepResult::OwnerGone) return;
        // Read again because a callback may have destroyed this state or made the vector grow.
        s = states_[i].get();
        if (s && s->StepFade(dt)) s->StopAndRewind();
    }
    // Only the state played last poses: during a cross-fade the target's pose stands.
    if (AnimationState* s = current_.get();
        s && (s->isPlaying() || (s == posed && posedWasPlaying && s->hasEnded()))) {
        if (cullWhenUndrawn) {
            pendingPose_ = s;
            pendingTime_ = s->preciseTime();
        } else {
            s->ApplyPose(gameObject());
        }
    }
    // Advances can nest, so only the outermost one closes the gaps.
    if (--advancing_ == 0 && holes_) {
        std::erase(states_, nullptr);
        holes_ = false;
    }
}

}  // namespace Platform
