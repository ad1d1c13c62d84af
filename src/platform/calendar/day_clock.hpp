#pragma once
// The calendar's notion of "today": a day number that grows by one at each local midnight.
#include <functional>

namespace Platform {

// Returns the current local calendar day as a day number (days since 1970-01-01). Tests pass
// their own function to drive the calendar through chosen days.
using DayClock = std::function<int()>;

// Days since 1970-01-01 in the machine's local time zone.
int LocalDayNumber();

}  // namespace Platform
