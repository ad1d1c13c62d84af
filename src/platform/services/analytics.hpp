#pragma once
// Analytics: progression events (a level started, completed or failed, with a score) and design
// events (a name, optionally with a value), handed to pluggable sinks in the order they are sent.
//
// Events sent before Initialize() are still delivered; the first one logs a warning, once per
// service, because on a real backend such events would be dropped or mis-attributed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class ProgressionStatus : std::uint8_t { Start, Complete, Fail };

// "start", "complete", "fail".
std::string_view ToString(ProgressionStatus status);

enum class AnalyticsEventKind : std::uint8_t { Progression, Design };

struct AnalyticsEvent {
    AnalyticsEventKind kind = AnalyticsEventKind::Design;
    // Progression events.
    ProgressionStatus status = ProgressionStatus::Start;
    std::string level;
    std::string subLevel;
    int score = 0;
    // Design events; `value` is absent for the name-only form.
    std::string name;
    std::optional<float> value;
};

// One compact JSON object, no newline:
//   {"event":"progression","status":"start","level":"Level_3","subLevel":"","score":-1}
//   {"event":"design","name":"Button_OpenStore","value":0.0}   ("value" left out when absent)
std::string ToJsonLine(const AnalyticsEvent& event);

class AnalyticsSink {
  public:
    virtual ~AnalyticsSink() = default;
    virtual void Write(const AnalyticsEvent& event) = 0;
};

class Analytics {
  public:
    Analytics() = default;
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Idempotent.
    void Initialize() { initialized_ = true; }
    bool IsInitialized() const { return initialized_; }

    void ProgressionEvent(ProgressionStatus status, std::string_view level, std::string_view subLevel,
                          int score);
    void DesignEvent(std::string_view name, float value);
    void DesignEvent(std::string_view name);

    // Sinks are not owned and receive events in the order they were added.
    void AddSink(AnalyticsSink* sink);
    void RemoveSink(AnalyticsSink* sink);

    // The service installed in the current engine; throws ServiceMissingError when none is.
    static Analytics& Current();

  private:
    void Send(const AnalyticsEvent& event);

    std::vector<AnalyticsSink*> sinks_;
    bool initialized_ = false;
    bool warnedEarly_ = false;
};

}  // namespace Platform
