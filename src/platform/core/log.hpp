#pragma once
// Leveled logging with pluggable sinks. Tests read lines back from a MemorySink.
//
// Debug is for lines that help whoever works on the code (which renderer was found, which index a
// screen moved to); each sink decides whether it shows them. Info and above are what a player or
// a designer reading a run wants to see.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel : std::uint8_t { Debug, Info, Warning, Error };

// "debug", "info", "warning", "error".
std::string_view LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string message;
};

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// Writes to stderr with a level prefix ("warning: ", "error: "); info lines go out plain, debug
// lines not at all.
class ConsoleSink final : public LogSink {
  public:
    void Write(LogLevel level, std::string_view message) override;
};

// Keeps every line; `Contains` and `Count` make assertions short.
class MemorySink final : public LogSink {
  public:
    void Write(LogLevel level, std::string_view message) override;
    const std::vector<LogEntry>& Entries() const { return entries_; }
    bool Contains(std::string_view message) const;
    bool Contains(LogLevel level, std::string_view message) const;
    int Count(LogLevel level) const;
    void Clear() { entries_.clear(); }

  private:
    std::vector<LogEntry> entries_;
};

class Log {
  public:
    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Sinks are not owned. With no sink added, lines go to the console.
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // Mutes the fallback console sink (benchmarks, bots that print their own lines).
    static void SetConsoleFallback(bool enabled);
};

// Adds a sink for the lifetime of a scope; tests use it to capture lines.
class ScopedLogSink {
  public:
    explicit ScopedLogSink(LogSink& sink) : sink_(&sink) { Log::AddSink(sink_); }
    ~ScopedLogSink() { Log::RemoveSink(sink_); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

  private:
    LogSink* sink_;
};

}  // namespace Platform
