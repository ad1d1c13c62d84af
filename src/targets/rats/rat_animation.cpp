/*
 * Plays a rat's clips through one AnimationPlayer. RandomPlay, Play2 and JumpPlay differ only in
 * the clip and start time they give PlayAt, while Wait and Play change just the speed of the
 * mouseClip state.
 */
#include "targets/rats/rat_animation.hpp"

#include "platform/core/random.hpp"
#include "platform/core/scene_object.hpp"

void RatAnimation::Awake() {
    // A player assigned in the authored data takes precedence over the one on this object.
    if (!_myAnimacer) _myAnimacer = GetComponent<Platform::AnimationPlayer>();
    RandomPlay();
}

void RatAnimation::PlayAt(const Platform::ClipTransition& clip, float time) {
    Platform::AnimationPlayer* player = _myAnimacer.get();
    if (!player || !clip.clip) return;
    Platform::PlayOptions options;
    options.fadeDuration = clip.fadeDuration;
    options.speed = clip.speed;
    options.time = time;
    player->Play(*clip.clip, options);
}

void RatAnimation::RandomPlay() {
    const float length = mouseClip.clip ? mouseClip.clip->length : 0.0f;
    // Without a clip the range shrinks to 0..0, and PlayAt then returns without playing.
    PlayAt(mouseClip, Platform::Random::Range(0.0f, length > 0.0f ? length : 0.0f));
}

void RatAnimation::Play2(const Platform::ClipTransition& clip) {
    PlayAt(clip, 0.0f);
}

void RatAnimation::JumpPlay(float newTime) {
    PlayAt(mouseClip, newTime);
}

void RatAnimation::Play() {
    if (!_myAnimacer || !mouseClip.clip) return;
    // Changes the speed only, so the clip goes on from where Wait stopped it.
    if (Platform::AnimationState* s = _myAnimacer->GetState(*mouseClip.clip)) s->SetSpeed(1.0f);
}

void RatAnimation::Wait() {
    if (!_myAnimacer || !mouseClip.clip) return;
    if (Platform::AnimationState* s = _myAnimacer->GetState(*mouseClip.clip)) s->SetSpeed(0.0f);
    // Without this, the resume of an earlier Wait could cut the new pause short.
    _resume.Kill();
    _resume = Platform::TweenEngine::Current()
                  .DelayedCall(Platform::Random::Range(0.0f, 1.2f), [this] { Play(); })
                  .SetTarget(this);
}
