// A steady gameplay frame of the teaching level with its hints live: the finger held with the aim
// on the rat, so that every physics step casts the hints' ray and shows the release hint. Cost and
// heap allocations per frame.
#include <benchmark/benchmark.h>

#include "default_pack_run.hpp"
#include "framework/level/level_brain.hpp"
#include "framework/settings/global_settings_holder.hpp"
#include "platform/prefs/preferences.hpp"
#include "targets/tutorial/tutorial.hpp"

namespace {

void BM_GameplayFrameTeachingLevelWithHints(benchmark::State& state) {
    Bench::DefaultPackRun game;
    game.runtime.LoadScene("SampleScene");  // a fresh save starts on the teaching level
    game.Steps(200);
    game.PressCentre();
    game.Steps(70);

    game.MeasureFrames(state);
    Platform::SceneObject* level = Vantor::Core::Level::LevelBrain::Instance()->currentLevelObject.get();
    const Tutorial* hints = level ? level->GetComponentInChildren<Tutorial>() : nullptr;
    state.counters["release_hint"] =
        hints && hints->tutorialStateList.size() > 2 && hints->tutorialStateList[2]->activeSelf() ? 1 : 0;
}
BENCHMARK(BM_GameplayFrameTeachingLevelWithHints);

}  // namespace
