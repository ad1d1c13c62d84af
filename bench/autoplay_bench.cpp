// The bot playing a whole level of the default pack, from the boot of the game scene to the
// win: simulated seconds per wall second. The first level is short; the largest has 32 rats.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "alloc_counter.hpp"

#include "autoplay/bot.hpp"
#include "autoplay/play_watch.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/startup/game_brain.hpp"
#include "framework/states/states.hpp"
#include "game_types.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input_system.hpp"
#include "platform/runtime/runtime.hpp"

namespace {

// The bot on a level of the default pack, booted from the game scene; `Start` hands the input to
// the bot or to what wraps it.
struct BotOnLevel {
    struct FreshStates {
        FreshStates() { Vantor::Core::States::ResetStateInstances(); }
    } fresh;
    Platform::Runtime runtime{{.contentDir = RATSHOT_DEFAULT_CONTENT, .seed = 1}};
    Autoplay::Bot bot;
    Autoplay::PlayWatch watch;

    void Start(int level, Platform::InputSource& source) {
        Vantor::Core::PrefsBrain::SetLevelIndex(level - 1);
        Vantor::Core::PrefsBrain::SetLevelNumber(level);
        runtime.input().SetSource(&source);
        runtime.LoadScene("SampleScene");
    }
    ~BotOnLevel() { runtime.input().SetSource(nullptr); }
};

void BM_AutoplayWholeLevel(benchmark::State& state) {
    Platform::Log::SetConsoleFallback(false);
    ratshot::RegisterGameTypes();
    const int level = static_cast<int>(state.range(0));
    constexpr double kFrame = 1.0 / 60.0;
    double simulated = 0.0, wall = 0.0;
    int won = 0;
    for (auto _ : state) {
        BotOnLevel run;
        Autoplay::Bot& bot = run.bot;
        Autoplay::PlayWatch& watch = run.watch;
        run.Start(level, bot);
        const auto start = std::chrono::steady_clock::now();
        int frames = 0;
        // The bot plays on into the next level after a win: the first win ends the run.
        for (; !bot.stopped() && watch.levelsWon() == 0 && frames < 60 * 600; ++frames) {
            run.runtime.Step(kFrame);
            watch.Poll();
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += frames * kFrame;
        won += watch.levelsWon();
    }
    state.counters["sim_s_per_wall_s"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["sim_s_per_level"] = simulated / static_cast<double>(state.iterations());
    state.counters["won"] = static_cast<double>(won) / static_cast<double>(state.iterations());
    Platform::Log::SetConsoleFallback(true);
}
BENCHMARK(BM_AutoplayWholeLevel)->Arg(1)->Arg(14)->Unit(benchmark::kMillisecond);

// Counts the bot's own allocations apart from the game's: only those made inside its frame call,
// in play (the game state is gameplay) apart from those between levels (screens and the store).
class CountedBot final : public Platform::InputSource {
  public:
    explicit CountedBot(Autoplay::Bot& bot) : bot_(bot) {}
    void Feed(Platform::InputSystem& input, const Platform::TimeState& time) override {
        auto* game = Vantor::Core::GameBrain::Instance().get();
        const bool play = game && game->CurrentState() == Vantor::Core::States::GamePlayState::Instance();
        (play ? play_ : screens_).Measure([&] { bot_.Feed(input, time); });
    }
    std::uint64_t play() const { return play_.Count(); }
    std::uint64_t screens() const { return screens_.Count(); }

  private:
    Autoplay::Bot& bot_;
    Bench::AllocationTally play_, screens_;
};

// Heap allocations of the default pack's levels, from the boot of the game scene: those of the
// bot's frame calls in play and between levels, and those of the whole frames (the game's and the
// bot's); over the first level played and over the one after it, which the bot plays on into.
void BM_AutoplayLevelAllocations(benchmark::State& state) {
    Platform::Log::SetConsoleFallback(false);
    ratshot::RegisterGameTypes();
    const int level = static_cast<int>(state.range(0));
    constexpr double kFrame = 1.0 / 60.0;
    std::uint64_t play[2] = {}, screens[2] = {}, frame[2] = {};
    for (auto _ : state) {
        BotOnLevel run;
        Autoplay::Bot& player = run.bot;
        Autoplay::PlayWatch& watch = run.watch;
        CountedBot counted(player);
        run.Start(level, counted);
        Bench::AllocationTally whole[2];
        std::uint64_t playBefore = 0, screensBefore = 0;
        for (int frames = 0; !player.stopped() && watch.levelsWon() < 2 && frames < 60 * 1200; ++frames) {
            const int played = watch.levelsWon();
            whole[played].Measure([&] { run.runtime.Step(kFrame); });
            watch.Poll();
            if (watch.levelsWon() == 1 && played == 0) {
                play[0] += playBefore = counted.play();
                screens[0] += screensBefore = counted.screens();
            }
        }
        play[1] += counted.play() - playBefore;
        screens[1] += counted.screens() - screensBefore;
        for (int i = 0; i < 2; ++i) frame[i] += whole[i].Count();
    }
    const auto n = static_cast<double>(state.iterations());
    const char* const which[2] = {"first", "next"};
    for (int i = 0; i < 2; ++i) {
        const std::string suffix = std::string("_") + which[i] + "_level";
        state.counters["bot_play_allocs" + suffix] = static_cast<double>(play[i]) / n;
        state.counters["bot_screen_allocs" + suffix] = static_cast<double>(screens[i]) / n;
        state.counters["frame_allocs" + suffix] = static_cast<double>(frame[i]) / n;
    }
    Platform::Log::SetConsoleFallback(true);
}
BENCHMARK(BM_AutoplayLevelAllocations)->Arg(1)->Arg(14)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
