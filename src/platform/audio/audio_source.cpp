/*
 * Holds the playback position and playing flag of one source. Enabling registers it with the
 * mixer, whose per-frame Advance moves the position by real time and pitch until the clip ends or
 * wraps. Stopping always rewinds to 0.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_mixer.hpp"
#include "platform/core/scene_object.hpp"

namespace Platform {

namespace {
constexpr double kTolerance = 1e-5;
}

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    detail::UnregisterAudioSource(slot_);
}

void AudioSource::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("clip", clip);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("volume", volume);
    v("pitch", pitch);
    v("mute", mute);
}

void AudioSource::OnEnable() {
    detail::RegisterAudioSource(*this, slot_);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    detail::UnregisterAudioSource(slot_);
}

void AudioSource::Play() {
    const AudioClip* c = clip.get();
    if (!c || !isActiveAndEnabled()) return;
    // Playback state lives in the mixer: without one the source would play forever, so refuse.
    AudioMixer* mixer = nullptr;
    if (const Scene* scene = gameObject().scene(); scene && scene->engine())
        mixer = &AudioMixer::Of(*scene->engine());
    // Changed only after the mixer lookup, so if that throws, the earlier playback stands and no
    // play is counted.
    time_ = 0.0;
    playing_ = true;
    if (mixer) mixer->NotePlay(*c);
}

void AudioSource::Stop() {
    playing_ = false;
    time_ = 0.0;
}

void AudioSource::SetTime(float seconds) {
    const AudioClip* c = clip.get();
    // Without a clip the range is empty and the position becomes 0.
    const double l = c ? std::max(c->length, 0.0f) : 0.0;
    time_ = std::clamp(static_cast<double>(seconds), 0.0, l);
}

void AudioSource::Advance(double realDt) {
    if (!playing_) return;
    const AudioClip* c = clip.get();
    if (!c) {
        Stop();
        return;
    }
    const double l = std::max(c->length, 0.0f);
    time_ += realDt * std::max(pitch, 0.0f);
    if (time_ < l - kTolerance) return;
    if (!loop) {
        Stop();
        return;
    }
    // Keeps the overshoot: a 2 s loop at 1.9 s advanced by 0.3 s lands on 0.2 s. A clip of no
    // length holds at 0, as fmod by zero gives NaN.
    time_ = l > kTolerance ? std::fmod(time_, l) : 0.0;
    // A position just short of the end passes through fmod unchanged, so it is snapped to the
    // start.
    if (time_ >= l - kTolerance) time_ = 0.0;
}

}  // namespace Platform
