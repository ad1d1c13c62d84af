#pragma once
// Analytics sinks: in memory (tests and bots read events back) and a JSON-lines file.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/analytics.hpp"

namespace Platform {

class AnalyticsMemorySink final : public AnalyticsSink {
  public:
    void Write(const AnalyticsEvent& event) override { events_.push_back(event); }

    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    void Clear() { events_.clear(); }
    // Names of the design events, in order.
    std::vector<std::string> DesignNames() const;
    // How many design events carry exactly this name.
    int CountDesign(std::string_view name) const;

  private:
    std::vector<AnalyticsEvent> events_;
};

// Appends one line per event (ToJsonLine) and flushes it at once, so that a process killed at any
// point leaves a file of whole lines up to the last event written.
class AnalyticsJsonLinesSink final : public AnalyticsSink {
  public:
    // Truncates the file unless `append`. Throws Platform::Error naming the path when it cannot be
    // opened.
    explicit AnalyticsJsonLinesSink(const std::string& path, bool append = false);
    ~AnalyticsJsonLinesSink() override;
    AnalyticsJsonLinesSink(const AnalyticsJsonLinesSink&) = delete;
    AnalyticsJsonLinesSink& operator=(const AnalyticsJsonLinesSink&) = delete;

    // A failed write is logged as an error once; later events are still attempted.
    void Write(const AnalyticsEvent& event) override;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    std::FILE* file_ = nullptr;
    bool reportedFailure_ = false;
};

}  // namespace Platform
