// The aim rig of the default pack's first level, as its weapon spawner wires it, with a
// finger held on the look pad so that the aim ray, the look, the adaptation and the crosshair all
// run: cost and heap allocations of a steady aiming frame.
#include <benchmark/benchmark.h>

#include "default_pack_run.hpp"
#include "framework/level/level_brain.hpp"
#include "shooting/aim/camera_move.hpp"
#include "shooting/firing/shoot_controller.hpp"

namespace {

void BM_AimingFrame(benchmark::State& state) {
    Bench::DefaultPackRun game;
    game.runtime.LoadScene("SampleScene");
    game.Steps(1);

    auto* level = Vantor::Core::Level::LevelBrain::Instance()->currentLevelObject.get();
    auto* camera = level->GetComponentInChildren<CameraMove>();
    auto* shooter = level->GetComponentInChildren<ShootController>();
    game.Steps(150);  // travel to the first group
    game.PressCentre();
    game.Steps(60);  // raised, on the rat

    game.MeasureFrames(state);
    state.counters["aiming"] = camera->zoomProgress == CameraMove::ZoomProgress::ZoomIn ? 1 : 0;
    state.counters["on_rat"] = shooter->lastTargetisMouse ? 1 : 0;
}
BENCHMARK(BM_AimingFrame);

}  // namespace
