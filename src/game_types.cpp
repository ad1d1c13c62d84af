/*
 * Runs the registration functions of the engine layer, then those of the game, then the checks, at
 * most once per process. Control goes straight down one list, so a new group joins by adding its
 * header above and its call at the fitting place.
 */
#include "game_types.hpp"

#include "ads/ads_types.hpp"
#include "framework/framework_checks.hpp"
#include "framework/framework_types.hpp"
#include "platform/animation/animation_types.hpp"
#include "platform/audio/audio_types.hpp"
#include "platform/calendar/daily_calendar.hpp"
#include "platform/input/input_types.hpp"
#include "platform/physics/physics_types.hpp"
#include "platform/render/render_types.hpp"
#include "platform/ui/ui_types.hpp"
#include "progression/daily/daily_checks.hpp"
#include "progression/loot/loot_checks.hpp"
#include "progression/map/map_checks.hpp"
#include "progression/missions/missions_checks.hpp"
#include "progression/progression_types.hpp"
#include "shooting/rig_checks.hpp"
#include "shooting/shooting_types.hpp"
#include "shooting/weapons/weapon_checks.hpp"
#include "store/catalogue/store_checks.hpp"
#include "store/store_types.hpp"
#include "targets/bonus/bonus_checks.hpp"
#include "targets/targets_checks.hpp"
#include "targets/targets_types.hpp"

namespace ratshot {

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    // Set before the calls below, so a call made from inside one of them returns at once instead
    // of starting the list again.
    done = true;
    Platform::RegisterAnimationTypes();
    Platform::RegisterAudioTypes();
    Platform::RegisterRenderTypes();
    Platform::RegisterPhysicsTypes();
    Platform::RegisterInputTypes();
    Platform::RegisterUiTypes();
    Platform::RegisterCalendarTypes();
    RegisterFrameworkTypes();
    RegisterShootingTypes();
    RegisterTargetsTypes();
    RegisterAdsTypes();
    RegisterProgressionTypes();
    RegisterStoreTypes();
    // Checks are registered last, when the type functions of both the engine layer and the game
    // have returned.
    RegisterFrameworkChecks();
    RegisterWeaponChecks();
    RegisterRigChecks();
    RegisterTargetsChecks();
    RegisterStoreChecks();
    RegisterMapChecks();
    RegisterLootChecks();
    RegisterDailyChecks();
    RegisterMissionsChecks();
    RegisterBonusChecks();
}

}  // namespace ratshot
