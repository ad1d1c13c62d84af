// The bot playing a whole level of the default pack, from the boot of the game scene to the
// win: simulated seconds per wall second. The first level is short; the largest has 32 rats.
#include <benchmark/benchmark.h>

#include <chrono>

#include "autoplay/bot.hpp"
#include "autoplay/play_watch.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/states/states.hpp"
#include "game_types.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input_system.hpp"
#include "platform/runtime/runtime.hpp"

namespace {

void BM_AutoplayWholeLevel(benchmark::State& state) {
    Platform::Log::SetConsoleFallback(false);
    ratshot::RegisterGameTypes();
    const int level = static_cast<int>(state.range(0));
    constexpr double kFrame = 1.0 / 60.0;
    double simulated = 0.0, wall = 0.0;
    int won = 0;
    for (auto _ : state) {
        Vantor::Core::States::ResetStateInstances();
        Platform::Runtime runtime({.contentDir = RATSHOT_DEFAULT_CONTENT, .seed = 1});
        Vantor::Core::PrefsBrain::SetLevelIndex(level - 1);
        Vantor::Core::PrefsBrain::SetLevelNumber(level);
        Autoplay::Bot bot;
        Autoplay::PlayWatch watch;
        runtime.input().SetSource(&bot);
        runtime.LoadScene("SampleScene");
        const auto start = std::chrono::steady_clock::now();
        int frames = 0;
        // The bot plays on into the next level after a win: the first win ends the run.
        for (; !bot.stopped() && watch.levelsWon() == 0 && frames < 60 * 600; ++frames) {
            runtime.Step(kFrame);
            watch.Poll();
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += frames * kFrame;
        won += watch.levelsWon();
        runtime.input().SetSource(nullptr);
    }
    state.counters["sim_s_per_wall_s"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["sim_s_per_level"] = simulated / static_cast<double>(state.iterations());
    state.counters["won"] = static_cast<double>(won) / static_cast<double>(state.iterations());
    Platform::Log::SetConsoleFallback(true);
}
BENCHMARK(BM_AutoplayWholeLevel)->Arg(1)->Arg(14)->Unit(benchmark::kMillisecond);

}  // namespace
