// The game booted from the default pack: cost of a steady-state frame of the main scene, its heap
// allocations, and how many simulated seconds run per wall second.
#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"
#include "framework/states/states.hpp"
#include "game_types.hpp"
#include "platform/core/log.hpp"
#include "platform/runtime/runtime.hpp"

namespace {

void BM_GameFrame(benchmark::State& state) {
    Platform::Log::SetConsoleFallback(false);
    ratshot::RegisterGameTypes();
    Vantor::Core::States::ResetStateInstances();
    Platform::Runtime runtime({.contentDir = RATSHOT_DEFAULT_CONTENT, .seed = 1});
    runtime.LoadScene("SampleScene");
    constexpr double kFrame = 1.0 / 60.0;
    for (int i = 0; i < 120; ++i) runtime.Step(kFrame);  // boot and warm-up
    Bench::AllocationTally allocations;
    for (auto _ : state) allocations.Measure([&] { runtime.Step(kFrame); });
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["simulated_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
    Platform::Log::SetConsoleFallback(true);
}
BENCHMARK(BM_GameFrame);

}  // namespace
