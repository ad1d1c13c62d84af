#pragma once
// The authored days of the daily-rewards calendar: a data asset of the content pack, read once
// when a program makes its calendar.
//
//     {"$type": "DailyRewardCalendar", "days": [{"amount": 250, "description": "coin"}, ...]}
#include <string_view>
#include <vector>

#include "platform/calendar/daily_rewards.hpp"
#include "platform/core/object.hpp"
#include "platform/core/reflect.hpp"

namespace Platform {

class DailyRewardCalendar : public Asset {
  public:
    // The resource name a program reads its calendar from.
    static constexpr std::string_view kResourceName = "Daily Rewards";

    std::vector<DailyReward> days;  // day 1 first

    void Reflect(FieldVisitor& v) override {
        Asset::Reflect(v);
        v("days", days);
    }
};

void RegisterCalendarTypes();

}  // namespace Platform
