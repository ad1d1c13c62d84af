#include "platform/calendar/daily_rewards.hpp"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <utility>

#include "platform/core/engine_services.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/preferences.hpp"

namespace Platform {
namespace {

// A day number as the calendar date it stands for, for people to read.
std::string DateText(int day) {
    if (day < DailyRewards::kEarliestDay || day > DailyRewards::kLatestDay)
        return "day " + std::to_string(day);
    const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(day))};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

}  // namespace

DailyRewards::DailyRewards() = default;

DailyRewards::DailyRewards(std::vector<DailyReward> days, PreferenceStore& store, DayClock clock)
    : days_(std::move(days)), store_(&store), clock_(std::move(clock)) {
    if (!clock_) clock_ = LocalDayNumber;
    Recompute();
}

const DailyReward& DailyRewards::Reward(int day) const {
    if (day < 1 || day > DayCount()) {
        throw IndexOutOfRangeError("daily reward day " + std::to_string(day) + " is outside 1.." +
                                   std::to_string(DayCount()));
    }
    return days_[static_cast<std::size_t>(day - 1)];
}

void DailyRewards::Recompute() {
    waitingDay_ = 0;
    if (days_.empty() || store_ == nullptr) return;
    today_ = clock_();
    const std::optional<int> claimed = LastClaimDate(*store_);
    if (!claimed) {
        waitingDay_ = 1;
        return;
    }
    const int lastClaim = *claimed;
    const std::int64_t gap = std::int64_t{today_} - lastClaim;
    if (gap < 0 && !warnedClockBehind_) {
        warnedClockBehind_ = true;
        Log::Warning("Daily rewards: the clock reads " + DateText(today_) + ", before the last claim on " +
                     DateText(lastClaim) + "; no reward can be claimed until the day after it");
    }
    if (gap <= 0) return;  // claimed today, or the clock reads a day before the last claim
    if (gap > 1) {
        waitingDay_ = 1;  // a day was missed: the streak starts again
        return;
    }
    // A stored day outside the list (the list got shorter, or a damaged value) continues at day 1.
    const int last = store_->GetInt(kLastClaimedDayKey);
    waitingDay_ = last >= 1 && last < DayCount() ? last + 1 : 1;
}

std::optional<int> DailyRewards::LastClaimDate(const PreferenceStore& store) {
    return store.FindIntIn(kLastClaimDateKey, kEarliestDay, kLatestDay, "day of a claim",
                           "it counts as never claimed");
}

int DailyRewards::Claim() {
    Recompute();
    const int day = waitingDay_;
    if (day == 0) return 0;
    store_->SetInt(kLastClaimDateKey, today_);
    store_->SetInt(kLastClaimedDayKey, day);
    waitingDay_ = 0;
    RaiseClaimed(day);
    return day;
}

DailyRewards::SubscriptionId DailyRewards::SubscribeClaimed(ClaimHandler handler) {
    const SubscriptionId id = nextId_++;
    subscribers_.push_back({id, std::move(handler)});
    return id;
}

void DailyRewards::UnsubscribeClaimed(SubscriptionId id) {
    if (id == 0) return;
    for (auto it = subscribers_.begin(); it != subscribers_.end(); ++it) {
        if (it->id != id) continue;
        if (raising_ > 0) {
            it->id = 0;  // skipped by the walk in progress, erased after it
        } else {
            subscribers_.erase(it);
        }
        return;
    }
}

void DailyRewards::RaiseClaimed(int day) {
    ++raising_;
    std::exception_ptr first;
    // Walk the subscribers present when the event started; later ones are appended past `count`.
    const std::size_t count = subscribers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (subscribers_[i].id == 0 || !subscribers_[i].handler) continue;
        // A copy: the handler may subscribe, which can move the stored one while it runs.
        const ClaimHandler handler = subscribers_[i].handler;
        try {
            handler(day);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (--raising_ == 0) std::erase_if(subscribers_, [](const Subscriber& s) { return s.id == 0; });
    if (first) std::rethrow_exception(first);
}

DailyRewards& DailyRewards::Current() {
    return CurrentService(&EngineServices::dailyRewards, "DailyRewards");
}

}  // namespace Platform
