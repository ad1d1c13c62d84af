// Heap allocations over a whole level played by the bot: the default pack's largest level, from
// its first frame of play to the frame its last rat dies. Level load and the pools' warm-up at the
// level's start are not counted. The game's frames and the bot's own per-frame call are counted
// apart: the bot is the driver, not the game.
//
// With RATSHOT_ALLOC_WATCH=1 each allocation of the game's frames passes Bench::AllocationSeen,
// where a debugger shows its origin:
//   RATSHOT_ALLOC_WATCH=1 gdb -batch -ex 'break Bench::AllocationSeen' -ex 'commands' -ex 'bt 14'
//       -ex 'c' -ex 'end' -ex run --args build/default/ratshot_bench
//       --benchmark_filter=BM_LevelAllocations
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "alloc_counter.hpp"
#include "autoplay/bot.hpp"
#include "framework/level/level_brain.hpp"
#include "largest_level.hpp"
#include "platform/input/input_system.hpp"

namespace {

using Vantor::Core::Level::LevelBrain;

// The bot, its allocations counted around each call the input system makes to it.
class CountedBot final : public Platform::InputSource {
  public:
    Autoplay::Bot bot;
    bool watch = false;
    std::uint64_t allocations = 0;

    void Feed(Platform::InputSystem& input, const Platform::TimeState& time) override {
        Bench::SetAllocationWatch(false);
        const std::uint64_t before = Bench::AllocationCount();
        bot.Feed(input, time);
        allocations += Bench::AllocationCount() - before;
        Bench::SetAllocationWatch(watch);
    }
};

struct LevelCount {
    std::uint64_t all = 0, news = 0, mallocs = 0;  // the frames, the bot's calls included
    std::uint64_t bot = 0;
    int frames = 0;
    int kills = 0;
    bool won = false;
};

// Plays the largest level `plays` times over, counting the last play: the first after the boot
// also pays for what the process does once (its first touch, its first ragdolls' first physics).
LevelCount PlayLargestLevel(bool watch, int plays) {
    Bench::DefaultPackRun game;
    const int index = Bench::LargestLevel();
    game.runtime.prefs().SetInt("levelindex", index);
    game.runtime.prefs().SetInt("levelnum", index + 1);
    CountedBot counted;
    game.runtime.input().SetSource(&counted);
    game.runtime.LoadScene("SampleScene");
    LevelCount count;
    LevelBrain* level = nullptr;
    for (int play = 0; play < plays; ++play) {
        if (play > 0) {
            for (int i = 0; i < 600 && level && !level->IsLevelEnded(); ++i) game.Steps(1);
            if (level) level->LoadSameLevel(true, true);
        }
        level = LevelBrain::Instance().get();
        for (int i = 0; i < 600 && !(level && level->isLevelStarted); ++i) {
            game.Steps(1);
            level = LevelBrain::Instance().get();
        }
        if (!level) return count;
        if (play + 1 < plays)
            for (int i = 0; i < 60 * 600 && !level->IsLevelEnded() && !counted.bot.stopped(); ++i)
                game.Steps(1);
    }
    counted.watch = watch;
    counted.allocations = 0;
    const std::uint64_t all = Bench::AllocationCount(), news = Bench::NewCount(),
                        mallocs = Bench::MallocCount();
    for (; !level->IsLevelEnded() && !counted.bot.stopped() && count.frames < 60 * 600; ++count.frames) {
        Bench::SetAllocationWatch(watch);
        game.MeasuredFrame();
        Bench::SetAllocationWatch(false);
    }
    counted.watch = false;
    count.all = Bench::AllocationCount() - all;
    count.news = Bench::NewCount() - news;
    count.mallocs = Bench::MallocCount() - mallocs;
    count.bot = counted.allocations;
    count.kills = level->killedRatCountInLevel;
    count.won = level->IsLevelEnded();
    game.runtime.input().SetSource(nullptr);
    return count;
}

void BM_LevelAllocations(benchmark::State& state) {
    const char* env = std::getenv("RATSHOT_ALLOC_WATCH");
    const bool watch = env && *env && *env != '0';
    LevelCount count;
    for (auto _ : state) count = PlayLargestLevel(watch, static_cast<int>(state.range(0)));
    const auto per = [&](double n) { return count.frames > 0 ? n / count.frames : 0.0; };
    const double game = static_cast<double>(count.all - count.bot);
    state.counters["game_allocs"] = game;
    state.counters["game_allocs_per_frame"] = per(game);
    state.counters["bot_allocs"] = static_cast<double>(count.bot);
    state.counters["bot_allocs_per_frame"] = per(static_cast<double>(count.bot));
    state.counters["new_calls"] = static_cast<double>(count.news);
    state.counters["malloc_calls"] = static_cast<double>(count.mallocs);
    state.counters["frames"] = count.frames;
    state.counters["kills"] = count.kills;
    state.counters["won"] = count.won ? 1 : 0;
}
// 1: the first level after the boot; 2 and 3: the same level played again.
BENCHMARK(BM_LevelAllocations)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
