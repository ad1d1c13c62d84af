#pragma once
// A particle effect on the interface, headless: it keeps its playing state. A non-looping effect
// stops by itself `duration` seconds of game time after Play(); deactivating it stops it.
#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"

namespace Platform {

class UIParticle final : public Component {
  public:
    // Plays from the start (again, when already playing). Does nothing while inactive.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // How many times Play() started the effect.
    int playCount() const { return playCount_; }
    // The scaled game time of the last Play(), so that a view can draw how far the effect is.
    double playedAt() const { return playedAt_; }

    float duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds; }
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    bool playOnAwake() const { return playOnAwake_; }

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

  private:
    Routine Run();

    float duration_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool playing_ = false;
    int playCount_ = 0;
    double playedAt_ = 0.0;
    RoutineHandle run_;
};

}  // namespace Platform
