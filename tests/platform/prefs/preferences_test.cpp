/*
 * Tests the preference store from its in-memory values to what its backend commits. Setters and
 * deletes change the values at once; EndFrame or Flush then hands the collected changes over, and
 * the backend receives them as a batch, possibly later and together with other hand-overs. A
 * scripted backend records each successful commit in a state object shared with the test, and can
 * be told to fail a number of times first. Because commits run apart from the test's own thread, a
 * test calls Flush(true) or polls the commit count before it reads what was saved.
 */
#include "platform/prefs/preferences.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/prefs/preference_backend.hpp"
#include "platform/prefs/storage_error.hpp"

using Platform::LogLevel;
using Platform::PreferenceBackend;
using Platform::PreferenceBatch;
using Platform::PreferenceChange;
using Platform::PreferenceKind;
using Platform::PreferenceStore;
using ::testing::HasSubstr;

namespace {

// What a scripted backend saw and holds. Shared with the test because the store owns the backend.
struct BackendState {
    // Held by Commit and by the copying readers in Scripted. The tests set `initial` and
    // `failuresLeft` without it, so those must be in place before a store loads them or has
    // changes to commit.
    std::mutex mutex;
    std::vector<PreferenceChange> initial;      // what Load returns
    int failuresLeft = 0;                       // commits that throw before they start succeeding
    std::vector<std::vector<std::string>> log;  // per successful commit: its batches, described
    std::map<std::string, std::string> saved;   // key -> described value, as committed

    // The prefix keeps kinds apart in comparisons: the integer 5 becomes "i:5" and the text "5"
    // becomes "s:5". Floats go through std::to_string, so they show six decimals. A change of kind
    // None, which Commit treats as a removal, ends in the default branch.
    static std::string Describe(const PreferenceChange& c) {
        switch (c.kind) {
            case PreferenceKind::Int:
                return "i:" + std::to_string(c.intValue);
            case PreferenceKind::Float:
                return "f:" + std::to_string(c.floatValue);
            case PreferenceKind::String:
                return "s:" + c.stringValue;
            default:
                return "deleted";
        }
    }
};

class ScriptedBackend final : public PreferenceBackend {
  public:
    explicit ScriptedBackend(std::shared_ptr<BackendState> state) : state_(std::move(state)) {}

    std::vector<PreferenceChange> Load() override { return state_->initial; }

    // Fails before it touches `saved` or `log`, so a failed attempt leaves no trace, as a
    // rolled-back transaction would. With failuresLeft at 2, the first two calls throw and the
    // third is recorded.
    void Commit(const PreferenceBatch& batch) override {
        std::lock_guard lock(state_->mutex);
        if (state_->failuresLeft > 0) {
            --state_->failuresLeft;
            throw Platform::StorageError("disk full");
        }
        std::vector<std::string> described;
        std::string text = batch.clearAll ? "clear;" : "";
        // The clear comes before the batch's own changes. In the other order, a batch of "clear,
        // then b=2" would lose b as well.
        if (batch.clearAll) state_->saved.clear();
        // Sorting by key makes the logged text independent of the order of the changes in the
        // batch. The map also exposes a key that occurs twice, since emplace then reports that
        // nothing was inserted.
        std::map<std::string, std::string> sorted;
        for (const PreferenceChange& c : batch.changes) {
            EXPECT_TRUE(sorted.emplace(c.key, BackendState::Describe(c)).second) << "key twice: " << c.key;
            if (c.kind == PreferenceKind::None)
                state_->saved.erase(c.key);
            else
                state_->saved[c.key] = BackendState::Describe(c);
        }
        for (const auto& [key, value] : sorted) text += key + "=" + value + ";";
        // Each successful commit adds one entry holding one text, so the length of Batches()
        // equals the number of successful transactions.
        described.push_back(text);
        state_->log.push_back(described);
    }

  private:
    std::shared_ptr<BackendState> state_;
};

// Bundles a store with the state its backend writes to. The state is shared, so it can still be
// inspected after the store is reset or reopened.
struct Scripted {
    std::shared_ptr<BackendState> state = std::make_shared<BackendState>();
    std::unique_ptr<PreferenceStore> store;

    Scripted() { Open(); }
    // On a second call the new store is built before the assignment destroys the old one, and both
    // backends use the same state.
    void Open() { store = std::make_unique<PreferenceStore>(std::make_unique<ScriptedBackend>(state)); }
    // Returns a copy made under the lock, so the caller can compare it while further commits go
    // on.
    std::vector<std::vector<std::string>> Log() {
        std::lock_guard lock(state->mutex);
        return state->log;
    }
    // Every committed batch in order, whichever transaction carried it.
    std::vector<std::string> Batches() {
        std::vector<std::string> all;
        for (const auto& commit : Log()) all.insert(all.end(), commit.begin(), commit.end());
        return all;
    }
    std::map<std::string, std::string> Saved() {
        std::lock_guard lock(state->mutex);
        return state->saved;
    }
};

// The in-memory behaviour must not depend on whether a backend tracks the changes.
class StoreKinds : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (GetParam())
            scripted_ = std::make_unique<Scripted>();
        else
            memory_ = std::make_unique<PreferenceStore>();
    }
    // SetUp fills exactly one of the two pointers, so a null `memory_` means the scripted store is
    // there.
    PreferenceStore& Store() { return memory_ ? *memory_ : *scripted_->store; }

    std::unique_ptr<PreferenceStore> memory_;
    std::unique_ptr<Scripted> scripted_;
};

// The generated suffix shows which variant failed, as in
// Prefs/StoreKinds.DeleteKeyAndDeleteAll/WithBackend.
INSTANTIATE_TEST_SUITE_P(Prefs, StoreKinds, ::testing::Values(false, true),
                         [](const auto& row) { return row.param ? "WithBackend" : "MemoryOnly"; });

TEST_P(StoreKinds, ReadsGiveTheStoredKindOrTheDefault) {
    PreferenceStore& s = Store();
    s.SetInt("coins", 120);
    s.SetFloat("volume", 0.25f);
    s.SetString("name", "Rex");

    // One row per key with the expected answer of every getter. Values are not converted between
    // kinds: "coins" holds the integer 120, so reading it as a float gives the default -1.5,
    // although HasKey is true.
    struct Read {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
        bool has;
    };
    // Defaults: -1, -1.5f, "none".
    const Read cases[] = {
        {"coins", 120, -1.5f, "none", true}, {"volume", -1, 0.25f, "none", true},
        {"name", -1, -1.5f, "Rex", true},    {"absent", -1, -1.5f, "none", false},
        {"Coins", -1, -1.5f, "none", false},  // keys are case-sensitive
        {"", -1, -1.5f, "none", false},
    };
    for (const Read& r : cases) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(s.GetInt(r.key, -1), r.asInt);
        EXPECT_EQ(s.GetFloat(r.key, -1.5f), r.asFloat);
        EXPECT_EQ(s.GetString(r.key, "none"), r.asString);
        EXPECT_EQ(s.HasKey(r.key), r.has);
    }
    EXPECT_EQ(s.GetInt("absent"), 0);
    EXPECT_EQ(s.GetString("absent"), "");
}

TEST_P(StoreKinds, WritingAnotherKindReplacesTheValue) {
    PreferenceStore& s = Store();
    s.SetInt("k", 5);
    s.SetString("k", "five");
    // A key holds a single value of a single kind, so the earlier integer is gone rather than
    // hidden behind the string.
    EXPECT_EQ(s.GetInt("k", -1), -1);
    EXPECT_EQ(s.GetString("k"), "five");
    s.SetFloat("k", 5.5f);
    EXPECT_EQ(s.GetString("k", "gone"), "gone");
    EXPECT_EQ(s.GetFloat("k"), 5.5f);
}

TEST_P(StoreKinds, DeleteKeyAndDeleteAll) {
    PreferenceStore& s = Store();
    s.SetInt("a", 1);
    s.SetString("b", "two");
    s.SetInt("c", 3);
    // Closing the frame puts the following delete in a later frame than the write it undoes, so a
    // store that tracks changes meets both cases.
    s.EndFrame(0.0);

    s.DeleteKey("a");
    s.DeleteKey("never");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("a", 9), 9);
    EXPECT_TRUE(s.HasKey("b"));
    s.SetInt("a", 4);  // a deleted key comes back
    EXPECT_EQ(s.GetInt("a"), 4);
    s.EndFrame(1.0);
    s.DeleteKey("a");
    s.EndFrame(2.0);
    EXPECT_FALSE(s.HasKey("a"));

    s.DeleteAll();
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(s.HasKey(key)) << key;
    s.SetInt("c", 7);
    EXPECT_EQ(s.GetInt("c"), 7);
    EXPECT_FALSE(s.HasKey("b"));
}

TEST(PreferenceStore, LoadsWhatTheBackendHolds) {
    Scripted scripted;
    PreferenceChange level{"levelindex", PreferenceKind::Int, 5, 0.0f, ""};
    PreferenceChange name{"name", PreferenceKind::String, 0, 0.0f, "Rex"};
    scripted.state->initial = {level, name};
    // The constructor has already opened a store on an empty `initial`; only a store opened after
    // the assignment can load these two entries.
    scripted.Open();
    EXPECT_EQ(scripted.store->GetInt("levelindex"), 5);
    EXPECT_EQ(scripted.store->GetString("name"), "Rex");
    EXPECT_FALSE(scripted.store->HasKey("levelnum"));
}

TEST(PreferenceStore, HandsOverClosedFramesAtMostTenTimesASecond) {
    Scripted scripted;
    PreferenceStore& s = *scripted.store;
    s.EndFrame(0.0);
    EXPECT_EQ(s.HandOverCount(), 0u) << "nothing changed, nothing to hand over";

    s.SetInt("coins", 1);
    EXPECT_EQ(s.HandOverCount(), 0u) << "a frame in progress stays on the main thread";
    s.EndFrame(0.5);
    EXPECT_EQ(s.HandOverCount(), 1u) << "the first change after a quiet spell goes at once";
    // Waiting here gets the first batch committed by itself; otherwise it could share a
    // transaction with the next one, and Batches() below would not list two entries.
    s.Flush(true);  // nothing new: waits for the writer only

    // The frames end from about 0.517 to 0.6, and only the sixth is a tenth of a second after the
    // hand-over at 0.5. The values 2 to 6 are overwritten while they wait, so the second batch
    // holds just coins=7.
    for (int frame = 1; frame <= 6; ++frame) {  // 60 frames a second
        s.SetInt("coins", 1 + frame);
        s.EndFrame(0.5 + frame / 60.0);
    }
    EXPECT_EQ(s.HandOverCount(), 2u) << "one more, at 0.6 s";
    s.Flush(true);
    EXPECT_EQ(s.CommittedCount(), 2u);
    EXPECT_EQ(scripted.Batches(), (std::vector<std::string>{"coins=i:1;", "coins=i:7;"}));

    // A clock that restarts still hands over.
    s.SetInt("coins", 8);
    // The time falls from 0.6 back to 0, which makes the elapsed time negative. If that counted as
    // "too early", saving would stall until the new clock had caught up with the old one.
    s.EndFrame(0.0);
    EXPECT_EQ(s.HandOverCount(), 3u);
}

TEST(PreferenceStore, FlushHandsOverTheFrameInProgressAtOnce) {
    Scripted scripted;
    PreferenceStore& s = *scripted.store;
    s.SetInt("a", 1);
    s.EndFrame(10.0);
    s.SetInt("coins", 90);
    s.SetInt("gun_isBuyed", 1);
    // "coins" and "gun_isBuyed" belong to a frame that no EndFrame has closed, so their hand-over
    // can only come from this call.
    s.Flush(true);
    EXPECT_EQ(s.HandOverCount(), 2u);
    EXPECT_EQ(s.CommittedCount(), 2u);
    EXPECT_EQ(scripted.Saved(),
              (std::map<std::string, std::string>{{"a", "i:1"}, {"coins", "i:90"}, {"gun_isBuyed", "i:1"}}));
    s.Flush(true);
    EXPECT_EQ(s.HandOverCount(), 2u) << "nothing new, nothing handed over";
}

// A requested hand-over goes when its frame ends, inside the interval, with the whole frame and
// nothing of the next; the request is used up by it.
TEST(PreferenceStore, ARequestedHandOverGoesWithItsWholeFrameAtItsEnd) {
    Scripted scripted;
    PreferenceStore& s = *scripted.store;
    // Polls the counters instead of calling Flush(true), because a flush would itself hand over
    // pending changes and spoil the counts under test.
    auto written = [&s] {
        while (s.CommittedCount() < s.HandOverCount()) std::this_thread::yield();
    };
    s.SetInt("coins", 1);
    s.EndFrame(10.0);
    ASSERT_EQ(s.HandOverCount(), 1u);
    written();

    s.SetInt("coins", 500);
    s.RequestHandOver();
    s.SetInt("levelindex", 4);  // later in the same frame
    EXPECT_EQ(s.HandOverCount(), 1u) << "not before the frame ends";
    s.EndFrame(10.0 + 1.0 / 60.0);
    EXPECT_EQ(s.HandOverCount(), 2u) << "at once, within the tenth of a second";
    written();
    // This frame ends a sixtieth of a second after the previous hand-over and carries no request,
    // so the change waits until the Flush below makes the third hand-over.
    s.SetInt("coins", 400);
    s.EndFrame(10.0 + 2.0 / 60.0);
    EXPECT_EQ(s.HandOverCount(), 2u) << "the request was used up";
    s.Flush(true);
    EXPECT_EQ(scripted.Batches(),
              (std::vector<std::string>{"coins=i:1;", "coins=i:500;levelindex=i:4;", "coins=i:400;"}));

    // A request in a frame that changed nothing is not kept for a later frame.
    s.RequestHandOver();
    s.EndFrame(20.0);
    s.SetInt("coins", 300);
    s.EndFrame(20.0 + 1.0 / 60.0);
    EXPECT_EQ(s.HandOverCount(), 4u) << "the first change after a quiet spell goes at once";
    // The fourth hand-over was at about 20.017 and this frame ends at about 20.033, well inside
    // the interval, so only its own request can send it.
    s.SetInt("coins", 200);
    s.RequestHandOver();
    s.EndFrame(20.0 + 2.0 / 60.0);
    EXPECT_EQ(s.HandOverCount(), 5u);

    PreferenceStore memory;
    memory.SetInt("coins", 1);
    memory.RequestHandOver();
    memory.EndFrame(0.0);
    EXPECT_EQ(memory.HandOverCount(), 0u) << "a memory store has nothing to hand over";
}

TEST(PreferenceStore, HandOverKeepsOnlyTheLastChangePerKey) {
    using Ops = std::function<void(PreferenceStore&)>;
    struct Case {
        const char* name;
        Ops ops;
        std::string batch;
    };
    // Each expected batch is what remains after the operations of one hand-over have been folded
    // together, in the text form that Commit logs.
    const Case cases[] = {
        {"rewrites",
         [](PreferenceStore& s) {
             for (int i = 1; i <= 3; ++i) s.SetInt("a", i);
         },
         "a=i:3;"},
        {"kind change",
         [](PreferenceStore& s) {
             s.SetInt("a", 1);
             s.SetString("a", "x");
         },
         "a=s:x;"},
        {"set then delete",
         [](PreferenceStore& s) {
             s.SetInt("a", 1);
             // The deletion itself must stay in the batch: dropping both operations would leave an
             // older saved value of "a" in place, had there been one.
             s.DeleteKey("a");
         },
         "a=deleted;"},
        {"delete-all drops what came before",
         [](PreferenceStore& s) {
             s.SetInt("a", 1);
             s.DeleteAll();
             s.SetInt("b", 2);
         },
         "clear;b=i:2;"},
        {"delete-all last",
         [](PreferenceStore& s) {
             s.SetInt("a", 1);
             s.DeleteAll();
         },
         "clear;"},
        {"delete of an absent key",
         [](PreferenceStore& s) {
             // Deleting a key the store does not hold changes nothing, so no "deleted" entry
             // appears for it in the batch.
             s.DeleteKey("nothing");
             s.SetInt("a", 1);
         },
         "a=i:1;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scripted scripted;
        PreferenceStore& s = *scripted.store;
        // Committed first and separately, so each case starts from a store with saved content and
        // its own batch is the second entry.
        s.SetInt("old", 0);
        s.Flush(true);
        c.ops(s);
        s.Flush(true);
        EXPECT_EQ(scripted.Batches(), (std::vector<std::string>{"old=i:0;", c.batch}));
    }
}

TEST(PreferenceStore, FailedCommitIsLoggedOnceAndRetriedWithTheNextHandOver) {
    Platform::MemorySink sink;
    Platform::ScopedLogSink capture(sink);
    Scripted scripted;
    PreferenceStore& s = *scripted.store;
    // Each of the first two flushes below uses up one failure, so the attempt after the third
    // change is the first that can succeed.
    scripted.state->failuresLeft = 2;

    s.SetInt("coins", 90);
    s.SetInt("gun_isBuyed", 1);
    s.Flush(true);
    EXPECT_EQ(s.CommittedCount(), 0u);
    EXPECT_TRUE(sink.Contains(LogLevel::Error, "Preference changes not saved, kept for retry: disk full"));

    s.SetInt("coins", 80);
    s.Flush(true);
    EXPECT_EQ(s.CommittedCount(), 0u);
    EXPECT_EQ(sink.Count(LogLevel::Error), 1) << "the same fault is reported once";

    s.SetInt("level", 3);
    s.EndFrame(100.0);
    s.Flush(true);
    // CommittedCount counts hand-overs, not transactions: the single successful commit covers all
    // of them. In its batch coins=80 has replaced 90, while gun_isBuyed survives from the first
    // failed attempt.
    EXPECT_EQ(s.CommittedCount(), s.HandOverCount());
    EXPECT_TRUE(sink.Contains(LogLevel::Info, "Preference changes saved after 2 failed attempts"));
    EXPECT_EQ(scripted.Batches(), std::vector<std::string>{"coins=i:80;gun_isBuyed=i:1;level=i:3;"})
        << "the three hand-overs in one transaction, the last change per key";
    EXPECT_EQ(s.GetInt("coins"), 80);
}

TEST(PreferenceStore, FlushRetriesEvenWithoutNewChanges) {
    Scripted scripted;
    PreferenceStore& s = *scripted.store;
    scripted.state->failuresLeft = 1;
    s.SetInt("coins", 5);
    s.Flush(true);
    EXPECT_EQ(s.CommittedCount(), 0u);
    // Nothing has changed since the last call, but the batch that failed is still kept, and this
    // flush must try it again.
    s.Flush(true);
    EXPECT_EQ(s.CommittedCount(), s.HandOverCount());
    EXPECT_EQ(scripted.Saved(), (std::map<std::string, std::string>{{"coins", "i:5"}}));
}

TEST(PreferenceStore, LongOutageKeepsOneChangePerKeyInOrder) {
    Scripted scripted;
    PreferenceStore& s = *scripted.store;
    // One failure for each flush in the loop, so the flush after the loop is the first to succeed.
    scripted.state->failuresLeft = 40;
    for (int i = 0; i < 40; ++i) {
        s.SetInt("coins", i);
        s.SetInt("frame" + std::to_string(i % 3), i);
        if (i == 20) s.DeleteAll();
        // The order of kept changes matters here: "frame1" is deleted at i = 30 but written again
        // at 31, 34 and 37. Applying the deletion after those writes would lose the expected final
        // value 37.
        if (i == 30) s.DeleteKey("frame1");
        s.Flush(true);
    }
    EXPECT_EQ(s.CommittedCount(), 0u);
    s.Flush(true);
    EXPECT_EQ(s.CommittedCount(), s.HandOverCount());
    EXPECT_EQ(scripted.Saved(),
              (std::map<std::string, std::string>{
                  {"coins", "i:39"}, {"frame0", "i:39"}, {"frame1", "i:37"}, {"frame2", "i:38"}}));
}

TEST(PreferenceStore, ChangesThatCannotBeSavedBeforeClosingAreReportedLost) {
    // The sink and its capture are declared before the store's owner, so they are destroyed after
    // it and still receive what it logs while closing.
    Platform::MemorySink sink;
    Platform::ScopedLogSink capture(sink);
    Scripted scripted;
    // More failures than the test can use up, so the last attempt at closing fails too.
    scripted.state->failuresLeft = 1000;
    scripted.store->SetInt("coins", 5);
    scripted.store.reset();
    EXPECT_TRUE(sink.Contains(LogLevel::Error, "Preference changes not saved, kept for retry: disk full"));
    EXPECT_TRUE(sink.Contains(LogLevel::Error, "Preference changes lost at close: disk full"));
}

TEST(PreferenceStore, AnyExceptionFromTheBackendIsContained) {
    // Throws std::bad_alloc, which is unrelated to StorageError, so a store that caught just its
    // storage errors would let this one escape.
    struct Throwing final : PreferenceBackend {
        std::vector<PreferenceChange> Load() override { return {}; }
        void Commit(const PreferenceBatch&) override { throw std::bad_alloc(); }
    };
    Platform::MemorySink sink;
    Platform::ScopedLogSink capture(sink);
    {
        PreferenceStore s(std::make_unique<Throwing>());
        s.SetInt("coins", 5);
        s.Flush(true);
        EXPECT_EQ(s.CommittedCount(), 0u);
        EXPECT_EQ(s.GetInt("coins"), 5);
    }
    // Counted after the inner scope has destroyed the store, so it includes both the failed commit
    // and the loss reported at close.
    EXPECT_EQ(sink.Count(LogLevel::Error), 2);
}

}  // namespace

namespace {

TEST(PreferenceBoundedReads, AMeaninglessValueIsTheDefaultWithOneWarningUntilTheKeyIsWritten) {
    Platform::MemorySink sink;
    Platform::ScopedLogSink capture(sink);
    PreferenceStore s;
    EXPECT_EQ(s.GetIntIn("levelnum", 1, 100, 1, "level number"), 1);  // absent: no warning
    s.SetInt("levelnum", 100);
    // The upper bound is inclusive: 100 is accepted without a warning, while 101 further down is
    // not.
    EXPECT_EQ(s.GetIntIn("levelnum", 1, 100, 1, "level number"), 100);
    EXPECT_EQ(sink.Count(LogLevel::Warning), 0);

    s.SetInt("levelnum", -5);
    for (int read = 0; read < 3; ++read) EXPECT_EQ(s.GetIntIn("levelnum", 1, 100, 1, "level number"), 1);
    EXPECT_EQ(s.GetInt("levelnum"), -5) << "the save keeps what it holds";
    EXPECT_EQ(sink.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(sink.Contains(LogLevel::Warning,
                              R"(Saved "levelnum" holds -5, which no level number can be: 1 is used)"));
    s.SetInt("levelnum", 101);  // written again: a new value, a new warning
    EXPECT_EQ(s.GetIntIn("levelnum", 1, 100, 1, "level number"), 1);
    EXPECT_EQ(sink.Count(LogLevel::Warning), 2);

    // NaN compares false with both bounds, so a test for "below the minimum or above the maximum"
    // alone would accept it.
    s.SetFloat("chest", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(s.GetFloatIn("chest", 0.0f, 1.0f, 0.0f, "chest fill"), 0.0f);
    // Two bytes, 0x01 and a double quote. The warning shows both as hex escapes, so the quote
    // cannot be mistaken for the end of the text.
    s.SetString("fill", std::string("\x01\"", 2));
    EXPECT_EQ(s.GetFloatIn("fill", 0.0f, 1.0f, 0.5f, "chest fill"), 0.5f);
    s.SetString("gun", "bazooka");
    s.WarnUnknownName("gun", "weapon", "pistol");
    // The repeated call adds no warning because "gun" has not been written since the first one,
    // and the absent key below adds none either.
    s.WarnUnknownName("gun", "weapon", "pistol");
    s.WarnUnknownName("absent", "weapon", "pistol");
    EXPECT_TRUE(sink.Contains(LogLevel::Warning,
                              R"(Saved "chest" holds nan, which no chest fill can be: 0 is used)"));
    EXPECT_TRUE(
        sink.Contains(LogLevel::Warning,
                      R"(Saved "fill" holds the text "\x01\x22", which no chest fill can be: 0.5 is used)"));
    EXPECT_TRUE(sink.Contains(LogLevel::Warning,
                              R"(Saved "gun" holds "bazooka", which names no weapon: "pistol" is used)"));
    // One each for levelnum at -5, levelnum at 101, "chest", "fill" and "gun".
    EXPECT_EQ(sink.Count(LogLevel::Warning), 5);
}

}  // namespace
