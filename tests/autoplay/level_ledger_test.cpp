// The run's coin books: every change of the balance booked once, by the reason its caller gave,
// as much as the balance really moved.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "autoplay/level_ledger.hpp"
#include "platform/core/scene_object.hpp"
#include "progression/coins/money_brain.hpp"
#include "support/memory_services.hpp"

namespace {

struct LedgerFixture : ::testing::Test {
    TestSupport::MemoryEngine game;

    MoneyBrain* Boot() { return Platform::SceneObject::Create("MoneyBrain")->AddComponent<MoneyBrain>(); }
    int Saved() const { return game.prefs.GetInt(MoneyBrain::PREF_MONEYTEXT, -1); }
};

TEST_F(LedgerFixture, BooksEachChangeByItsReasonAndAddsUpToTheSave) {
    game.prefs.SetInt(MoneyBrain::PREF_MONEYTEXT, 500);
    Autoplay::LevelLedger ledger(500);
    MoneyBrain* money = Boot();  // loading the saved balance is no change of it
    EXPECT_TRUE(ledger.sources().empty());

    money->IncraseMoney(220, true, "payout");
    money->IncraseMoney(100, true, "map bonus");
    money->IncraseMoney(80, true, "payout");
    money->IncraseMoney(1000, false, "prize");
    money->DecraseMoney(300, "purchase");
    money->IncraseMoney(0, true, "empty win");  // nothing moved, nothing booked
    money->IncraseMoney(5, false);              // a caller that names nothing is still booked

    const std::map<std::string, std::int64_t> sources{
        {"map bonus", 100}, {"payout", 300}, {"prize", 1000}, {"untagged", 5}};
    EXPECT_EQ(ledger.sources(), sources);
    EXPECT_EQ(ledger.sinks(), (std::map<std::string, std::int64_t>{{"purchase", 300}}));
    EXPECT_EQ(ledger.Expected(), Saved());
    EXPECT_EQ(Saved(), 1605);
    EXPECT_EQ(ledger.Lines().back(), "  sources 1405, sinks 300, opening + sources - sinks = 1605");
}

TEST_F(LedgerFixture, BooksWhatTheBalanceReallyMovedAtItsLimits) {
    Autoplay::LevelLedger ledger(0);
    MoneyBrain* money = Boot();
    money->SetCurrentMoney(INT_MAX - 10, "set");
    money->IncraseMoney(100, true, "payout");  // saturates: 10 coins reach the balance
    EXPECT_EQ(ledger.sources().at("payout"), 10);
    money->SetCurrentMoney(INT_MIN + 10, "set");
    money->DecraseMoney(100, "purchase");
    EXPECT_EQ(ledger.sinks().at("purchase"), 10);
    EXPECT_EQ(ledger.Expected(), Saved());
}

// Each reason the game gives has its column; any other is booked under its own name, so that
// the printed sum adds up whatever made the change.
TEST(CoinFlows, EveryChangeHasAColumnAndTheSumAddsUp) {
    struct Change {
        std::string_view reason;
        int coins;
    };
    const Change changes[] = {
        {"payout", 300},    {"map bonus", 100}, {"prize", 500},     {"mission", 200}, {"daily reward", 50},
        {"purchase", -900}, {"coin pack", 150}, {"purchase", -200}, {"untagged", 5},  {"refund", -30},
    };
    Autoplay::CoinFlows flows;
    flows.opening = 1000;
    int balance = 1000;
    for (const Change& c : changes) {
        const int before = balance;
        balance += c.coins;
        flows.Book(MoneyChange{before, balance, c.reason});
    }
    EXPECT_EQ(flows.Closing(), balance);
    EXPECT_EQ(flows.BeforePurchases(), 2150) << "the balance when the first purchase was made";
    EXPECT_EQ(
        flows.Equation(),
        "balance 1000 + payout 300 + map bonus 100 + prizes 500 + mission rewards 200 + daily rewards 50 "
        "+ coin packs 150 - purchases 1100 - refund 30 + untagged 5 = 1175");
    const Autoplay::CoinFlows nothingBought{.opening = 40, .payout = 60};
    EXPECT_EQ(nothingBought.BeforePurchases(), 100);
}

TEST_F(LedgerFixture, StopsBookingOnceGone) {
    MoneyBrain* money = Boot();
    std::int64_t expected = 0;
    {
        Autoplay::LevelLedger ledger(0);
        money->IncraseMoney(50, false, "prize");
        expected = ledger.Expected();
    }
    // A change after the books are closed must not reach them.
    money->IncraseMoney(50, false, "prize");
    EXPECT_EQ(expected, 50);
    EXPECT_EQ(money->CurrentMoney(), 100);
}

}  // namespace
