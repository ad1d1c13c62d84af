// A steady gameplay frame of the default pack's largest level: its current group's rats
// animating, physics with a bullet in flight, the aim ray of a raised weapon held on a rat, and a
// running tween. Cost and heap allocations per frame. BM_BareLibraryFrameLargestLevel
// (floor_bench.cpp) is the floor to hold it against.
#include <benchmark/benchmark.h>

#include "largest_level.hpp"
#include "shooting/firing/shoot_controller.hpp"

namespace {

using Vantor::Core::Level::LevelBrain;

void BM_GameplayFrameLargestLevel(benchmark::State& state) {
    Bench::SteadyLargestLevel run;
    run.game.MeasureFrames(state);
    LevelBrain& level = *LevelBrain::Instance();
    const auto* shooter = level.currentLevelObject->GetComponentInChildren<ShootController>();
    state.counters["on_rat"] = shooter->lastTargetisMouse ? 1 : 0;
    state.counters["bullet_flying"] = run.flight->isLerping ? 1 : 0;
    state.counters["kills"] = level.killedRatCountInLevel;
}
BENCHMARK(BM_GameplayFrameLargestLevel);

}  // namespace
