// A steady gameplay frame of the teaching level with its hints live: the finger held with the aim
// on the rat, so that every physics step casts the hints' ray and shows the release hint. Cost and
// heap allocations per frame.
#include <benchmark/benchmark.h>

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
#include "platform/ui/screen.hpp"
#include "targets/tutorial/tutorial.hpp"

namespace {

void BM_GameplayFrameTeachingLevelWithHints(benchmark::State& state) {
    Platform::Log::SetConsoleFallback(false);
    ratshot::RegisterGameTypes();
    Vantor::Core::States::ResetStateInstances();
    Platform::Runtime runtime({.contentDir = RATSHOT_DEFAULT_CONTENT, .seed = 1});
    GlobalSettingsHolder::SetResourceLookup(nullptr);
    Platform::ScriptedInput script;
    runtime.input().SetSource(&script);
    runtime.LoadScene("SampleScene");  // a fresh save starts on the teaching level
    constexpr double kFrame = 1.0 / 60.0;
    for (int i = 0; i < 200; ++i) runtime.Step(kFrame);
    script.Press(script.elapsed() + kFrame / 2,
                 {Platform::Screen::width() / 2.0f, Platform::Screen::height() / 2.0f});
    for (int i = 0; i < 70; ++i) runtime.Step(kFrame);

    Bench::AllocationTally allocations;
    for (auto _ : state) allocations.Measure([&] { runtime.Step(kFrame); });
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    Platform::SceneObject* level = Vantor::Core::Level::LevelBrain::Instance()->currentLevelObject.get();
    const Tutorial* hints = level ? level->GetComponentInChildren<Tutorial>() : nullptr;
    state.counters["release_hint"] =
        hints && hints->tutorialStateList.size() > 2 && hints->tutorialStateList[2]->activeSelf() ? 1 : 0;
    Platform::Log::SetConsoleFallback(true);
}
BENCHMARK(BM_GameplayFrameTeachingLevelWithHints);

}  // namespace
