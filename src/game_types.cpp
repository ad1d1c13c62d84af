/*
 * Runs the engine's type registration and then that of each game area, once per process. The flag
 * is set before the first call, so a repeated or nested call returns at once.
 */
#include "game_types.hpp"

#include "ads/register_ads.hpp"
#include "framework/register_framework.hpp"
#include "platform/engine_types.hpp"
#include "progression/register_progression.hpp"
#include "shooting/register_shooting.hpp"
#include "store/register_store.hpp"
#include "targets/register_targets.hpp"

namespace ratshot {

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Platform::RegisterEngineTypes();
    RegisterFramework();
    RegisterShooting();
    RegisterTargets();
    RegisterAds();
    RegisterStore();
    RegisterProgression();
}

}  // namespace ratshot
