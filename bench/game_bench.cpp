// The game booted from the default pack: cost of a steady-state frame of the main scene, its heap
// allocations, and how many simulated seconds run per wall second.
#include <benchmark/benchmark.h>

#include "default_pack_run.hpp"

namespace {

void BM_GameFrame(benchmark::State& state) {
    Bench::DefaultPackRun game;
    game.runtime.LoadScene("SampleScene");
    game.Steps(120);  // boot and warm-up
    game.MeasureFrames(state);
    state.counters["simulated_s_per_wall_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * Bench::kFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameFrame);

}  // namespace
