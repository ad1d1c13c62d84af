// A steady gameplay frame of the default pack's largest level: its current group's rats
// animating, physics with a bullet in flight, the aim ray of a raised weapon held on a rat, and a
// running tween. Cost and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "alloc_counter.hpp"
#include "framework/level/level_brain.hpp"
#include "framework/settings/global_settings_holder.hpp"
#include "framework/states/states.hpp"
#include "game_types.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/screen.hpp"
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
    Platform::Log::SetConsoleFallback(false);
    ratshot::RegisterGameTypes();
    Vantor::Core::States::ResetStateInstances();
    Platform::Runtime runtime({.contentDir = RATSHOT_DEFAULT_CONTENT, .seed = 1});
    GlobalSettingsHolder::SetResourceLookup(nullptr);
    Platform::ScriptedInput script;
    runtime.input().SetSource(&script);
    const int index = LargestLevel();
    runtime.prefs().SetInt("levelindex", index);
    runtime.prefs().SetInt("levelnum", index + 1);
    runtime.LoadScene("SampleScene");
    constexpr double kFrame = 1.0 / 60.0;
    for (int i = 0; i < 200; ++i) runtime.Step(kFrame);  // the travel to the first group
    script.Press(script.elapsed() + kFrame / 2,
                 {Platform::Screen::width() / 2.0f, Platform::Screen::height() / 2.0f});
    for (int i = 0; i < 70; ++i) runtime.Step(kFrame);  // raised, on a rat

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
    for (int i = 0; i < 30; ++i) runtime.Step(kFrame);

    Bench::AllocationTally allocations;
    for (auto _ : state) allocations.Measure([&] { runtime.Step(kFrame); });
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    const auto* shooter = level.currentLevelObject->GetComponentInChildren<ShootController>();
    state.counters["on_rat"] = shooter->lastTargetisMouse ? 1 : 0;
    state.counters["bullet_flying"] = flight->isLerping ? 1 : 0;
    state.counters["kills"] = level.killedRatCountInLevel;
    Platform::Log::SetConsoleFallback(true);
}
BENCHMARK(BM_GameplayFrameLargestLevel);

}  // namespace
