#pragma once
// The daily-rewards calendar: a list of days, one claim per calendar day.
//
// Rules:
// - the first claim ever is day 1;
// - a claim on the calendar day after the previous claim advances to the next day, and after the
//   last day wraps to day 1 again;
// - a later claim after one or more days without a claim starts again at day 1;
// - nothing can be claimed on the day of a claim, nor while the clock reads a day before the last
//   claim (a clock set back must not hand out a second reward for the same streak); the first time
//   a calendar finds its clock behind the last claim it logs a warning with both dates.
//
// The state lives in the preference store under "dailyRewards_lastClaimDate" (the clock's day
// number of the last claim) and "dailyRewards_lastClaimedDay" (the 1-based day then claimed), so a
// new calendar over the same store carries on where the last one stopped.
#include <functional>
#include <string>
#include <vector>

#include <optional>

#include "platform/calendar/day_clock.hpp"

namespace Platform {

class PreferenceStore;

struct DailyReward {
    int amount = 0;
    std::string description;

    template <class V>
    void Reflect(V& v) {
        v("amount", amount);
        v("description", description);
    }
};

class DailyRewards {
  public:
    using ClaimHandler = std::function<void(int day)>;
    using SubscriptionId = int;  // 0 is never a subscription

    static constexpr const char* kLastClaimDateKey = "dailyRewards_lastClaimDate";
    static constexpr const char* kLastClaimedDayKey = "dailyRewards_lastClaimedDay";
    // The days a claim can have been made on: 0001-01-01 to 9999-12-31, as days since 1970-01-01.
    static constexpr int kEarliestDay = -719162;
    static constexpr int kLatestDay = 2932896;
    // The day of the last claim under `store`, nothing when there is none; a day no calendar has
    // counts as none, with a warning.
    static std::optional<int> LastClaimDate(const PreferenceStore& store);

    // A calendar with no days: nothing is ever claimable.
    DailyRewards();
    // `store` must outlive the calendar. Computes the waiting day at once.
    DailyRewards(std::vector<DailyReward> days, PreferenceStore& store, DayClock clock = LocalDayNumber);
    DailyRewards(const DailyRewards&) = delete;
    DailyRewards& operator=(const DailyRewards&) = delete;

    int DayCount() const { return static_cast<int>(days_.size()); }
    // The record of a 1-based day; Platform::IndexOutOfRangeError outside 1..DayCount().
    const DailyReward& Reward(int day) const;

    // Reads the clock and the stored state again (the clock may have passed midnight).
    void Recompute();
    // The 1-based day waiting to be claimed, as of the last Recompute() or Claim(); 0 when none.
    int WaitingDay() const { return waitingDay_; }
    bool IsAvailable() const { return waitingDay_ > 0; }

    // Recomputes, then claims the waiting day: stores the claim, then raises the claim event with the
    // day. Returns the claimed day, or 0 when nothing was claimable (no event then).
    int Claim();

    // Claim handlers run in subscription order. A handler may unsubscribe itself or others during the
    // event (those not yet called are then skipped); handlers subscribed during the event wait for the
    // next one. A handler that throws does not keep the others from running; the first exception is
    // rethrown after them, with the claim already stored.
    SubscriptionId SubscribeClaimed(ClaimHandler handler);
    void UnsubscribeClaimed(SubscriptionId id);

    // The calendar installed in the current engine; throws ServiceMissingError when none is.
    static DailyRewards& Current();

  private:
    struct Subscriber {
        SubscriptionId id;
        ClaimHandler handler;
    };

    void RaiseClaimed(int day);

    std::vector<DailyReward> days_;
    PreferenceStore* store_ = nullptr;
    DayClock clock_;
    int today_ = 0;
    int waitingDay_ = 0;
    std::vector<Subscriber> subscribers_;
    SubscriptionId nextId_ = 1;
    int raising_ = 0;
    bool warnedClockBehind_ = false;
};

}  // namespace Platform
