// The program's bot playing the default pack to a win, as a designer watches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "support/coin_sum.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

namespace {

using Outcome = TestSupport::ProgramRun;

Outcome Play(const std::string& args) {
    return TestSupport::RunAutoplay(args);
}

// The simulated time stamped on the first line holding `text`; negative when there is none.
double StampOf(const std::string& out, const std::string& text) {
    const std::size_t at = out.find(text);
    if (at == std::string::npos) return -1.0;
    const std::size_t open = out.rfind('[', at);
    return std::stod(out.substr(open + 1));
}

void RemoveSave(const std::string& path) {
    for (const char* part : {"", "-wal", "-journal", "-shm"}) std::filesystem::remove(path + part);
}

int Lines(const std::string& out, const std::string& text) {
    int n = 0;
    for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
    return n;
}

constexpr double kBound = 60.0;  // simulated seconds a level may take the bot

TEST(AutoplayBot, WinsTheFirstLevelFromAFreshSaveForEverySeedAndRepeatsItself) {
    TestSupport::TempDir dir;
    for (const int seed : {1, 7, 1234}) {
        SCOPED_TRACE(seed);
        const std::string args = "--fresh --levels 1 --seconds 600 --seed " + std::to_string(seed) +
                                 " --save " + dir.File("save.db") + " --analytics " +
                                 dir.File("events.jsonl");
        RemoveSave(dir.File("save.db"));
        const Outcome first = Play(args);
        ASSERT_EQ(first.status, 0) << first.out;
        const double won = StampOf(first.out, "] level 1 won: ");
        ASSERT_GE(won, 0.0) << first.out;
        EXPECT_LT(won, kBound);
        EXPECT_EQ(Lines(first.out, "] kill "), 1) << first.out;
        EXPECT_LT(first.out.find("] group 1 of 1"), first.out.find("] kill ")) << first.out;
        EXPECT_NE(first.out.find("] level 1 \"Tutorial\" Tutorial won: kills 1, "), std::string::npos)
            << first.out;
        EXPECT_NE(first.out.find("] level loaded: number 2, "), std::string::npos) << first.out;
        EXPECT_EQ(first.out.find("] bot stops"), std::string::npos) << first.out;
        const std::string events = TestSupport::ReadBytes(dir.File("events.jsonl"));
        EXPECT_NE(events.find("Level_1"), std::string::npos) << events;

        RemoveSave(dir.File("save.db"));
        const Outcome second = Play(args);
        EXPECT_EQ(second.out, first.out);
        EXPECT_EQ(TestSupport::ReadBytes(dir.File("events.jsonl")), events);
    }
}

struct LevelCase {
    int number;
    const char* what;
    int rats;
};

TEST(AutoplayBot, WinsAChosenLevel) {
    // Level 3 has a boss, level 14 is the largest.
    for (const LevelCase c : {LevelCase{2, "a normal level", 6}, LevelCase{3, "a level with a boss", 6},
                              LevelCase{14, "the largest level", 32}}) {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        const Outcome run = Play("--level " + std::to_string(c.number) + " --levels 1 --seconds 600 --save " +
                                 dir.File("save.db"));
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("level loaded: number " + std::to_string(c.number) + ", index " +
                               std::to_string(c.number - 1)),
                  std::string::npos)
            << run.out;
        const double won = StampOf(run.out, "] level " + std::to_string(c.number) + " won: ");
        ASSERT_GE(won, 0.0) << run.out;
        EXPECT_LT(won, kBound);
        EXPECT_EQ(Lines(run.out, "] kill "), c.rats) << run.out;
    }
}

// One printed level line, read back.
struct LevelLine {
    int number = 0;
    std::string result;
    int kills = 0;
    int headshots = 0;
    int explosions = 0;
    int chestCoins = 0;
    int earned = 0;
    std::string coefficient;
    TestSupport::CoinSum coins;  // the balance it opened on, each column, the balance it closed on
    int payout = 0;
    int mapBonus = 0;
    int missionRewards = 0;
    int dailyRewards = 0;
    int purchases = 0;
    int balance = 0;  // closing
    std::string prize;
};

std::vector<LevelLine> LevelLines(const std::string& out) {
    static const std::regex line(
        R"(\] level (\d+) "[^"]*" \w+ (\w+): kills (\d+), headshots (\d+), explosions (\d+), chest coins (\d+), )"
        R"(earned (\d+), coefficient x([0-9.]+); (balance [^;\n]*); chest \d+%, prize ([^\n]*)\n)");
    std::vector<LevelLine> lines;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        LevelLine l{std::stoi(m[1]), m[2], std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6]),
                    std::stoi(m[7]), m[8]};
        l.coins = TestSupport::ReadCoinSum(m[9]).value_or(TestSupport::CoinSum{});
        auto column = [&](const char* label) { return static_cast<int>(l.coins.Column(label).value_or(-1)); };
        l.payout = column("payout");
        l.mapBonus = column("map bonus");
        l.missionRewards = column("mission rewards");
        l.dailyRewards = column("daily rewards");
        l.purchases = column("purchases");
        l.balance = static_cast<int>(l.coins.closing);
        l.prize = m[10];
        lines.push_back(l);
    }
    return lines;
}

// Coins the bot's store purchases took before `until` in the output.
int SpentBefore(const std::string& out, std::size_t until) {
    static const std::regex bought(R"(\] info: the bot buys \w+ for (\d+) coins\n)");
    int spent = 0;
    const auto end = out.begin() + static_cast<std::ptrdiff_t>(std::min(until, out.size()));
    for (auto it = std::sregex_iterator(out.begin(), end, bought); it != std::sregex_iterator(); ++it)
        spent += std::stoi((*it)[1]);
    return spent;
}

// The balance the run ends with, as the program checked it against the save; -1 when it did not.
int MatchedBalance(const std::string& out) {
    static const std::regex matched(R"(\] the saved balance (-?\d+) matches the ledger\n)");
    std::smatch m;
    return std::regex_search(out, m, matched) ? std::stoi(m[1]) : -1;
}

struct PolicyCase {
    const char* ads;
    bool rewarded;  // advertisements are watched to the end
};

TEST(AutoplayBot, PlaysThirtyLevelsInOrderForEveryAdsPolicyWithTheLedgerBalanced) {
    for (const PolicyCase c :
         {PolicyCase{"accept", true}, PolicyCase{"refuse", false}, PolicyCase{"none", false}}) {
        SCOPED_TRACE(c.ads);
        TestSupport::TempDir dir;
        const std::string args = "--fresh --levels 30 --seconds 3600 --ads " + std::string(c.ads) +
                                 " --save " + dir.File("save.db");
        const Outcome run = Play(args);
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.out.find("] bot stops"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("] error: "), std::string::npos) << run.out;

        const std::vector<LevelLine> lines = LevelLines(run.out);
        ASSERT_EQ(lines.size(), 30u) << run.out;
        std::int64_t paid = 0;
        std::int64_t missionCoins = 0;
        std::int64_t spent = 0;
        std::int64_t dailyCoins = 0;
        int explosions = 0;
        int chestCoins = 0;
        int multiplied = 0;
        int chests = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const LevelLine& l = lines[i];
            SCOPED_TRACE(l.number);
            EXPECT_EQ(l.number, static_cast<int>(i) + 1);
            EXPECT_EQ(l.result, "won");
            EXPECT_EQ(l.mapBonus, 100);
            multiplied += l.coefficient != "1";
            // The payout is what the line's coefficient makes of the win, and nothing else.
            EXPECT_EQ(l.payout, static_cast<int>(l.earned * std::stod(l.coefficient) + 0.0001));
            if (l.prize != "none") {
                ++chests;
                EXPECT_EQ(l.number % 12, 0) << "a chest every twelfth win";
                EXPECT_EQ(l.prize.ends_with(c.rewarded ? " claimed" : " declined"), true) << l.prize;
            }
            paid += l.payout + l.mapBonus + l.missionRewards + l.dailyRewards;
            spent += l.purchases;
            missionCoins += l.missionRewards;
            dailyCoins += l.dailyRewards;
            explosions += l.explosions;
            chestCoins += l.chestCoins;
            // The chests' coins are part of the win.
            EXPECT_LE(l.chestCoins, l.earned);
            // Coin prizes are the only other source on these levels, store purchases the only sink;
            // a line books what its level's map took, printed before the next level.
            const std::size_t at = run.out.find("] level " + std::to_string(l.number) + " \"");
            EXPECT_EQ(spent, SpentBefore(run.out, at));
            EXPECT_LE(paid - spent, l.balance);
        }
        EXPECT_EQ(chests, 2);
        // The onlooker calls out every win, the bonus levels' too, once.
        static const std::regex called(R"(\] level \d+ won: \d+ kills, )");
        EXPECT_EQ(std::distance(std::sregex_iterator(run.out.begin(), run.out.end(), called),
                                std::sregex_iterator()),
                  30);
        EXPECT_EQ(multiplied > 0, c.rewarded) << "a multiplier pays only for a watched advertisement";
        EXPECT_NE(run.out.find("] level loaded: number 31, "), std::string::npos) << run.out;
        EXPECT_GT(run.out.find("] level loaded: number 31, "), run.out.find("] level 30 \""));
        EXPECT_EQ(MatchedBalance(run.out), lines.back().balance) << run.out;
        EXPECT_NE(run.out.find("] coin ledger: opening balance 0\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("]   source payout: "), std::string::npos) << run.out;
        // Rewards of completed missions are claimed on the map, doubled or not.
        EXPECT_NE(run.out.find("]   source mission: " + std::to_string(missionCoins) + "\n"),
                  std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("]   source daily reward: " + std::to_string(dailyCoins) + "\n"),
                  std::string::npos)
            << run.out;
        // Every blast the onlooker called out is on its level's line; barrels stand beside rats.
        EXPECT_EQ(explosions, Lines(run.out, "] explosion ("));
        EXPECT_GT(explosions, 0);
        // The bot shoots no chest: what a chest gives is only what it was shot for.
        EXPECT_EQ(chestCoins, 0);

        if (c.rewarded) {
            RemoveSave(dir.File("save.db"));
            RemoveSave(dir.File("save.db.old"));
            const Outcome again = Play(args);
            EXPECT_EQ(again.out, run.out) << "the same seed and save play the same run";
        }
    }
}

TEST(AutoplayBot, AContinuedSaveOpensTheLedgerOnItsBalance) {
    TestSupport::TempDir dir;
    const Outcome first = Play("--fresh --levels 2 --seconds 600 --save " + dir.File("save.db"));
    ASSERT_EQ(first.status, 0) << first.out;
    const int saved = MatchedBalance(first.out);
    ASSERT_GT(saved, 0) << first.out;

    const Outcome next = Play("--levels 1 --seconds 600 --save " + dir.File("save.db"));
    ASSERT_EQ(next.status, 0) << next.out;
    const std::vector<LevelLine> lines = LevelLines(next.out);
    ASSERT_EQ(lines.size(), 1u) << next.out;
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_NE(next.out.find("] coin ledger: opening balance " + std::to_string(saved) + "\n"),
              std::string::npos)
        << next.out;
    // The line opens on the saved balance and closes on what the save holds next: besides the
    // level's coins, the store visit on its map, what it bought and the coin packs it watched for.
    EXPECT_EQ(lines[0].coins.opening, saved) << next.out;
    EXPECT_EQ(lines[0].coins.opening + lines[0].coins.Net(), lines[0].balance) << next.out;
    EXPECT_EQ(lines[0].purchases, SpentBefore(next.out, std::string::npos)) << next.out;
    static const std::regex pack(R"(\]   source coin pack: (\d+)\n)");
    std::smatch packs;
    const int packCoins = std::regex_search(next.out, packs, pack) ? std::stoi(packs[1]) : 0;
    EXPECT_EQ(lines[0].coins.Column("coin packs"), packCoins) << next.out;
    EXPECT_EQ(MatchedBalance(next.out), lines[0].balance);
}

struct Purchase {
    std::string name;
    int price = 0;
};

// What the bot bought, in order.
std::vector<Purchase> Bought(const std::string& out) {
    static const std::regex bought(R"(\] info: the bot buys (\w+) for (\d+) coins\n)");
    std::vector<Purchase> purchases;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), bought); it != std::sregex_iterator(); ++it)
        purchases.push_back({(*it)[1], std::stoi((*it)[2])});
    return purchases;
}

bool IsWeapon(const std::string& name) {
    for (const char* weapon : {"pistol", "airrifle", "shotgun", "sniper", "minigun"})
        if (name == weapon) return true;
    return false;
}

// Level 2's map offers the air rifle and the bot holds more than it costs. The weapon goes first,
// and what is left buys the cheapest of the other tabs, where it covers any: with the coin pack
// watched for on level 1's map, the laser. The rifle comes with its standard skin and the pistol's
// and the arms the game starts with are the player's: none of them is bought or watched for. A
// weapon bought is kept by the save: the next run does not buy it again, though it goes on
// shopping.
TEST(AutoplayBot, BuysTheCheapestWeaponItCanAffordFirstAndTheSaveKeepsIt) {
    for (const char* ads : {"accept", "none"}) {
        SCOPED_TRACE(ads);
        TestSupport::TempDir dir;
        const std::string save = " --ads " + std::string(ads) + " --save " + dir.File("save.db");
        const Outcome first = Play("--fresh --levels 2 --seconds 900" + save);
        ASSERT_EQ(first.status, 0) << first.out;
        const std::size_t rifle = first.out.find("] info: the bot buys airrifle for ");
        ASSERT_NE(rifle, std::string::npos) << first.out;
        // The first purchase on the map after level 2.
        const std::size_t won = first.out.find("] level 2 won: ");
        ASSERT_NE(won, std::string::npos) << first.out;
        EXPECT_EQ(first.out.find("] info: the bot buys", won), rifle) << first.out;
        const std::vector<Purchase> bought = Bought(first.out);
        const int spent = SpentBefore(first.out, std::string::npos);
        if (std::string_view(ads) == "accept") {
            ASSERT_GT(bought.size(), 1u) << first.out;
            EXPECT_EQ(bought[1].name, "lazer") << first.out;
        } else {
            EXPECT_EQ(bought.size(), 1u) << "the 240 coins left cover no other item" << first.out;
        }
        for (const Purchase& p : bought) EXPECT_EQ(p.name.find("_standard"), std::string::npos) << p.name;
        EXPECT_EQ(first.out.find("watches an advertisement for classic"), std::string::npos) << first.out;
        EXPECT_NE(first.out.find("]   sink purchase: " + std::to_string(spent) + "\n"), std::string::npos)
            << first.out;
        EXPECT_NE(MatchedBalance(first.out), -1) << first.out;

        const Outcome next = Play("--levels 2 --seconds 900" + save);
        ASSERT_EQ(next.status, 0) << next.out;
        EXPECT_EQ(next.out.find("buys airrifle "), std::string::npos) << next.out;
        EXPECT_FALSE(Bought(next.out).empty()) << next.out;
        EXPECT_NE(MatchedBalance(next.out), -1) << next.out;
    }
}

// A fresh save on level 10: every weapon is offered on its map, more than one item is affordable,
// and the one visit buys the weapons it can pay for first, then the other tabs' items, each group
// from the cheapest up.
TEST(AutoplayBot, OnAMapOfferingSeveralWeaponsTheCheapestAreBoughtFirst) {
    TestSupport::TempDir dir;
    const Outcome run = Play("--fresh --level 10 --levels 1 --seconds 900 --save " + dir.File("save.db"));
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<Purchase> bought = Bought(run.out);
    ASSERT_GE(bought.size(), 2u) << run.out;
    EXPECT_EQ(bought[0].name, "airrifle") << run.out;
    EXPECT_FALSE(IsWeapon(bought.back().name)) << run.out;
    for (std::size_t i = 1; i < bought.size(); ++i) {
        SCOPED_TRACE(bought[i].name);
        const bool weapon = IsWeapon(bought[i].name);
        const bool weaponBefore = IsWeapon(bought[i - 1].name);
        EXPECT_FALSE(weapon && !weaponBefore) << "a weapon after another tab's item";
        if (weapon == weaponBefore) {
            EXPECT_GE(bought[i].price, bought[i - 1].price);
        }
    }
    EXPECT_NE(MatchedBalance(run.out), -1) << run.out;
}

TEST(AutoplayBot, AnUnknownAdsPolicyIsRefused) {
    TestSupport::TempDir dir;
    const Outcome run = Play("--ads sometimes --seconds 5 --save " + dir.File("save.db"));
    EXPECT_NE(run.status, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.File("save.db")));
}

TEST(AutoplayBot, ALevelPastThePacksListIsRefused) {
    TestSupport::TempDir dir;
    const Outcome run = Play("--level 16 --seconds 5 --save " + dir.File("save.db"));
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.err, "ratshot: error: --level 16: the pack's list has 15 levels\n");
}

// The run's calendar turns a day every --levels-per-day finished levels, so a long run meets the
// daily rewards; one that never turns it claims the day it started on, once. The bot opens the
// panel by its badge on the first map, before the map forces it open from level 4 on.
TEST(AutoplayBot, TheRunsCalendarTurnsADayEveryLevelsPerDay) {
    auto claims = [](const std::string& out) {
        int n = 0;
        for (std::size_t at = out.find("DailyReward_Claimed_"); at != std::string::npos;
             at = out.find("DailyReward_Claimed_", at + 1))
            ++n;
        return n;
    };
    TestSupport::TempDir dir;
    const Outcome turning =
        Play("--fresh --levels 12 --levels-per-day 2 --seconds 0 --save " + dir.File("a.db"));
    ASSERT_EQ(turning.status, 0) << turning.out;
    EXPECT_GE(claims(turning.out), 3) << turning.out;
    const Outcome still =
        Play("--fresh --levels 3 --levels-per-day 100 --seconds 0 --save " + dir.File("b.db"));
    ASSERT_EQ(still.status, 0) << still.out;
    EXPECT_EQ(claims(still.out), 1) << still.out;
}

// A long run claims days ahead of the real one. The next run on that save carries the calendar on
// from its last claim instead of going back to today, where nothing could be claimed until the
// real day caught up. A run asked for levels alone plays all of them, however long they take.
TEST(AutoplayBot, ARunCarriesTheSavesCalendarOn) {
    auto claims = [](const std::string& out) {
        int n = 0;
        for (std::size_t at = out.find("DailyReward_Claimed_"); at != std::string::npos;
             at = out.find("DailyReward_Claimed_", at + 1))
            ++n;
        return n;
    };
    TestSupport::TempDir dir;
    const std::string save = " --levels-per-day 1 --save " + dir.File("save.db");
    const Outcome ahead = Play("--fresh --levels 6" + save);
    ASSERT_EQ(ahead.status, 0) << ahead.out;
    EXPECT_NE(ahead.out.find("] level 6 won: "), std::string::npos) << "not cut short at 60 s\n" << ahead.out;
    EXPECT_EQ(claims(ahead.out), 6) << ahead.out;
    const Outcome next = Play("--levels 3" + save);
    ASSERT_EQ(next.status, 0) << next.out;
    EXPECT_EQ(claims(next.out), 2) << "the days after the last claim\n" << next.out;
    EXPECT_EQ(next.out.find("warning: Daily rewards"), std::string::npos) << next.out;
}

}  // namespace
