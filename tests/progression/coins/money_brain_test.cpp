/*
 * Tests how MoneyBrain keeps a saved balance apart from the number its counters show, which may
 * lag behind. A test stores a balance under the money key, calls Boot, changes the balance and
 * steps frames with Run, comparing CurrentMoney, DisplayedMoney, the stored value and the label
 * texts. An increase or decrease reaches the save at once, while an animated or held increase
 * reaches the counters later. The preference must be written before Boot, as the balance is read
 * at startup.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/text.hpp"
#include "progression/coins/money_brain.hpp"
#include "support/memory_services.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct MoneyFixture : ::testing::Test {
    // Members are destroyed in reverse order: the engine goes first, while the log sink is still
    // in place to receive anything its teardown reports.
    Platform::MemorySink log;
    Platform::ScopedLogSink logScope{log};
    TestSupport::MemoryEngine game;
    Platform::Text* menuCounter = nullptr;
    Platform::Text* storeCounter = nullptr;

    // A MoneyBrain with two counters and a counter that was never authored.
    MoneyBrain* Boot() {
        Platform::SceneObject* root = Platform::SceneObject::Create("Money");
        menuCounter = Platform::SceneObject::Create("Menu", root)->AddComponent<Platform::Text>();
        storeCounter = Platform::SceneObject::Create("Store", root)->AddComponent<Platform::Text>();
        // Components are created at once on an active object: fill the counters before that.
        Platform::SceneObject* holder = Platform::SceneObject::Create("MoneyBrain", root);
        holder->SetActive(false);
        auto* money = holder->AddComponent<MoneyBrain>();
        money->moneyText = {menuCounter, nullptr, storeCounter};
        holder->SetActive(true);
        return money;
    }
    // The default of -1 tells a key that was never written from a balance of 0, so a 0 after Boot
    // shows that startup stored it.
    int Saved() const { return game.prefs.GetInt(MoneyBrain::PREF_MONEYTEXT, -1); }
    // Both counters always agree; returns what they show.
    std::string Shown() const {
        EXPECT_EQ(menuCounter->text(), storeCounter->text());
        return menuCounter->text();
    }
    // Steps `seconds` of frames, checking on each that the save holds the balance.
    void Run(MoneyBrain* money, double seconds) {
        // The small tolerance stops the rounding of summed sixtieths from adding a frame. A failed
        // ASSERT leaves only Run, and the calling test goes on.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            game.Frame(kFrame);
            ASSERT_EQ(Saved(), money->CurrentMoney());
        }
    }
};

TEST_F(MoneyFixture, StartsFromTheSavedBalanceOnEveryCounter) {
    EXPECT_EQ(Boot()->CurrentMoney(), 0);
    EXPECT_EQ(Shown(), "0");
    EXPECT_EQ(Saved(), 0);
    EXPECT_EQ(std::string(MoneyBrain::PREF_MONEYTEXT), "money");

    game.prefs.SetInt("money", 1500);
    MoneyBrain* money = Boot();
    EXPECT_EQ(money->CurrentMoney(), 1500);
    EXPECT_EQ(Shown(), "1.500");
}

TEST_F(MoneyFixture, DirectChangesAreSavedAndShownAtOnce) {
    game.prefs.SetInt("money", 100);
    MoneyBrain* money = Boot();
    money->IncraseMoney(40, false);
    EXPECT_EQ(Saved(), 140);
    EXPECT_EQ(Shown(), "140");
    money->DecraseMoney(200);  // nothing is refused
    EXPECT_EQ(Saved(), -60);
    EXPECT_EQ(Shown(), "-60");
    money->SetCurrentMoney(7);
    EXPECT_EQ(Saved(), 7);
    EXPECT_EQ(Shown(), "7");
}

TEST_F(MoneyFixture, ACountUpSavesTheWholeIncreaseAtOnceAndOnlyAnimatesTheCounters) {
    game.prefs.SetInt("money", 100);
    MoneyBrain* money = Boot();
    money->IncraseMoney(50, true);
    // A process killed during the climb must keep every coin.
    EXPECT_EQ(Saved(), 150);
    EXPECT_EQ(money->CurrentMoney(), 150);
    EXPECT_EQ(Shown(), "100");

    std::vector<int> seen;
    for (int frame = 0; frame < 70; ++frame) {
        game.Frame(kFrame);
        ASSERT_EQ(Saved(), 150);
        seen.push_back(money->DisplayedMoney());
        // std::to_string matches only while the values stay under 1000; a counter shows 1500 as
        // 1.500.
        ASSERT_EQ(Shown(), std::to_string(seen.back()));
    }
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "the counters only climb";
    // Index 20 is 21 frames in, 0.35 s; index 61 is 62 frames in, 1.03 s, just past the one-second
    // climb.
    EXPECT_GT(seen[20], 100);
    EXPECT_LT(seen[20], 150) << "still climbing a third of a second in";
    EXPECT_EQ(seen[61], 150) << "done within a second";
}

struct BalanceReport {
    int before, after;
    std::string reason;
    bool operator==(const BalanceReport&) const = default;
    // Lets GoogleTest print a failed comparison as readable balances instead of raw bytes.
    friend void PrintTo(const BalanceReport& r, std::ostream* os) {
        *os << r.before << " -> " << r.after << " (" << r.reason << ")";
    }
};

// Every change is reported once, with the balance before and after and its reason; a count-up's
// frames and releasing held coins change nothing more.
TEST_F(MoneyFixture, EachChangeIsReportedOnceWithItsReason) {
    std::vector<BalanceReport> reports;
    // Subscribing before Boot means that a report sent while the save loads would be caught. The
    // list is declared before the connection because the handler writes to it by reference.
    const Platform::Connection ledger =
        MoneyBrain::BalanceChanged.Add(this, nullptr, [&](const MoneyChange& c) {
            reports.push_back({c.before, c.after, std::string(c.reason)});
        });
    game.prefs.SetInt("money", 100);
    MoneyBrain* money = Boot();
    EXPECT_TRUE(reports.empty()) << "loading the save is no change";

    money->IncraseMoney(50, true, "payout");
    Run(money, 1.2);
    money->IncraseMoney(10, false, "bonus");
    money->IncraseMoneyHeld(30, "chest");
    money->CountUpHeld();
    Run(money, 1.2);
    money->DecraseMoney(40, "purchase");
    money->SetCurrentMoney(7);
    money->IncraseMoney(0, true, "nothing");
    // Releasing the held 30 adds no entry, a change made without a reason is listed as untagged,
    // and the final increase of 0 is not reported.
    const std::vector<BalanceReport> expected{{100, 150, "payout"},
                                              {150, 160, "bonus"},
                                              {160, 190, "chest"},
                                              {190, 150, "purchase"},
                                              {150, 7, "untagged"}};
    EXPECT_EQ(reports, expected);
}

// Coins saved with a level's outcome but shown on their own screen: off the counters, whatever
// else counts up meanwhile, until they are counted up themselves; counted once.
TEST_F(MoneyFixture, HeldCoinsAreSavedAtOnceAndCountedUpOnlyWhenReleased) {
    game.prefs.SetInt("money", 100);
    MoneyBrain* money = Boot();
    money->CountUpHeld();  // nothing held: nothing happens
    money->IncraseMoney(50, true);
    money->IncraseMoneyHeld(30);
    EXPECT_EQ(Saved(), 180);
    EXPECT_EQ(money->CurrentMoney(), 180);
    Run(money, 1.5);
    EXPECT_EQ(money->DisplayedMoney(), 150) << "the count-up ends short of the held coins";
    // The balance falls from 180 to 160 and the counters from 150 to 130, so the purchase shows at
    // once and the 30 held coins stay held.
    money->DecraseMoney(20);
    EXPECT_EQ(money->DisplayedMoney(), 130);

    money->CountUpHeld();
    // targetMoney is the amount to climb, 160 - 130 = 30, not the balance to reach.
    EXPECT_EQ(money->targetMoney, 30);
    Run(money, 0.5);
    EXPECT_GT(money->DisplayedMoney(), 130);
    EXPECT_LT(money->DisplayedMoney(), 160);
    Run(money, 0.6);
    EXPECT_EQ(money->DisplayedMoney(), 160);
    money->CountUpHeld();
    Run(money, 1.1);
    EXPECT_EQ(money->DisplayedMoney(), 160) << "counted once";
    EXPECT_EQ(Saved(), 160);
    EXPECT_EQ(Shown(), "160");
}

TEST_F(MoneyFixture, OverlappingCountUpsAndDirectChangesLoseAndDuplicateNothing) {
    game.prefs.SetInt("money", 100);
    MoneyBrain* money = Boot();
    money->IncraseMoney(50, true);
    Run(money, 0.5);
    const int reached = money->DisplayedMoney();
    ASSERT_GT(reached, 100);
    ASSERT_LT(reached, 150);
    money->IncraseMoney(30, true);  // the second count-up takes over the rest of the first
    EXPECT_EQ(money->DisplayedMoney(), reached) << "the counters go on from where they were";
    Run(money, 0.25);
    money->DecraseMoney(20);  // a purchase during the count-up shows at once
    const int before = money->DisplayedMoney();
    money->IncraseMoney(5, false);
    EXPECT_EQ(money->DisplayedMoney(), before + 5);
    // 100 + 50 + 30 - 20 + 5 = 165, saved without waiting for the counters.
    EXPECT_EQ(Saved(), 165);
    Run(money, 1.1);
    EXPECT_EQ(money->CurrentMoney(), 165);
    EXPECT_EQ(money->DisplayedMoney(), 165);
    EXPECT_EQ(Shown(), "165");
}

TEST_F(MoneyFixture, BalanceSaturatesAtTheThirtyTwoBitLimits) {
    enum Op { Add, AddAnimated, Take };
    struct Case {
        int start;
        Op op;
        int amount;
        int expected;
    };
    // The last two rows reach a limit through the sign: adding INT_MIN to -5 passes below the
    // range, and taking INT_MIN from 5 gives 5 + 2147483648, which passes INT_MAX. INT_MIN has no
    // positive counterpart in 32 bits, so negating the amount first would overflow.
    const Case cases[] = {
        {INT_MAX - 5, Add, 10, INT_MAX},
        {INT_MAX - 5, AddAnimated, 10, INT_MAX},
        {INT_MAX, AddAnimated, INT_MAX, INT_MAX},
        {INT_MIN + 5, Take, 10, INT_MIN},
        {-5, Add, INT_MIN, INT_MIN},
        {5, Take, INT_MIN, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " op " + std::to_string(c.op) + " " +
                     std::to_string(c.amount));
        game.prefs.SetInt("money", c.start);
        MoneyBrain* money = Boot();
        if (c.op == Take)
            money->DecraseMoney(c.amount);
        else
            money->IncraseMoney(c.amount, c.op == AddAnimated);
        EXPECT_EQ(Saved(), c.expected);
        Run(money, 1.1);
        EXPECT_EQ(money->DisplayedMoney(), c.expected);
        // The parent is the root made by Boot, so the counters go together with the brain and the
        // next row starts with a single MoneyBrain.
        Platform::DestroyImmediate(&money->gameObject().transform().parent()->gameObject());
    }
}

TEST_F(MoneyFixture, DestroyedDuringACountUpLeavesTheSaveWhole) {
    MoneyBrain* money = Boot();
    money->IncraseMoney(90, true);
    game.Frame(kFrame);
    // Only the brain's own object goes; the two labels are its siblings and outlive it. The 70
    // frames that follow give an orphaned count-up time to fail.
    Platform::DestroyImmediate(&money->gameObject());
    for (int i = 0; i < 70; ++i) game.Frame(kFrame);
    EXPECT_EQ(Saved(), 90);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

}  // namespace
