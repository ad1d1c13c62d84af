#include "platform/prefs/preferences.hpp"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/text_escape.hpp"
#include "platform/prefs/preference_backend.hpp"
#include "platform/prefs/sqlite_backend.hpp"

namespace Platform {
namespace {

// Hand-overs per second of real time are capped so that a value rewritten every frame (a counting
// balance) costs one row write per tenth of a second, not one per frame.
constexpr double kHandOverInterval = 0.1;

// Together with std::equal_to<>, the transparent tag lets find() take a string_view without
// building a std::string for each lookup.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

struct Entry {
    PreferenceKind kind = PreferenceKind::None;  // None: deleted, and the deletion not yet handed over
    bool dirty = false;                          // changed since the last hand-over
    mutable bool warned = false;                 // its value was reported as meaningless
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

using ValueMap = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

// One hand-over. Batches are recycled between the main thread and the writer, and so are the
// strings inside their changes, so a steady stream of the same keys allocates nothing.
struct Batch {
    std::uint64_t seq = 0;
    bool clearAll = false;
    bool checkpoint = false;                // fold the log into the file once committed
    std::vector<PreferenceChange> changes;  // the first `count` are live
    std::size_t count = 0;

    void Reset() {
        clearAll = false;
        checkpoint = false;
        count = 0;
    }
    PreferenceChange& Append() {
        if (count == changes.size()) changes.emplace_back();
        return changes[count++];
    }
    bool Empty() const { return !clearAll && count == 0; }  // nothing to commit
};

std::string FloatText(float value) {
    if (std::isnan(value)) return "nan";
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// A saved text as a warning shows it: quoted, control bytes escaped, a long one cut short.
std::string QuotedText(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string shown = "\"";
    for (const char c : text.substr(0, kShown)) {
        const auto byte = static_cast<unsigned char>(c);
        if (Platform::IsControlByte(byte) || c == '"' || c == '\\') {
            Platform::AppendHexEscape(shown, byte);
        } else {
            shown += c;
        }
    }
    shown += "\"";
    if (text.size() > kShown) shown += " (" + std::to_string(text.size()) + " bytes)";
    return shown;
}

// What a saved value holds, as a warning about it shows it; `kind` is the kind the reader wanted.
std::string HeldText(const Entry& entry, PreferenceKind kind) {
    const bool same = entry.kind == kind;
    switch (entry.kind) {
        case PreferenceKind::Int:
            return (same ? "" : "the integer ") + std::to_string(entry.intValue);
        case PreferenceKind::Float:
            return (same ? "" : "the float ") + FloatText(entry.floatValue);
        case PreferenceKind::String:
            return (same ? "" : "the text ") + QuotedText(entry.stringValue);
        case PreferenceKind::None:
            break;
    }
    return "nothing";
}

// Logs what `what()` says the value under `key` holds, once until it is written again: a value read
// every frame builds its message only the first time.
template <class What>
void WarnOnce(std::string_view key, const Entry& entry, What what) {
    if (entry.warned) return;
    entry.warned = true;
    Log::Warning("Saved " + QuotedText(key) + " holds " + what());
}

void CopyValue(const PreferenceChange& from, PreferenceChange& to) {
    to.key.assign(from.key);
    to.kind = from.kind;
    to.intValue = from.intValue;
    to.floatValue = from.floatValue;
    to.stringValue.assign(from.stringValue);
}

}  // namespace

struct PreferenceStore::Impl {
    // ---- main thread -------------------------------------------------------------------------
    ValueMap values;
    std::unique_ptr<PreferenceBackend> backend;
    std::vector<ValueMap::value_type*> dirty;  // node pointers survive rehashing
    bool clearAll = false;
    bool handOverRequested = false;    // the frame in progress goes when it ends
    bool checkpointRequested = false;  // and the log is folded into the file once it is committed
    // Number of the newest hand-over. The first gets 1, so 0 in `attempted` or `committed` means
    // none yet.
    std::uint64_t handOvers = 0;
    double lastHandOver = -std::numeric_limits<double>::infinity();

    // ---- shared with the writer, under `mutex` -----------------------------------------------
    std::mutex mutex;
    std::condition_variable wake;  // work for the writer
    std::condition_variable done;  // a hand-over was attempted
    std::vector<std::unique_ptr<Batch>> queue;
    std::vector<std::unique_ptr<Batch>> spare;
    std::vector<LogEntry> messages;  // logged by the main thread; sinks are not thread-safe
    std::uint64_t attempted = 0;
    bool stop = false;
    std::atomic<bool> hasMessages{false};
    std::atomic<bool> unsaved{false};  // the writer holds changes that failed to commit
    std::atomic<std::uint64_t> committed{0};

    std::thread writer;

    // clearAll counts by itself, because DeleteAll leaves the dirty list empty.
    bool Pending() const { return clearAll || !dirty.empty(); }

    Entry& Write(std::string_view key) {
        auto it = values.find(key);
        if (it == values.end()) it = values.emplace(std::string(key), Entry{}).first;
        Entry& entry = it->second;
        entry.warned = false;
        if (backend && !entry.dirty) {
            entry.dirty = true;
            dirty.push_back(&*it);
        }
        return entry;
    }

    // A deleted entry has kind None, which no getter asks for, so it reads as absent even before
    // its removal is handed over.
    const Entry* Read(std::string_view key, PreferenceKind kind) const {
        auto it = values.find(key);
        return it != values.end() && it->second.kind == kind ? &it->second : nullptr;
    }

    void HandOver(bool checkpoint = false) {
        std::unique_ptr<Batch> batch;
        {
            std::lock_guard lock(mutex);
            if (!spare.empty()) {
                batch = std::move(spare.back());
                spare.pop_back();
            }
        }
        if (!batch) batch = std::make_unique<Batch>();
        batch->Reset();
        batch->clearAll = clearAll;
        batch->checkpoint = checkpoint;
        for (ValueMap::value_type* node : dirty) {
            Entry& entry = node->second;
            PreferenceChange& change = batch->Append();
            change.key.assign(node->first);
            change.kind = entry.kind;
            change.intValue = entry.intValue;
            change.floatValue = entry.floatValue;
            if (entry.kind == PreferenceKind::String)
                change.stringValue.assign(entry.stringValue);
            else
                change.stringValue.clear();
            entry.dirty = false;
            if (entry.kind == PreferenceKind::None) values.erase(values.find(node->first));
        }
        dirty.clear();
        clearAll = false;
        batch->seq = ++handOvers;
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(batch));
        }
        wake.notify_one();
    }

    // The flag spares the frames without messages a lock. Clearing it under the mutex that Report
    // needs means no message can slip in between the swap and the clear and go unnoticed. The
    // lines are written after the lock is released.
    void LogMessages() {
        if (!hasMessages.load(std::memory_order_acquire)) return;
        std::vector<LogEntry> lines;
        {
            std::lock_guard lock(mutex);
            lines.swap(messages);
            hasMessages.store(false, std::memory_order_relaxed);
        }
        for (const LogEntry& line : lines) Log::Write(line.level, line.message);
    }

    // Under `mutex`.
    void Report(LogLevel level, std::string message) {
        messages.push_back({level, std::move(message)});
        hasMessages.store(true, std::memory_order_release);
    }

    // Folds the hand-overs waiting for the writer (and any that failed) into the first, keeping
    // the last change per key. A transaction then costs one row per changed key however far the
    // writer fell behind, and a long outage holds one change per key, not a growing list.
    void Merge(std::vector<std::unique_ptr<Batch>>& work,
               std::unordered_map<std::string, std::size_t>& index) {
        if (work.size() < 2) return;
        Batch& merged = *work.front();
        index.clear();
        for (std::size_t i = 0; i < merged.count; ++i) index.emplace(merged.changes[i].key, i);
        for (std::size_t b = 1; b < work.size(); ++b) {
            const Batch& batch = *work[b];
            merged.checkpoint = merged.checkpoint || batch.checkpoint;
            if (batch.clearAll) {
                merged.clearAll = true;
                merged.count = 0;
                index.clear();
            }
            for (std::size_t i = 0; i < batch.count; ++i) {
                const PreferenceChange& change = batch.changes[i];
                auto [it, fresh] = index.try_emplace(change.key, merged.count);
                CopyValue(change, fresh ? merged.Append() : merged.changes[it->second]);
            }
        }
        merged.seq = work.back()->seq;
        {
            std::lock_guard lock(mutex);
            for (std::size_t b = 1; b < work.size(); ++b) spare.push_back(std::move(work[b]));
        }
        work.resize(1);
    }

    void WriterLoop() {
        std::vector<std::unique_ptr<Batch>> work;  // what failed before, then the new hand-overs
        std::unordered_map<std::string, std::size_t> index;
        std::string lastFailure;
        int failures = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stop || !queue.empty(); });
                if (queue.empty()) break;
                for (auto& batch : queue) work.push_back(std::move(batch));
                queue.clear();
            }
            Merge(work, index);
            const Batch& batch = *work.front();
            const std::uint64_t seq = batch.seq;
            std::string failure;
            if (!batch.Empty()) {
                try {
                    backend->Commit({batch.clearAll, {batch.changes.data(), batch.count}});
                } catch (const std::exception& e) {
                    failure = e.what();
                    if (failure.empty()) failure = "unknown error";
                } catch (...) {
                    failure = "unknown error";
                }
            }
            const bool ok = failure.empty();
            if (ok && batch.checkpoint) {
                // The commit is safe either way: a fold that fails is tried at the next boundary,
                // and SQLite's own automatic checkpoint bounds the log meanwhile.
                try {
                    backend->Checkpoint();
                } catch (...) {
                }
            }
            {
                std::lock_guard lock(mutex);
                attempted = seq;
                if (ok) {
                    committed.store(seq, std::memory_order_release);
                    spare.push_back(std::move(work.front()));
                    work.clear();
                    if (failures > 0)
                        Report(LogLevel::Info, "Preference changes saved after " + std::to_string(failures) +
                                                   " failed attempt" + (failures == 1 ? "" : "s"));
                    failures = 0;
                    lastFailure.clear();
                    unsaved.store(false);
                } else {
                    ++failures;
                    // A lasting fault (a full disk) fails every hand-over: say so once per reason.
                    if (failure != lastFailure)
                        Report(LogLevel::Error, "Preference changes not saved, kept for retry: " + failure);
                    lastFailure = failure;
                    unsaved.store(true);
                }
            }
            done.notify_all();
        }
        if (!work.empty()) {
            std::lock_guard lock(mutex);
            Report(LogLevel::Error, "Preference changes lost at close: " + lastFailure);
        }
    }
};

PreferenceStore::PreferenceStore() : impl_(std::make_unique<Impl>()) {}

PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceBackend> backend)
    : impl_(std::make_unique<Impl>()) {
    if (!backend) return;
    // Loaded entries are not marked dirty, so opening a store writes nothing back. If Load throws,
    // no thread exists yet that would need joining.
    for (PreferenceChange& saved : backend->Load()) {
        Entry entry;
        entry.kind = saved.kind;
        entry.intValue = saved.intValue;
        entry.floatValue = saved.floatValue;
        entry.stringValue = std::move(saved.stringValue);
        impl_->values.insert_or_assign(std::move(saved.key), std::move(entry));
    }
    impl_->backend = std::move(backend);
    // Captures the Impl pointer, not the store; it stays valid because the destructor joins the
    // thread before impl_ is released.
    impl_->writer = std::thread([impl = impl_.get()] { impl->WriterLoop(); });
}

PreferenceStore::~PreferenceStore() {
    if (!impl_->backend) return;
    // Queues the last changes, and any retry, before `stop` is set, so the writer makes one more
    // attempt at them before it leaves.
    Flush(false);
    {
        std::lock_guard lock(impl_->mutex);
        // Set under the mutex, so it cannot fall between the writer's check of its condition and
        // its going to sleep, where the wake-up would be lost.
        impl_->stop = true;
    }
    impl_->wake.notify_one();
    impl_->writer.join();
    impl_->LogMessages();
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenFile(const std::string& path) {
    return std::make_unique<PreferenceStore>(std::make_unique<SqlitePreferenceBackend>(path));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    auto it = impl_->values.find(key);
    return it != impl_->values.end() && it->second.kind != PreferenceKind::None;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const Entry* entry = impl_->Read(key, PreferenceKind::Int);
    return entry ? entry->intValue : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const Entry* entry = impl_->Read(key, PreferenceKind::Float);
    return entry ? entry->floatValue : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Entry* entry = impl_->Read(key, PreferenceKind::String);
    return entry ? entry->stringValue : std::string(defaultValue);
}

namespace {

// The entry under `key` when it holds something.
template <class Map>
const Entry* Present(const Map& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() || it->second.kind == PreferenceKind::None ? nullptr : &it->second;
}

bool IntIn(const Entry& entry, int lo, int hi) {
    return entry.kind == PreferenceKind::Int && entry.intValue >= lo && entry.intValue <= hi;
}

}  // namespace

std::optional<int> PreferenceStore::FindIntIn(std::string_view key, int lo, int hi, std::string_view what,
                                              std::string_view instead) const {
    const Entry* entry = Present(impl_->values, key);
    if (!entry) return std::nullopt;
    if (IntIn(*entry, lo, hi)) return entry->intValue;
    WarnOnce(key, *entry, [&] {
        return HeldText(*entry, PreferenceKind::Int) + ", which no " + std::string(what) +
               " can be: " + std::string(instead);
    });
    return std::nullopt;
}

int PreferenceStore::GetIntIn(std::string_view key, int lo, int hi, int defaultValue,
                              std::string_view what) const {
    const Entry* entry = Present(impl_->values, key);
    if (!entry) return defaultValue;
    if (IntIn(*entry, lo, hi)) return entry->intValue;
    WarnOnce(key, *entry, [&] {
        return HeldText(*entry, PreferenceKind::Int) + ", which no " + std::string(what) +
               " can be: " + std::to_string(defaultValue) + " is used";
    });
    return defaultValue;
}

float PreferenceStore::GetFloatIn(std::string_view key, float lo, float hi, float defaultValue,
                                  std::string_view what) const {
    const Entry* entry = Present(impl_->values, key);
    if (!entry) return defaultValue;
    if (entry->kind == PreferenceKind::Float && entry->floatValue >= lo && entry->floatValue <= hi)
        return entry->floatValue;
    WarnOnce(key, *entry, [&] {
        return HeldText(*entry, PreferenceKind::Float) + ", which no " + std::string(what) +
               " can be: " + FloatText(defaultValue) + " is used";
    });
    return defaultValue;
}

void PreferenceStore::WarnUnknownName(std::string_view key, std::string_view what,
                                      std::string_view used) const {
    const Entry* entry = Present(impl_->values, key);
    if (!entry) return;
    WarnOnce(key, *entry, [&] {
        return HeldText(*entry, PreferenceKind::String) + ", which names no " + std::string(what) + ": " +
               QuotedText(used) + " is used";
    });
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Entry& entry = impl_->Write(key);
    entry.kind = PreferenceKind::Int;
    entry.intValue = value;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Entry& entry = impl_->Write(key);
    entry.kind = PreferenceKind::Float;
    entry.floatValue = value;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Entry& entry = impl_->Write(key);
    entry.kind = PreferenceKind::String;
    entry.stringValue.assign(value);
}

// With a backend the entry stays as a None marker until the next hand-over, because the row may
// exist in storage. Setting the key again before then simply turns the marker back into a value.
void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end() || it->second.kind == PreferenceKind::None) return;
    if (!impl_->backend) {
        impl_->values.erase(it);
        return;
    }
    Entry& entry = impl_->Write(key);
    entry.kind = PreferenceKind::None;
    entry.stringValue.clear();
}

void PreferenceStore::DeleteAll() {
    impl_->values.clear();
    // These pointers lead to the nodes just destroyed. Values set afterwards are listed anew and
    // apply after the clear in the same batch.
    impl_->dirty.clear();
    impl_->clearAll = impl_->backend != nullptr;
}

void PreferenceStore::EndFrame(double realTimeSeconds) {
    Impl& impl = *impl_;
    if (!impl.backend) return;
    impl.LogMessages();
    const bool requested = std::exchange(impl.handOverRequested, false);
    const bool checkpoint = std::exchange(impl.checkpointRequested, false);
    if (!impl.Pending() && !checkpoint) return;
    // Real time that runs backwards (a restarted clock) hands over at once rather than never.
    // The slack keeps six frames of a 60 Hz clock at one interval despite rounding.
    if (!requested && realTimeSeconds >= impl.lastHandOver &&
        realTimeSeconds - impl.lastHandOver < kHandOverInterval - 1e-6)
        return;
    impl.lastHandOver = realTimeSeconds;
    impl.HandOver(checkpoint);
}

void PreferenceStore::Flush(bool wait) {
    Impl& impl = *impl_;
    if (!impl.backend) return;
    // With nothing new, a hand-over still prompts the writer to retry what failed before.
    const bool checkpoint = std::exchange(impl.checkpointRequested, false);
    if (impl.Pending() || impl.unsaved.load() || checkpoint) impl.HandOver(checkpoint);
    if (wait) {
        const std::uint64_t target = impl.handOvers;
        std::unique_lock lock(impl.mutex);
        impl.done.wait(lock, [&] { return impl.attempted >= target; });
    }
    impl.LogMessages();
}

void PreferenceStore::RequestHandOver() {
    if (impl_->backend) impl_->handOverRequested = true;
}

void PreferenceStore::Checkpoint() {
    if (!impl_->backend) return;
    impl_->handOverRequested = true;
    impl_->checkpointRequested = true;
}

// Reads a plain field that HandOver changes, so unlike CommittedCount it belongs to the main
// thread.
std::uint64_t PreferenceStore::HandOverCount() const {
    return impl_->handOvers;
}

std::uint64_t PreferenceStore::CommittedCount() const {
    return impl_->committed.load(std::memory_order_acquire);
}

PreferenceStore& PreferenceStore::Current() {
    return CurrentService(&EngineServices::prefs, "PreferenceStore");
}

}  // namespace Platform
