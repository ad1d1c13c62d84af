/*
 * Plays one clip through a single AnimationState that is built when first needed. Calls that act
 * on playback go through EnsureState, which keeps the state matched to the clip, while the const
 * getters read whatever state exists and never build one. Between OnEnable and OnDisable the
 * player is registered with the animation code through slot_, and AdvanceSingle feeds it the
 * frame's time.
 */
#include "platform/animation/single_clip_player.hpp"

#include "platform/animation/animation_system.hpp"

namespace Platform {

namespace {

void AdvanceSingle(Component& c, const TimeState& time) {
    auto& p = static_cast<SingleClipPlayer&>(c);
    p.Advance(detail::AnimationDelta(time, p.unscaledTime));
}

}  // namespace

SingleClipPlayer::SingleClipPlayer() = default;

SingleClipPlayer::~SingleClipPlayer() {
    detail::UnregisterAnimated(slot_);
    // Its state may be running the callback that destroys this player.
    AnimationState::Release(std::move(state_));
}

void SingleClipPlayer::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("clip", clip_);
    v("speed", speed_);
    v("playAutomatically", playAutomatically);
    v("unscaledTime", unscaledTime);
}

void SingleClipPlayer::OnEnable() {
    detail::RegisterAnimated(*this, &AdvanceSingle, slot_);
    if (playAutomatically) Play();
}

void SingleClipPlayer::OnDisable() {
    // Only the registration ends here. The state keeps its position, so a later Play goes on from
    // there.
    detail::UnregisterAnimated(slot_);
}

// Returns the current state while the clip is unchanged. Otherwise the old state is discarded and
// a new one gets the stored speed and full weight at once; without a clip the result is null.
AnimationState* SingleClipPlayer::EnsureState() {
    const AnimationClip* c = clip_.get();
    if (state_ && state_->clip() == c && c) return state_.get();
    if (state_) {
        state_->MarkDiscarded();
        AnimationState::Release(std::move(state_));
    }
    if (!c) return nullptr;
    state_.reset(new AnimationState(*c));
    state_->SetSpeed(speed_);
    state_->FadeTo(1.0f, 0.0f);
    return state_.get();
}

AnimationState* SingleClipPlayer::state() {
    return EnsureState();
}

void SingleClipPlayer::SetClip(AnimationClip* clip) {
    clip_ = clip;
    EnsureState();
}

void SingleClipPlayer::Play() {
    if (AnimationState* s = EnsureState()) s->Start();
}

void SingleClipPlayer::Rewind() {
    if (AnimationState* s = EnsureState()) s->Jump(0.0);
}

void SingleClipPlayer::Stop() {
    if (AnimationState* s = EnsureState()) {
        s->StopAndRewind();
        // Play sets no weight, so the full weight is put back here.
        s->FadeTo(1.0f, 0.0f);
    }
}

bool SingleClipPlayer::isPlaying() const {
    return state_ && state_->clip() && state_->isPlaying();
}

float SingleClipPlayer::speed() const {
    // The state's own speed wins, since state() lets callers change it. With speed_ 1 and a state
    // set to 2 this returns 2, but a new clip's state starts at 1 again.
    return state_ ? state_->speed() : speed_;
}

void SingleClipPlayer::SetSpeed(float speed) {
    speed_ = speed;
    if (AnimationState* s = EnsureState()) s->SetSpeed(speed);
}

float SingleClipPlayer::time() const {
    return state_ ? state_->time() : 0.0f;
}

void SingleClipPlayer::SetTime(float seconds) {
    if (AnimationState* s = EnsureState()) s->Jump(seconds);
}

float SingleClipPlayer::normalizedTime() const {
    return state_ ? state_->normalizedTime() : 0.0f;
}

void SingleClipPlayer::Advance(double dt) {
    AnimationState* s = EnsureState();
    // A stopped state neither fires nor poses: its advance is not run.
    if (!s || !s->isPlaying()) return;
    const AnimationState::AdvanceScope scope;
    const bool wasPlaying = s->isPlaying();
    // After OwnerGone this player no longer exists, so no member may be touched.
    if (s->Advance(dt, *this) == AnimationState::StepResult::OwnerGone) return;
    // A callback may have swapped the clip: the state is looked up again.
    s = state_.get();
    // The frame on which the clip ends is still posed, although the state has stopped playing. A
    // state that a callback stopped early is not.
    if (s && s->clip() && (s->isPlaying() || (wasPlaying && s->hasEnded()))) s->ApplyPose(gameObject());
}

}  // namespace Platform
