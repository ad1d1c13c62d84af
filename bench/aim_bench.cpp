// The aim rig of the default pack's first level, as its weapon spawner wires it, with a
// finger held on the look pad so that the aim ray, the look, the adaptation and the crosshair all
// run: cost and heap allocations of a steady aiming frame.
#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"
#include "framework/level/level_brain.hpp"
#include "framework/states/states.hpp"
#include "game_types.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/ui/screen.hpp"
#include "shooting/aim/camera_move.hpp"
#include "shooting/firing/shoot_controller.hpp"

namespace {

void BM_AimingFrame(benchmark::State& state) {
    Platform::Log::SetConsoleFallback(false);
    ratshot::RegisterGameTypes();
    Vantor::Core::States::ResetStateInstances();
    Platform::Runtime runtime({.contentDir = RATSHOT_DEFAULT_CONTENT, .seed = 1});
    Platform::ScriptedInput script;
    runtime.input().SetSource(&script);
    runtime.LoadScene("SampleScene");
    constexpr double kFrame = 1.0 / 60.0;
    runtime.Step(kFrame);

    auto* level = Vantor::Core::Level::LevelBrain::Instance()->currentLevelObject.get();
    auto* camera = level->GetComponentInChildren<CameraMove>();
    auto* shooter = level->GetComponentInChildren<ShootController>();
    for (int i = 0; i < 150; ++i) runtime.Step(kFrame);  // travel to the first group
    script.Press(script.elapsed() + kFrame / 2,
                 {Platform::Screen::width() / 2.0f, Platform::Screen::height() / 2.0f});
    for (int i = 0; i < 60; ++i) runtime.Step(kFrame);  // raised, on the rat

    Bench::AllocationTally allocations;
    for (auto _ : state) allocations.Measure([&] { runtime.Step(kFrame); });
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["aiming"] = camera->zoomProgress == CameraMove::ZoomProgress::ZoomIn ? 1 : 0;
    state.counters["on_rat"] = shooter->lastTargetisMouse ? 1 : 0;
    Platform::Log::SetConsoleFallback(true);
}
BENCHMARK(BM_AimingFrame);

}  // namespace
