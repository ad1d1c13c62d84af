/*
 * Turns the local calendar date into a count of days since 1970-01-01.
 */
#include "platform/calendar/day_clock.hpp"

#include <chrono>
#include <ctime>

namespace Platform {

int LocalDayNumber() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::chrono::year_month_day date{std::chrono::year(local.tm_year + 1900),
                                           std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                           std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    // Counting dates rather than elapsed seconds keeps neighbouring days exactly 1 apart across
    // clock changes; 2024-01-01 gives 19723.
    return static_cast<int>(std::chrono::sys_days(date).time_since_epoch().count());
}

}  // namespace Platform
