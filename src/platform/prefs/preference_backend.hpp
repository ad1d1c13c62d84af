#pragma once
// Durable storage behind a PreferenceStore. The store keeps every value in memory and hands the
// backend batches of changes from its writer thread; the backend only has to apply them atomically.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

enum class PreferenceKind : std::uint8_t { None, Int, Float, String };

// One saved value, or (kind None) the removal of a key.
struct PreferenceChange {
    std::string key;
    PreferenceKind kind = PreferenceKind::None;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

// The changes of one or more hand-overs, coalesced: at most one change per key. With `clearAll`,
// every saved key is removed before the changes apply.
struct PreferenceBatch {
    bool clearAll = false;
    std::span<const PreferenceChange> changes;
};

class PreferenceBackend {
  public:
    virtual ~PreferenceBackend() = default;

    // Every saved value (no kind None). Called once, on the thread that builds the store.
    // Throws StorageError.
    virtual std::vector<PreferenceChange> Load() = 0;

    // Applies the batch as one transaction: all of it or nothing. Called on the store's writer
    // thread only. Throws (StorageError or any std::exception) with nothing applied.
    virtual void Commit(const PreferenceBatch& batch) = 0;

    // Folds what was committed into the file proper, so that a log of commits does not grow.
    // Called on the writer thread only, after a commit. May throw; what is committed stays so.
    virtual void Checkpoint() {}
};

}  // namespace Platform
