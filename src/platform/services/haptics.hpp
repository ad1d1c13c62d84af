#pragma once
// Haptic feedback, headless: counts impacts so that tests and bots can see them.
namespace Platform {

class Haptics {
  public:
    Haptics() = default;
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    void MediumImpact();
    int MediumImpactCount() const { return mediumImpacts_; }
    void ResetCounts() { mediumImpacts_ = 0; }
    // Off by default: a shooter fires often and the lines would drown the log.
    void SetLogging(bool enabled) { logging_ = enabled; }

    // The service the game uses; a process-wide instance until SetCurrent is called.
    static Haptics& Current();
    static void SetCurrent(Haptics* haptics);

  private:
    int mediumImpacts_ = 0;
    bool logging_ = false;
};

}  // namespace Platform
