// A process killed at any frame from the last rat's death to the next level's start leaves a save
// that either resumes after the won level with its outcome saved once (payout, map bonus, mission
// progress, chest, level index and number) or replays the level with nothing of it saved: never
// the level paid and played again, never an index and a number that disagree.
//
// The stand-in for a kill: the game plays with its real save file; at the end of every frame that
// handed changes to the writer, once the writer has committed them, the file and its write-ahead
// log are copied, as a kill at that moment leaves them, and each copy is reopened by a new game.
// A kill at any other moment leaves one of these: what was not handed over yet is lost, and a
// writer still busy leaves an earlier hand-over.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "autoplay/bot.hpp"
#include "framework/level/level_brain.hpp"
#include "framework/settings/global_settings_holder.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/states/states.hpp"
#include "game_types.hpp"
#include "platform/core/log.hpp"
#include "platform/navigation/nav_mesh.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/rewarded_ads.hpp"
#include "progression/coins/money_brain.hpp"
#include "support/temp_dir.hpp"

namespace {

using Vantor::Core::PrefsBrain;
using Vantor::Core::Level::LevelBrain;

constexpr double kFrame = 1.0 / 60.0;
constexpr std::string_view kKills = "killrat_mission_value";

// What a save says about the level won and its outcome.
struct Progress {
    int index = 0;
    int number = 0;
    int money = 0;
    int kills = 0;  // the "killrat" mission's progress
    float chest = 0.0f;
};

Progress Read(const Platform::PreferenceStore& prefs) {
    return {PrefsBrain::LevelIndex(), PrefsBrain::LevelNumber(), prefs.GetInt(MoneyBrain::PREF_MONEYTEXT, 0),
            prefs.GetInt(kKills, 0), prefs.GetFloat("chestProgress", 0.0f)};
}

std::unique_ptr<Platform::Runtime> Boot(const std::string& save, std::uint32_t seed) {
    ratshot::RegisterGameTypes();
    Vantor::Core::States::ResetStateInstances();
    Platform::NavMesh::RemoveAllNavMeshData();
    GlobalSettingsHolder::SetResourceLookup(nullptr);
    return std::make_unique<Platform::Runtime>(
        Platform::RuntimeOptions{.contentDir = RATSHOT_DEFAULT_CONTENT, .savePath = save, .seed = seed});
}

// The level starts reported: a level that follows a bonus level starts while it is being set up,
// before the level manager's own flag says so.
struct Starts final : Platform::AnalyticsSink {
    void Write(const Platform::AnalyticsEvent& e) override {
        if (e.kind == Platform::AnalyticsEventKind::Progression &&
            e.status == Platform::ProgressionStatus::Start)
            ++count;
    }
    int count = 0;
};

// One copy of the save as a kill leaves it, with the coins that came and went by other ways than
// the win (the store, daily rewards, missions, prizes) up to that moment.
struct Killed {
    std::string path;
    int otherCoins = 0;
};

struct KilledWin : ::testing::Test {
    Platform::MemorySink log;
    Platform::ScopedLogSink logScope{log};
    TestSupport::TempDir dir;
    std::string save = dir.File("save.db");

    void Seed(const Progress& start) {
        auto prefs = Platform::PreferenceStore::OpenFile(save);
        prefs->SetInt("levelindex", start.index);
        prefs->SetInt("levelnum", start.number);
        prefs->SetFloat("chestProgress", start.chest);
        prefs->SetInt(std::string(MoneyBrain::PREF_MONEYTEXT), start.money);
    }

    // Waits for the writer, then copies the save as a kill now would leave it.
    Killed Copy(Platform::PreferenceStore& prefs, int otherCoins) {
        while (prefs.CommittedCount() < prefs.HandOverCount()) std::this_thread::yield();
        const std::string copy = dir.File("killed-" + std::to_string(killed.size()) + ".db");
        for (const char* part : {"", "-wal"})
            if (std::filesystem::exists(save + part)) std::filesystem::copy_file(save + part, copy + part);
        return {copy, otherCoins};
    }

    std::vector<Killed> killed;
};

// Plays the level of `start` with the bot until the next level has started, copying the save at
// every hand-over from the last rat's death on, then restarts from every copy.
TEST_F(KilledWin, EveryKillBetweenTheLastRatAndTheNextLevelResumesWithTheWinPaidOnceOrNotAtAll) {
    struct Case {
        const char* name;
        Progress start;
    };
    const Case cases[] = {
        {"the teaching level", {0, 1, 0, 0, 0.0f}},
        {"a win that fills the chest", {1, 2, 300, 0, 0.95f}},
        {"a bonus level, the daily reward waiting", {4, 5, 50, 0, 0.18f}},
        {"the last entry of the list", {14, 15, 1000, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        killed.clear();
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        Seed(c.start);

        // The live game, played to the next level's start.
        Progress won;
        int paid = 0;   // the payout and the map bonus
        int other = 0;  // every other change of the balance
        int levelKills = 0;
        Progress after;  // the live save once the next level has started
        {
            auto game = Boot(save, 11);
            Starts starts;
            game->analytics().AddSink(&starts);
            Autoplay::Bot bot;
            game->input().SetSource(&bot);
            game->ads().SetPolicy(Platform::AdOutcome::Reward);
            Platform::Connection coins =
                MoneyBrain::BalanceChanged.Add(this, "ledger", [&](const MoneyChange& change) {
                    const int amount = change.after - change.before;
                    (change.reason == "payout" || change.reason == "map bonus" ? paid : other) += amount;
                });
            ASSERT_NE(game->LoadScene("SampleScene"), nullptr);
            Platform::PreferenceStore& prefs = game->prefs();
            auto levelEnded = [] { return Vantor::Core::Level::LevelHasEnded(); };
            for (int i = 0; i < 60 * 120 && !levelEnded(); ++i) game->Step(kFrame);
            ASSERT_TRUE(levelEnded()) << bot.stopReason();
            won = Read(prefs);
            ASSERT_EQ(won.index, c.start.index);
            ASSERT_EQ(won.number, c.start.number);
            ASSERT_EQ(other, 0);
            levelKills = LevelBrain::Instance()->killedRatCountInLevel;
            const int startsBefore = starts.count;

            killed.push_back(Copy(prefs, other));
            std::uint64_t copied = prefs.HandOverCount();
            bool started = false;
            for (int i = 0; i < 60 * 120 && !started && !bot.stopped(); ++i) {
                game->Step(kFrame);
                if (prefs.HandOverCount() != copied) {
                    killed.push_back(Copy(prefs, other));
                    copied = prefs.HandOverCount();
                }
                started = starts.count > startsBefore;
            }
            ASSERT_TRUE(started) << "the next level did not start: " << bot.stopReason();
            after = Read(prefs);
            game->input().SetSource(nullptr);
            game->analytics().RemoveSink(&starts);
        }
        ASSERT_GT(paid, 100) << "the win paid";
        ASSERT_EQ(after.number, won.number + 1);
        const bool exhausted = won.index == 14;
        ASSERT_EQ(after.index, exhausted ? won.index : won.index + 1);
        ASSERT_GE(killed.size(), 3u);

        int resumedAfter = 0, replayed = 0;
        for (std::size_t k = 0; k < killed.size(); ++k) {
            SCOPED_TRACE("kill " + std::to_string(k));
            auto game = Boot(killed[k].path, 12);
            ASSERT_NE(game->LoadScene("SampleScene"), nullptr);
            LevelBrain& level = *LevelBrain::Instance();
            for (int i = 0; i < 10 && !level.isLevelStarted; ++i) game->Step(kFrame);
            ASSERT_TRUE(level.isLevelStarted);
            const Progress s = Read(game->prefs());
            const bool resumed = s.number != won.number;
            (resumed ? resumedAfter : replayed) += 1;
            if (resumed) {
                EXPECT_EQ(s.number, won.number + 1);
                EXPECT_EQ(s.index, after.index);
                EXPECT_EQ(s.money, won.money + paid + killed[k].otherCoins) << "paid once, bonus included";
                EXPECT_EQ(s.kills, won.kills + levelKills);
                // Full until the loot screen closed; what it filled to otherwise.
                if (c.start.chest + 0.09f >= 1.0f)
                    EXPECT_TRUE(s.chest == 1.0f || s.chest == 0.0f) << s.chest;
                else
                    EXPECT_FLOAT_EQ(s.chest, c.start.chest + 0.09f);
            } else {
                EXPECT_EQ(s.index, won.index);
                EXPECT_EQ(s.money, won.money) << "nothing of the level paid before its replay";
                EXPECT_EQ(s.kills, won.kills);
                EXPECT_FLOAT_EQ(s.chest, c.start.chest);
            }
            const auto& levels = GlobalSettingsHolder::LevelSettings()->Levels;
            EXPECT_EQ(level.currentLevel.get(), levels[static_cast<std::size_t>(s.index)].get())
                << "the level under the saved index is played";
            // The restart pays nothing by itself.
            for (int i = 0; i < 60; ++i) game->Step(kFrame);
            EXPECT_EQ(game->prefs().GetInt(MoneyBrain::PREF_MONEYTEXT, 0), s.money);
        }
        EXPECT_GT(resumedAfter, 0);
        EXPECT_GT(replayed, 0);
        for (const auto& e : log.Entries()) EXPECT_NE(e.level, Platform::LogLevel::Error) << e.message;
    }
}

}  // namespace
