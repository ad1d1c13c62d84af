#include "platform/core/log.hpp"

#include <algorithm>
#include <cstdio>

namespace Platform {
namespace {

struct LogState {
    std::vector<LogSink*> sinks;
    bool consoleFallback = true;
    ConsoleSink console;
};

LogState& State() {
    // Built on first use, so a line logged during static initialization finds it ready.
    static LogState state;
    return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "unknown";
}

void ConsoleSink::Write(LogLevel level, std::string_view message) {
    if (level == LogLevel::Debug) return;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

void MemorySink::Write(LogLevel level, std::string_view message) {
    entries_.push_back({level, std::string(message)});
}

bool MemorySink::Contains(std::string_view message) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.message == message; });
}

bool MemorySink::Contains(LogLevel level, std::string_view message) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.message == message; });
}

int MemorySink::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (s.sinks.empty()) {
        if (s.consoleFallback) s.console.Write(level, message);
        return;
    }
    for (LogSink* sink : s.sinks) sink->Write(level, message);
}

void Log::AddSink(LogSink* sink) {
    State().sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    auto& sinks = State().sinks;
    // Searching from the back removes the latest registration when a sink was added twice.
    auto it = std::find(sinks.rbegin(), sinks.rend(), sink);
    // A reverse iterator's base is one past its element: for a match at index 2, `it.base()` is 3
    // and `std::next(it).base()` is 2.
    if (it != sinks.rend()) sinks.erase(std::next(it).base());
}

void Log::SetConsoleFallback(bool enabled) {
    State().consoleFallback = enabled;
}

}  // namespace Platform
