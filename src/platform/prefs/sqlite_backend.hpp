#pragma once
// The durable preference backend: one SQLite file in WAL mode, one table of (key, kind, value).
//
// The file carries an application id and a format version from its first commit. Opening refuses
// (StorageError naming the path) a file that is not a database, is damaged, belongs to something
// else, or has a newer format, and never writes to such a file. A missing or empty file becomes a
// new preference file.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/prefs/preference_backend.hpp"
#include "platform/prefs/storage_error.hpp"

namespace Platform {

class SqlitePreferenceBackend final : public PreferenceBackend {
  public:
    static constexpr int kFormatVersion = 1;
    static constexpr std::int32_t kApplicationId = 0x72707266;

    struct Options {
        // How long a commit waits for another connection's lock before it fails (and is retried
        // with the next hand-over).
        int busyTimeoutMs = 1000;
    };

    explicit SqlitePreferenceBackend(std::string path)
        : SqlitePreferenceBackend(std::move(path), Options{}) {}
    SqlitePreferenceBackend(std::string path, Options options);
    ~SqlitePreferenceBackend() override;
    SqlitePreferenceBackend(const SqlitePreferenceBackend&) = delete;
    SqlitePreferenceBackend& operator=(const SqlitePreferenceBackend&) = delete;

    const std::string& Path() const { return path_; }

    // The values read and checked when the file was opened.
    std::vector<PreferenceChange> Load() override;
    void Commit(const PreferenceBatch& batch) override;

  private:
    struct Connection;
    std::string path_;
    std::unique_ptr<Connection> db_;
    std::vector<PreferenceChange> loaded_;
};

}  // namespace Platform
