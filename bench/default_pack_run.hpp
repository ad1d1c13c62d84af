#pragma once
// The game over the default pack from a fresh save, its input scripted and the console quiet, and
// the steady-frame measurement (cost and heap allocations per frame) the game's benchmarks report.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.hpp"
#include "framework/settings/global_settings_holder.hpp"
#include "framework/states/states.hpp"
#include "game_types.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/ui/screen.hpp"

namespace Bench {

inline constexpr double kFrame = 1.0 / 60.0;

// Runs before the runtime exists: types registered, no state singletons of an earlier run.
struct QuietGame {
    QuietGame() {
        Platform::Log::SetConsoleFallback(false);
        ratshot::RegisterGameTypes();
        Vantor::Core::States::ResetStateInstances();
    }
    ~QuietGame() { Platform::Log::SetConsoleFallback(true); }
    QuietGame(const QuietGame&) = delete;
    QuietGame& operator=(const QuietGame&) = delete;
};

struct DefaultPackRun {
    QuietGame quiet;
    Platform::Runtime runtime;
    Platform::ScriptedInput script;

    explicit DefaultPackRun(const std::string& contentDir = RATSHOT_DEFAULT_CONTENT)
        : runtime({.contentDir = contentDir, .seed = 1}) {
        GlobalSettingsHolder::SetResourceLookup(nullptr);
        runtime.input().SetSource(&script);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) runtime.Step(kFrame);
    }
    // A finger held on the middle of the screen from the next frame on.
    void PressCentre() {
        script.Press(script.elapsed() + kFrame / 2, {static_cast<float>(Platform::Screen::width()) / 2.0f,
                                                     static_cast<float>(Platform::Screen::height()) / 2.0f});
    }
    // One measured frame. Kept out of line so that a profiler can count the measured frames alone
    // (valgrind --tool=callgrind --toggle-collect='Bench::DefaultPackRun::MeasuredFrame()').
    [[gnu::noinline]] void MeasuredFrame() { runtime.Step(kFrame); }
    // One frame per iteration; the allocations the benchmark library makes around them do not count.
    void MeasureFrames(benchmark::State& state) {
        AllocationTally allocations;
        for (auto _ : state) allocations.Measure([&] { MeasuredFrame(); });
        state.counters["allocs_per_frame"] =
            static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    }
};

}  // namespace Bench
