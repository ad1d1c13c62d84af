/*
 * Makes the progression components creatable by name, then adds the content rules for the map,
 * loot, daily rewards and missions.
 */
#include "progression/register_progression.hpp"

#include "progression/daily/daily_checks.hpp"
#include "progression/loot/loot_checks.hpp"
#include "progression/map/map_checks.hpp"
#include "progression/missions/missions_checks.hpp"
#include "progression/progression_types.hpp"

void RegisterProgression() {
    RegisterProgressionTypes();
    RegisterMapChecks();
    RegisterLootChecks();
    RegisterDailyChecks();
    RegisterMissionsChecks();
}
