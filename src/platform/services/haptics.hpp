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

    // The service installed in the current engine; throws ServiceMissingError when none is.
    static Haptics& Current();

  private:
    int mediumImpacts_ = 0;
    bool logging_ = false;
};

}  // namespace Platform
