/*
 * Turns each analytics call into one event struct and passes it straight on to the registered
 * sinks. The public event methods fill only the fields of their kind and meet in Send, which holds
 * the early-event warning and the loop over the sinks. The memory sink keeps copies that can be
 * queried, while the file sink turns each event into text with ToJsonLine and holds its file
 * handle from constructor to destructor.
 */
#include "platform/services/analytics.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/core/engine_services.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/log.hpp"
#include "platform/serial/json_text.hpp"
#include "platform/services/analytics_sinks.hpp"

namespace Platform {
namespace {

// The same widening as record serialisation: 0.1f is written "0.1".
double ShortestDouble(float value) {
    // Goes through text because a plain cast would expose the float's binary error: 0.1f cast to
    // double prints as 0.10000000149011612, but its shortest text "0.1" parses to the double 0.1.
    // to_chars writes no terminator, so the returned end pointer bounds the parse.
    char buffer[32];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double widened = 0.0;
    std::from_chars(buffer, end, widened);
    return widened;
}

}  // namespace

std::string_view ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return "unknown";
}

std::string ToJsonLine(const AnalyticsEvent& event) {
    JsonValue line = JsonValue::object();
    if (event.kind == AnalyticsEventKind::Progression) {
        line["event"] = "progression";
        line["status"] = std::string(ToString(event.status));
        line["level"] = event.level;
        line["subLevel"] = event.subLevel;
        line["score"] = event.score;
    } else {
        line["event"] = "design";
        line["name"] = event.name;
        // JSON has no infinities or NaN; such a value is written as null.
        if (event.value) {
            // The enclosing test asks whether a value is present, not whether it is non-zero, so
            // 0.0f is still written.
            line["value"] =
                std::isfinite(*event.value) ? JsonValue(ShortestDouble(*event.value)) : JsonValue();
        }
    }
    // Event names are built by the game from authored text; never let a stray byte stop the log.
    return line.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
}

void Analytics::ProgressionEvent(ProgressionStatus status, std::string_view level, std::string_view subLevel,
                                 int score) {
    AnalyticsEvent event;
    event.kind = AnalyticsEventKind::Progression;
    event.status = status;
    event.level = level;
    event.subLevel = subLevel;
    event.score = score;
    Send(event);
}

void Analytics::DesignEvent(std::string_view name, float value) {
    AnalyticsEvent event;
    // The kind stays at its default, Design.
    event.name = name;
    event.value = value;
    Send(event);
}

void Analytics::DesignEvent(std::string_view name) {
    AnalyticsEvent event;
    event.name = name;
    Send(event);
}

void Analytics::AddSink(AnalyticsSink* sink) {
    // Null is dropped here because Send dereferences every pointer unchecked. A sink added twice
    // gets each event twice.
    if (sink != nullptr) sinks_.push_back(sink);
}

void Analytics::RemoveSink(AnalyticsSink* sink) {
    // Erases every occurrence, and an unknown pointer changes nothing. A sink must be removed
    // before it is destroyed if events can still be sent.
    std::erase(sinks_, sink);
}

void Analytics::Send(const AnalyticsEvent& event) {
    if (!initialized_ && !warnedEarly_) {
        warnedEarly_ = true;
        Log::Warning("analytics: event sent before Initialize: " +
                     (event.kind == AnalyticsEventKind::Progression ? event.level : event.name));
    }
    for (AnalyticsSink* sink : sinks_) sink->Write(event);
}

Analytics& Analytics::Current() {
    return CurrentService(&EngineServices::analytics, "Analytics");
}

// ---- sinks ----

std::vector<std::string> AnalyticsMemorySink::DesignNames() const {
    std::vector<std::string> names;
    for (const AnalyticsEvent& e : events_) {
        if (e.kind == AnalyticsEventKind::Design) names.push_back(e.name);
    }
    return names;
}

int AnalyticsMemorySink::CountDesign(std::string_view name) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const AnalyticsEvent& e) {
        return e.kind == AnalyticsEventKind::Design && e.name == name;
    }));
}

AnalyticsJsonLinesSink::AnalyticsJsonLinesSink(const std::string& path, bool append) : path_(path) {
    // Binary mode keeps the newline a single byte on every platform.
    file_ = std::fopen(path.c_str(), append ? "ab" : "wb");
    if (file_ == nullptr) {
        throw Error(path + ": cannot open the analytics file for writing: " + std::strerror(errno));
    }
}

AnalyticsJsonLinesSink::~AnalyticsJsonLinesSink() {
    if (file_ != nullptr) std::fclose(file_);
}

void AnalyticsJsonLinesSink::Write(const AnalyticsEvent& event) {
    std::string line = ToJsonLine(event);
    line.push_back('\n');
    // One write of the whole line, then a flush: a crash later on never cuts a line already written.
    const bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fflush(file_) == 0;
    // The flag is never reset, so a full disk yields one log line instead of one per event.
    if (!ok && !reportedFailure_) {
        reportedFailure_ = true;
        Log::Error(path_ + ": cannot write analytics events: " + std::strerror(errno));
    }
}

}  // namespace Platform
