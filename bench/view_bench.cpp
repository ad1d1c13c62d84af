// One frame of the view: the largest level of the default pack (32 rats) while aiming, with its
// interface, drawn at 1280x720 on the software renderer (SDL's offscreen driver, Mesa llvmpipe).
// Reports the median and the 99th percentile of the drawing alone; the game's frame is not in it.
//
// The window's loop: what `ratshot play --bot` does each frame (a game frame, the drawing, showing
// it in a window of 1280x720) on the largest level, timed frame by frame. It needs a display
// (run it under `xvfb-run -s "-screen 0 1280x720x24"`) and is skipped without one. Reports frames
// a second and the share of frames slower than 1/60 s.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "autoplay/bot.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/states/states.hpp"
#include "game_types.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input_system.hpp"
#include "platform/render/camera.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/ui/screen.hpp"
#include "shooting/aim/camera_move.hpp"
#include "view/viewer.hpp"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFrame = 1.0 / 60.0;

// The screen at the view's size for as long as a benchmark runs, then back to the default.
struct ViewedScreen {
    ViewedScreen() {
        Platform::Log::SetConsoleFallback(false);
        ratshot::RegisterGameTypes();
        Vantor::Core::States::ResetStateInstances();
        Platform::Screen::SetResolution(kWidth, kHeight);
        Platform::Camera::SetScreenSize(kWidth, kHeight);
    }
    ~ViewedScreen() {
        Platform::Screen::Reset();
        Platform::Camera::SetScreenSize(Platform::Screen::kDefaultWidth, Platform::Screen::kDefaultHeight);
        Platform::Log::SetConsoleFallback(true);
    }
};

// The default pack's largest level (32 rats), loaded and played by the bot.
struct LargestLevelWithBot {
    Platform::Runtime runtime{{.contentDir = RATSHOT_DEFAULT_CONTENT, .seed = 1}};
    Autoplay::Bot bot;

    LargestLevelWithBot() {
        Vantor::Core::PrefsBrain::SetLevelIndex(13);
        Vantor::Core::PrefsBrain::SetLevelNumber(14);
        runtime.input().SetSource(&bot);
        runtime.LoadScene("SampleScene");
    }
    ~LargestLevelWithBot() { runtime.input().SetSource(nullptr); }
};

// The q-quantile of sorted samples.
double Quantile(const std::vector<double>& sorted, double q) {
    return sorted[std::min(sorted.size() - 1,
                           static_cast<std::size_t>(q * static_cast<double>(sorted.size())))];
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_ViewFrameLargestLevel(benchmark::State& state) {
    ViewedScreen screen;
    View::Viewer viewer({.width = kWidth, .height = kHeight, .contentDir = RATSHOT_DEFAULT_CONTENT});
    LargestLevelWithBot level;
    // The bot plays until it aims: the weapon raised, the view zoomed in.
    for (int i = 0; i < 60 * 30; ++i) {
        level.runtime.Step(kFrame);
        if (level.bot.phase() == Autoplay::Bot::Phase::Aiming && CameraMove::Instance() &&
            CameraMove::Instance()->zoomProgress == CameraMove::ZoomProgress::ZoomIn)
            break;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        viewer.Draw(level.runtime.engine());
        viewer.Finish();
        ms.push_back(MillisecondsSince(start));
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = Quantile(ms, 0.5);
    state.counters["p99_ms"] = Quantile(ms, 0.99);
    state.counters["primitives"] = viewer.primitivesDrawn();
    state.counters["ui_elements"] = viewer.elementsDrawn();
}
BENCHMARK(BM_ViewFrameLargestLevel)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_ViewPlayLoop(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    ViewedScreen screen;
    View::Viewer viewer(
        {.width = kWidth, .height = kHeight, .headless = false, .contentDir = RATSHOT_DEFAULT_CONTENT});
    LargestLevelWithBot level;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        level.runtime.Step(kFrame);
        viewer.Draw(level.runtime.engine());
        viewer.Present();
        ms.push_back(MillisecondsSince(start));
    }
    double total = 0;
    int slow = 0;
    for (double m : ms) total += m, slow += m > 1000.0 * kFrame ? 1 : 0;
    std::sort(ms.begin(), ms.end());
    state.counters["fps"] = 1000.0 * static_cast<double>(ms.size()) / total;
    state.counters["median_ms"] = Quantile(ms, 0.5);
    state.counters["p99_ms"] = Quantile(ms, 0.99);
    state.counters["slow_share"] = static_cast<double>(slow) / static_cast<double>(ms.size());
}
// A minute of play.
BENCHMARK(BM_ViewPlayLoop)->Unit(benchmark::kMillisecond)->Iterations(60 * 60);

}  // namespace
