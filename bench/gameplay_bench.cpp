// A steady gameplay frame of the default pack's largest level: its current group's rats
// animating, physics with a bullet in flight, the aim ray of a raised weapon held on a rat, and a
// running tween. Cost and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "default_pack_run.hpp"
#include "framework/level/level_brain.hpp"
#include "framework/settings/global_settings_holder.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/tween/tween.hpp"
#include "shooting/aim/camera_move.hpp"
#include "shooting/bullets/lerp_example.hpp"
#include "shooting/firing/shoot_controller.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "targets/rats/rat_kill_trigger.hpp"
#include "targets/scenario/level_scenario.hpp"

namespace {

using Vantor::Core::Level::LevelBrain;

// The entry of the level list with the most rats.
int LargestLevel() {
    const auto& levels = GlobalSettingsHolder::LevelSettings()->Levels;
    int best = 0;
    std::size_t most = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto* scenario = levels[i]->prefab->GetComponentInChildren<LevelScenario>(true);
        std::size_t rats = 0;
        for (const Targets& group : scenario->targetsList) rats += group.mouseList.size();
        if (rats > most) most = rats, best = static_cast<int>(i);
    }
    return best;
}

void BM_GameplayFrameLargestLevel(benchmark::State& state) {
    Bench::DefaultPackRun game;
    const int index = LargestLevel();
    game.runtime.prefs().SetInt("levelindex", index);
    game.runtime.prefs().SetInt("levelnum", index + 1);
    game.runtime.LoadScene("SampleScene");
    game.Steps(200);  // the travel to the first group
    game.PressCentre();
    game.Steps(70);  // raised, on a rat

    // A bullet high over the level that stays in flight for as long as the benchmark runs.
    LevelBrain& level = *LevelBrain::Instance();
    GunData& gun = *WeaponsBrain::Instance()->currentGun;
    Platform::SceneObject* bullet = Platform::Instantiate(
        *gun.bullet, {0, 20, 0}, Platform::Quaternion::identity(), &level.currentLevelObject->transform());
    auto* flight = bullet->GetComponent<LerpExample>();
    flight->InitBullet({0, 20, 0}, {0, 20, 1000}, {}, false);
    flight->lerpTime = 1e6f;
    float swing = 0.0f;
    Platform::TweenEngine::Current()
        .Value(0.0f, 1.0f, 0.5f, [&swing](float v) { swing = v; })
        .SetLoops(-1, Platform::LoopType::Yoyo);
    game.Steps(30);

    game.MeasureFrames(state);
    const auto* shooter = level.currentLevelObject->GetComponentInChildren<ShootController>();
    state.counters["on_rat"] = shooter->lastTargetisMouse ? 1 : 0;
    state.counters["bullet_flying"] = flight->isLerping ? 1 : 0;
    state.counters["kills"] = level.killedRatCountInLevel;
}
BENCHMARK(BM_GameplayFrameLargestLevel);

}  // namespace
