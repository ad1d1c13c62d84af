#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/calendar/daily_rewards.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/preferences.hpp"

namespace {

using Platform::DailyReward;
using Platform::DailyRewards;

const std::vector<DailyReward> kDays = {{100, "coin"}, {250, "coin"}, {0, "weapon_awp"}};

class DailyRewardsTest : public ::testing::Test {
  protected:
    DailyRewards Make() {
        return DailyRewards(kDays, store_, [this] { return today_; });
    }

    Platform::PreferenceStore store_;
    int today_ = 20000;
};

TEST_F(DailyRewardsTest, ClaimsFollowTheCalendarDays) {
    DailyRewards calendar = Make();
    std::vector<int> claimed;
    calendar.SubscribeClaimed([&](int day) { claimed.push_back(day); });

    // Each step: the clock's day offset, the waiting day after Recompute, whether to claim.
    struct Step {
        int day;
        int waiting;
        bool claim;
    };
    const Step steps[] = {
        {0, 1, true},                 // first claim ever
        {0, 0, true},                 // same day: refused
        {1, 2, true},                 // consecutive
        {2, 3, true},                 // the last day
        {3, 1, true},                 // after the last day: wraps to day 1
        {4, 2, false},                // waiting but not claimed ...
        {6, 1, true},                 // ... and a day missed: back to day 1
        {7, 2, true},  {5, 0, true},  // clock set back before the last claim: nothing
        {7, 0, false}, {8, 3, true},
    };
    std::vector<int> expectedClaims;
    for (const Step& s : steps) {
        today_ = 20000 + s.day;
        calendar.Recompute();
        EXPECT_EQ(calendar.WaitingDay(), s.waiting) << "day +" << s.day;
        EXPECT_EQ(calendar.IsAvailable(), s.waiting > 0);
        if (!s.claim) continue;
        EXPECT_EQ(calendar.Claim(), s.waiting) << "day +" << s.day;
        EXPECT_EQ(calendar.WaitingDay(), 0);
        if (s.waiting > 0) expectedClaims.push_back(s.waiting);
    }
    EXPECT_EQ(claimed, expectedClaims);
}

TEST_F(DailyRewardsTest, WaitingDayIsAsOfTheLastRecomputeButClaimReadsTheClock) {
    DailyRewards calendar = Make();
    ASSERT_EQ(calendar.Claim(), 1);
    today_ += 1;
    EXPECT_EQ(calendar.WaitingDay(), 0);  // not recomputed yet
    today_ += 1;                          // a day missed since the last claim
    EXPECT_EQ(calendar.Claim(), 1);       // not day 2, which the stale value would have suggested
}

TEST_F(DailyRewardsTest, StateSurvivesANewCalendarOverTheSameStore) {
    {
        DailyRewards calendar = Make();
        ASSERT_EQ(calendar.Claim(), 1);
    }
    EXPECT_EQ(store_.GetInt(DailyRewards::kLastClaimDateKey), 20000);
    EXPECT_EQ(store_.GetInt(DailyRewards::kLastClaimedDayKey), 1);
    {
        DailyRewards sameDay = Make();
        EXPECT_EQ(sameDay.WaitingDay(), 0);
    }
    today_ += 1;
    DailyRewards nextDay = Make();
    EXPECT_EQ(nextDay.WaitingDay(), 2);

    // A stored day past the end of a shorter list continues at day 1.
    store_.SetInt(DailyRewards::kLastClaimedDayKey, 7);
    nextDay.Recompute();
    EXPECT_EQ(nextDay.WaitingDay(), 1);
}

// A save whose last claim lies ahead of the clock (a clock set back, or a run that played many
// days ahead) pays nothing until the clock passes it, and says why once, not at every map.
TEST_F(DailyRewardsTest, AClockBehindTheLastClaimWarnsOnce) {
    Platform::MemorySink log;
    Platform::ScopedLogSink capture(log);
    store_.SetInt(DailyRewards::kLastClaimDateKey, 20000 + 31);  // 2024-11-04
    store_.SetInt(DailyRewards::kLastClaimedDayKey, 2);
    DailyRewards calendar = Make();  // 2024-10-04
    calendar.Recompute();
    EXPECT_EQ(calendar.Claim(), 0);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Warning,
                     "Daily rewards: the clock reads 2024-10-04, before the last claim on 2024-11-04; "
                     "no reward can be claimed until the day after it"))
        << (log.Entries().empty() ? "" : log.Entries()[0].message);
    today_ = 20000 + 31;
    EXPECT_EQ(calendar.Claim(), 0);  // the day of the last claim: nothing, and no warning
    today_ += 1;
    EXPECT_EQ(calendar.Claim(), 3);  // the streak goes on
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);
}

TEST_F(DailyRewardsTest, RewardRecordsAreOneBased) {
    DailyRewards calendar = Make();
    EXPECT_EQ(calendar.DayCount(), 3);
    EXPECT_EQ(calendar.Reward(2).amount, 250);
    EXPECT_EQ(calendar.Reward(3).description, "weapon_awp");
    for (int day : {0, 4, -1}) {
        try {
            (void)calendar.Reward(day);
            ADD_FAILURE() << day;
        } catch (const Platform::IndexOutOfRangeError& e) {
            EXPECT_EQ(std::string(e.what()), "daily reward day " + std::to_string(day) + " is outside 1..3");
        }
    }
}

TEST_F(DailyRewardsTest, ClaimHandlersMayLeaveJoinOrFailDuringTheEvent) {
    DailyRewards calendar = Make();
    std::vector<std::string> calls;
    DailyRewards::SubscriptionId second = 0;
    calendar.SubscribeClaimed([&](int day) {
        calls.push_back("first " + std::to_string(day));
        calendar.UnsubscribeClaimed(second);  // not yet called: skipped
        calendar.SubscribeClaimed([&](int d) { calls.push_back("joined " + std::to_string(d)); });
        EXPECT_EQ(calendar.Claim(), 0);  // already claimed today; no nested event
        throw std::runtime_error("handler failed");
    });
    second = calendar.SubscribeClaimed([&](int) { calls.push_back("second"); });
    const auto third = calendar.SubscribeClaimed([&](int day) {
        calls.push_back("third " + std::to_string(calendar.WaitingDay()) + " " + std::to_string(day));
    });

    EXPECT_THROW(calendar.Claim(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 0 1"}));
    EXPECT_EQ(store_.GetInt(DailyRewards::kLastClaimedDayKey), 1);  // stored before the handlers ran

    calls.clear();
    calendar.UnsubscribeClaimed(third);
    calendar.UnsubscribeClaimed(0);  // never a subscription: ignored
    today_ += 1;
    EXPECT_THROW(calendar.Claim(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "joined 2"}));
}

TEST(DailyRewards, EmptyCalendarNeverHasAReward) {
    DailyRewards empty;
    empty.Recompute();
    EXPECT_EQ(empty.WaitingDay(), 0);
    EXPECT_EQ(empty.Claim(), 0);

    Platform::PreferenceStore store;
    DailyRewards noDays({}, store, [] { return 5; });
    EXPECT_EQ(noDays.Claim(), 0);
    EXPECT_FALSE(store.HasKey(DailyRewards::kLastClaimDateKey));
}

}  // namespace

namespace {

TEST(DayClock, LocalDayIsWithinADayOfTheUtcDay) {
    const long utcDay = static_cast<long>(std::time(nullptr) / 86400);
    EXPECT_LE(std::labs(Platform::LocalDayNumber() - utcDay), 1L);
}

}  // namespace
