#pragma once
// The durable preference backend: one SQLite file in WAL mode, one table of (key, kind, value,
// checksum) and a seal holding the number of values and the XOR of their checksums.
//
// The file carries an application id and a format version from its first commit. Opening checks
// the file whole before anything may write to it: the file system's view first (an empty file
// beside a write-ahead log that holds data is damaged), then the header, then the
// write-ahead log's frames (a frame that fails its checksum with commits after it is damage, where
// SQLite would silently open an earlier commit; a last write cut short is not), then a read-only
// connection reads every value and checks it against its checksum and the seal. A file that is not
// ours, is damaged, has an unknown or newer format or cannot be written is refused (StorageError
// naming the path) and left as it was found. A missing or empty file becomes a new preference
// file; a file of an older format is brought to the current one in one transaction.
//
// The file is held (SaveLock) before it is looked at and while the backend lives: a second backend
// on the same file, in this process or another, is refused with SaveInUseError.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/prefs/preference_backend.hpp"
#include "platform/prefs/save_lock.hpp"
#include "platform/prefs/storage_error.hpp"

namespace Platform {

class SqlitePreferenceBackend final : public PreferenceBackend {
  public:
    // 1: no checksums. 2: a checksum per value and the seal.
    static constexpr int kFormatVersion = 2;
    static constexpr int kOldestFormatVersion = 1;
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
    // Copies the log's commits into the file and empties the log.
    void Checkpoint() override;

  private:
    struct Connection;
    void Open(const Options& options);
    void OpenForWriting(const Options& options, int flags);
    void Create(const Options& options);
    void Migrate(const std::vector<PreferenceChange>& values);
    void PrepareStatements();

    std::string path_;
    std::optional<SaveLock> lock_;  // outlives the connection: let go only once the file is closed
    std::unique_ptr<Connection> db_;
    std::vector<PreferenceChange> loaded_;
};

}  // namespace Platform
