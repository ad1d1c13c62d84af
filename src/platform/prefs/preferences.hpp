#pragma once
// The key-value preference store: integers, floats and strings under string keys.
//
// Reads and writes are served from memory, on the main thread only. A durable backend (if any)
// receives whole frames of changes at a time and commits each hand-over atomically on the store's
// own writer thread, so the main thread never waits for the disk:
//   - EndFrame(realTime) closes a frame; closed frames are handed over at most every 0.1 s of
//     real time (the first change after a quiet spell goes at once).
//   - Flush() closes the frame in progress and hands everything over now; the destructor flushes
//     and waits for the writer. RequestHandOver() hands the frame in progress over at its end,
//     whatever the interval.
//   - Hand-overs that queue up while the writer is busy go to disk together, as one transaction
//     holding the last change per key.
//   - A failed commit is logged as an error (on the main thread, at the next EndFrame or Flush;
//     a fault that repeats with the same reason only once) and its changes are kept and retried
//     with the next hand-over. Saving again after failures is logged as info.
//
//   auto prefs = PreferenceStore::OpenFile("save.db");  // throws StorageError naming the file
//   Engine engine({.prefs = prefs.get()});
//   PreferenceStore::Current().SetInt("coins", 120);
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/storage_error.hpp"  // what OpenFile throws

namespace Platform {

class PreferenceBackend;  // durable storage behind the store (preference_backend.hpp)

class PreferenceStore {
  public:
    // A memory-only store (tests, tools).
    PreferenceStore();
    // A store over a durable backend; loads its saved values at construction (the backend's
    // StorageError passes through) and starts the writer thread. A null backend: memory only.
    explicit PreferenceStore(std::unique_ptr<PreferenceBackend> backend);
    // Flushes, waits for the writer and logs what could not be saved.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The durable store over an SQLite file, created when absent. A file that cannot be opened or
    // read, or that is not a preference file of a format this build knows, throws StorageError
    // naming the path, and is left untouched.
    static std::unique_ptr<PreferenceStore> OpenFile(const std::string& path);

    bool HasKey(std::string_view key) const;
    // Absent keys, or keys holding another kind of value, give `defaultValue`.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // Saved values that must mean something to the game. A value of another kind, outside
    // [lo, hi] or (floats) not a number reads as `defaultValue`, as an absent one does, and is
    // logged as a warning naming the key and `what` it stands for, once until the key is written
    // again (the save itself is left as it is):
    //   Saved "levelnum" holds -5, which no level number can be: 1 is used
    int GetIntIn(std::string_view key, int lo, int hi, int defaultValue, std::string_view what) const;
    float GetFloatIn(std::string_view key, float lo, float hi, float defaultValue,
                     std::string_view what) const;
    // The same for a value whose absence has a meaning of its own: nothing when absent or
    // meaningless, and the warning ends with `instead`.
    //   Saved "lastClaim" holds -7, which no day number can be: it counts as never claimed
    std::optional<int> FindIntIn(std::string_view key, int lo, int hi, std::string_view what,
                                 std::string_view instead) const;
    // For a saved name that names nothing the game has, read and replaced by `used`: the same
    // warning, once until the key is written again.
    //   Saved "currentGun" holds "bazooka", which names no weapon: "pistol" is used
    void WarnUnknownName(std::string_view key, std::string_view what, std::string_view used) const;
    // Writing replaces the key's value whatever its kind. Rewriting an existing key with an int
    // or a float allocates nothing.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Frame boundary at the engine's real time since start: the changes made since the last call
    // form one whole frame. Hands closed frames over at most about ten times a second.
    void EndFrame(double realTimeSeconds);
    // Closes the frame in progress and hands everything over now (pause, level end, shutdown).
    // With `wait`, returns once the writer has tried to commit it (see CommittedCount).
    void Flush(bool wait = false);
    // Hands the frame in progress over when it ends, without waiting out the interval: changes
    // that a kill a moment later must not lose (a level's outcome) go to disk with the rest of
    // their frame, in one transaction, at once.
    void RequestHandOver();
    // Has the writer fold the durable file's log of commits into the file once the frame in
    // progress is handed over and committed (a level boundary), so that the log stays short however
    // long a run. The frame goes whole when it ends, as with RequestHandOver, or at the next Flush.
    void Checkpoint();

    // Hand-overs made so far, and how many of them are known committed. A hand-over's changes are
    // in the file once CommittedCount() reaches its number. CommittedCount may be read from any
    // thread. Both stay 0 for a memory-only store.
    std::uint64_t HandOverCount() const;
    std::uint64_t CommittedCount() const;

    // The store installed in the current engine. Throws ServiceMissingError when none is: a
    // progress silently kept in a stand-in store would be lost at exit.
    static PreferenceStore& Current();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Platform
