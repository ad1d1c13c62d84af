#pragma once
// The key-value preference store: integers, floats and strings under string keys.
// Reads and writes are served from memory; a durable backend (if any) receives whole frames of
// changes at a time and commits each hand-over atomically, off the main thread.
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class PreferenceBackend;  // durable storage behind the store (see sqlite_backend.hpp)

class PreferenceStore {
public:
    // A memory-only store (tests, tools).
    PreferenceStore();
    // A store over a durable backend; loads its saved values at construction.
    explicit PreferenceStore(std::unique_ptr<PreferenceBackend> backend);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool HasKey(std::string_view key) const;
    // Absent keys, or keys holding another kind of value, give `defaultValue`.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Frame boundary: the changes made since the last call form one whole frame. Hands accumulated
    // frames to the backend at most about ten times a second of real time.
    void EndFrame(double realTimeSeconds);
    // Hands everything over now (pause, level end, shutdown). With `wait`, returns once committed.
    void Flush(bool wait = false);

    // The store the game uses; set by whoever boots the engine.
    static PreferenceStore& Current();
    static void SetCurrent(PreferenceStore* store);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Platform
