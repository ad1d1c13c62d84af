// Preference store costs on the main thread, and what its background writer sustains.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/prefs/preferences.hpp"

using Platform::PreferenceStore;

namespace {

class BenchDir {
  public:
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string(".");
    }
    ~BenchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const char* name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 64; ++i) keys.push_back("weapon" + std::to_string(i) + "_isBuyed");
    return keys;
}

// Arg 0: memory-only store; 1: store over a file. Rewrites existing keys, as a counting balance does.
void BM_PrefsSetInt(benchmark::State& state) {
    BenchDir dir;
    auto store =
        state.range(0) ? PreferenceStore::OpenFile(dir.File("set.db")) : std::make_unique<PreferenceStore>();
    const std::vector<std::string> keys = Keys();
    for (const std::string& key : keys) store->SetInt(key, 0);
    int i = 0;
    for (auto _ : state) {
        store->SetInt(keys[static_cast<std::size_t>(i & 63)], i);
        ++i;
    }
    benchmark::DoNotOptimize(store->GetInt(keys[0]));
    state.SetLabel(state.range(0) ? "file store" : "memory store");
}
BENCHMARK(BM_PrefsSetInt)->Arg(0)->Arg(1);

// The peer: a plain hash-map write of an existing key.
void BM_PrefsPeerUnorderedMapWrite(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    const std::vector<std::string> keys = Keys();
    for (const std::string& key : keys) map[key] = 0;
    int i = 0;
    for (auto _ : state) {
        map[keys[static_cast<std::size_t>(i & 63)]] = i;
        ++i;
    }
    benchmark::DoNotOptimize(map.size());
}
BENCHMARK(BM_PrefsPeerUnorderedMapWrite);

// One simulated minute at 60 frames a second, each frame changing a key: the longest frame the store
// costs the main thread (SetInt + EndFrame), while the writer commits in the background.
void BM_PrefsMinuteOfFrames(benchmark::State& state) {
    BenchDir dir;
    auto store = PreferenceStore::OpenFile(dir.File("frames.db"));
    double longest = 0.0, total = 0.0;
    std::int64_t frames = 0;
    double realTime = 0.0;
    for (auto _ : state) {
        for (int frame = 0; frame < 3600; ++frame) {
            realTime += 1.0 / 60.0;
            const auto start = std::chrono::steady_clock::now();
            store->SetInt("coins", frame);
            store->EndFrame(realTime);
            const double took =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            longest = std::max(longest, took);
            total += took;
            ++frames;
        }
    }
    store->Flush(true);
    state.counters["max_frame_us"] = longest;
    state.counters["mean_frame_us"] = total / static_cast<double>(frames);
    state.counters["hand_overs"] = static_cast<double>(store->HandOverCount());
}
BENCHMARK(BM_PrefsMinuteOfFrames)->Iterations(10)->Unit(benchmark::kMillisecond);

// Hand-over and commit round trips: Arg keys change per commit.
void BM_PrefsCommits(benchmark::State& state) {
    BenchDir dir;
    auto store = PreferenceStore::OpenFile(dir.File("commits.db"));
    std::vector<std::string> keys;
    for (int k = 0; k < state.range(0); ++k) keys.push_back("key" + std::to_string(k));
    int i = 0;
    for (auto _ : state) {
        for (const std::string& key : keys) store->SetInt(key, i);
        store->Flush(true);
        ++i;
    }
    state.counters["commits_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrefsCommits)->Arg(1)->Arg(100)->UseRealTime();

// Opening a save of Arg values: every value is read and checked before the store is handed out,
// on the thread that boots the game.
void BM_PrefsOpen(benchmark::State& state) {
    BenchDir dir;
    const std::string path = dir.File("open.db");
    {
        auto store = PreferenceStore::OpenFile(path);
        for (int k = 0; k < state.range(0); ++k) {
            store->SetInt("int" + std::to_string(k), k);
            store->SetString("text" + std::to_string(k), "weapon skin " + std::to_string(k));
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(PreferenceStore::OpenFile(path));
    state.counters["values"] = static_cast<double>(2 * state.range(0));
}
BENCHMARK(BM_PrefsOpen)->Arg(150)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
