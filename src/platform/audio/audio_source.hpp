#pragma once
// One playback voice: a clip played from the start, looping or not. Playback runs on real time
// times the pitch (the time scale does not touch it) and is advanced by the AudioMixer; a source
// that does not loop stops by itself at the clip's end.
//
// A source plays only while active and enabled: disabling it stops it, and with `playOnAwake`
// it starts whenever it is enabled. Volume and mute are kept for the mixer's readers; they do
// not change playback.
#include <cstdint>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"

namespace Platform {

class AudioSource final : public Component {
  public:
    Ref<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1.0f;
    float pitch = 1.0f;  // playback rate; 0 or below holds the position
    bool mute = false;

    AudioSource();
    ~AudioSource() override;

    // From the start; a playing source restarts, so a source never overlaps itself. Nothing
    // without a clip or while the source is inactive or disabled.
    void Play();
    // Stops and rewinds.
    void Stop();
    bool isPlaying() const { return playing_; }
    // Playback position in seconds.
    float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);

    // Moves playback by `realDt` seconds. The AudioMixer calls it every frame.
    void Advance(double realDt);

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

  private:
    double time_ = 0.0;
    bool playing_ = false;
    std::int32_t slot_ = -1;
};

}  // namespace Platform
