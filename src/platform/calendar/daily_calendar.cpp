/*
 * Registers the daily reward calendar asset with the type registry by name.
 */
#include "platform/calendar/daily_calendar.hpp"

#include "platform/core/type_registry.hpp"

namespace Platform {

void RegisterCalendarTypes() {
    TypeRegistry::Register<DailyRewardCalendar>("DailyRewardCalendar");
}

}  // namespace Platform
