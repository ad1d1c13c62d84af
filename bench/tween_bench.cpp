// Tween engine cost: stepping many tweens and sequences, creating and killing, killing by
// target, and heap allocations after warm-up. The float workload and tween creation also run on
// tweeny, side by side in the same process, as a reference.
//
// Counters: ratio = our time / tweeny's for the same work (targets: at most 0.5 for stepping,
// under 0.1 for creating); per_tween_step, per_sequence_step and kill_ns are costs per item;
// allocs_* count calls of operator new inside the measured calls (target 0).
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "alloc_counter.hpp"
#include "platform/tween/tween.hpp"

namespace {

using Platform::Ease;
using Platform::Sequence;
using Platform::TweenEngine;
using Clock = std::chrono::steady_clock;

constexpr int kFloatTweens = 10000;
constexpr int kSequences = 1000;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmUpSteps = 120;  // two full cycles: every pool and list is at its peak size

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// How the tweens of a workload are spread over the second they last, so that about a sixtieth
// complete (and are replaced) on every step. Frames: a sixtieth are created on each of the first
// 60 steps, as a game creates them. Delays: all are created at once and tween i waits (i % 60) / 60
// s, so that the tweens completing together lie far apart in memory (the worst case for the
// cache and the TLB).
enum class Stagger { Frames, Delays };

// One-second in-out sine float tweens with update and completion callbacks. A tween that
// completes is replaced by a new one from its completion callback, so the count stays constant.
struct OurFloats {
    TweenEngine engine;
    std::vector<float> values;
    std::uint64_t updates = 0, completions = 0;

    OurFloats(int n, Stagger stagger) : values(static_cast<std::size_t>(n)) {
        if (stagger == Stagger::Delays) {
            for (int i = 0; i < n; ++i) Spawn(i, static_cast<float>(i % 60) / 60.0f);
        } else {
            for (int f = 0; f < 60; ++f) {
                for (int i = n * f / 60; i < n * (f + 1) / 60; ++i) Spawn(i, 0.0f);
                Step();
            }
        }
        for (int s = 0; s < kWarmUpSteps; ++s) Step();
    }
    OurFloats(const OurFloats&) = delete;
    OurFloats& operator=(const OurFloats&) = delete;

    void Spawn(int i, float delay) {
        float* v = &values[static_cast<std::size_t>(i)];
        *v = 0.0f;
        engine.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f)
            .SetEase(Ease::InOutSine)
            .SetDelay(delay)
            .OnUpdate([this] { ++updates; })
            .OnComplete([this, i] {
                ++completions;
                Spawn(i, 0.0f);
            });
    }
    void Step() { engine.Step(kDt, kDt); }
};

// The same workload on tweeny. Its tweens are restarted in place on completion (cheaper than
// building new ones), so the comparison leans in its favour.
struct TweenyFloats {
    std::vector<tweeny::tween<float>> tweens;
    std::vector<float> values;
    std::uint64_t updates = 0, completions = 0;

    explicit TweenyFloats(int n) : values(static_cast<std::size_t>(n)) {
        tweens.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            tweens.push_back(Make(&values[static_cast<std::size_t>(i)]));
            tweens.back().seek(static_cast<float>(i % 60) / 60.0f, true);
        }
        for (int s = 0; s < kWarmUpSteps; ++s) Step();
    }
    TweenyFloats(const TweenyFloats&) = delete;
    TweenyFloats& operator=(const TweenyFloats&) = delete;

    tweeny::tween<float> Make(float* v) {
        auto t = tweeny::from(0.0f).to(1.0f).during(1000).via(tweeny::easing::sinusoidalInOut);
        t.onStep([this, v](tweeny::tween<float>& tw, float x) {
            *v = x;
            ++updates;
            if (tw.progress() >= 1.0f) {
                ++completions;
                tw.seek(0.0f, true);
            }
            return false;
        });
        return t;
    }
    void Step() {
        for (auto& t : tweens) t.step(kDt);  // a fraction of the one-second duration
    }
};

void PerTweenStep(benchmark::State& state, int tweens) {
    state.counters["per_tween_step"] = benchmark::Counter(
        tweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FloatTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    OurFloats w(n, static_cast<Stagger>(state.range(1)));
    const std::uint64_t completionsBefore = w.completions;
    Bench::AllocationTally allocations;
    for (auto _ : state) allocations.Measure([&] { w.Step(); });
    const double steps = static_cast<double>(state.iterations());
    PerTweenStep(state, n);
    state.counters["tweens"] = w.engine.activeCount();
    state.counters["completions_per_step"] = static_cast<double>(w.completions - completionsBefore) / steps;
    state.counters["allocs_per_step"] = static_cast<double>(allocations.Count()) / steps;
}
// Args: tweens, stagger (0 frames, 1 delays).
BENCHMARK(BM_FloatTweens)
    ->Unit(benchmark::kMicrosecond)
    ->ArgNames({"tweens", "stagger"})
    ->Args({kFloatTweens, 0})
    ->Args({kFloatTweens, 1});

void BM_FloatTweens_Tweeny(benchmark::State& state) {
    TweenyFloats w(kFloatTweens);
    const std::uint64_t completionsBefore = w.completions;
    for (auto _ : state) w.Step();
    PerTweenStep(state, kFloatTweens);
    state.counters["completions_per_step"] =
        static_cast<double>(w.completions - completionsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FloatTweens_Tweeny)->Unit(benchmark::kMicrosecond);

// Both workloads stepped alternately in one loop; ratio = our cost / tweeny's (target <= 0.5).
void BM_FloatTweens_VersusTweeny(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    OurFloats ours(n, static_cast<Stagger>(state.range(1)));
    TweenyFloats theirs(n);
    Clock::duration oursTime{}, theirsTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours.Step();
        const auto t1 = Clock::now();
        theirs.Step();
        const auto t2 = Clock::now();
        oursTime += t1 - t0;
        theirsTime += t2 - t1;
    }
    const double tweenSteps = static_cast<double>(state.iterations()) * n;
    state.counters["ours_ns"] = Seconds(oursTime) * 1e9 / tweenSteps;
    state.counters["tweeny_ns"] = Seconds(theirsTime) * 1e9 / tweenSteps;
    state.counters["ratio"] = Seconds(oursTime) / Seconds(theirsTime);
}
BENCHMARK(BM_FloatTweens_VersusTweeny)
    ->Unit(benchmark::kMicrosecond)
    ->ArgNames({"tweens", "stagger"})
    ->Args({kFloatTweens, 0})
    ->Args({kFloatTweens, 1});

// Sequences of three float tweens (0.3 s, 0.3 s, 0.4 s), each replaced when it completes.
struct OurSequences {
    TweenEngine engine;
    std::vector<float> values;
    std::uint64_t completions = 0;

    explicit OurSequences(int n) : values(static_cast<std::size_t>(n)) {
        for (int i = 0; i < n; ++i) Spawn(i, static_cast<float>(i % 60) / 60.0f);
        for (int s = 0; s < kWarmUpSteps; ++s) engine.Step(kDt, kDt);
    }
    OurSequences(const OurSequences&) = delete;
    OurSequences& operator=(const OurSequences&) = delete;

    void Spawn(int i, float delay) {
        float* v = &values[static_cast<std::size_t>(i)];
        auto get = [v] { return *v; };
        auto set = [v](float x) { *v = x; };
        engine.NewSequence()
            .Append(engine.To(get, set, 1.0f, 0.3f))
            .Append(engine.To(get, set, 0.5f, 0.3f).SetEase(Ease::OutBack))
            .Append(engine.To(get, set, 0.0f, 0.4f).SetEase(Ease::InOutSine))
            .SetDelay(delay)
            .OnComplete([this, i] {
                ++completions;
                Spawn(i, 0.0f);
            });
    }
};

void BM_Sequences(benchmark::State& state) {
    OurSequences w(kSequences);
    Bench::AllocationTally allocations;
    for (auto _ : state) allocations.Measure([&] { w.engine.Step(kDt, kDt); });
    state.counters["per_sequence_step"] = benchmark::Counter(
        kSequences, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Sequences)->Unit(benchmark::kMicrosecond);

// ---- creation ----

void CreateAndKill(TweenEngine& engine, float& value, std::uint64_t& sink) {
    float* v = &value;
    std::uint64_t* s = &sink;
    engine.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f)
        .SetEase(Ease::InOutSine)
        .OnUpdate([s] { ++*s; })
        .OnComplete([s] { *s += 2; })
        .Kill();
}

tweeny::tween<float> CreateTweeny(float& value, std::uint64_t& sink) {
    float* v = &value;
    std::uint64_t* s = &sink;
    auto t = tweeny::from(0.0f).to(1.0f).during(1000).via(tweeny::easing::sinusoidalInOut);
    t.onStep([v, s](tweeny::tween<float>&, float x) {
        *v = x;
        ++*s;
        return false;
    });
    return t;
}

void BM_CreateKill(benchmark::State& state) {
    TweenEngine engine;
    float value = 0.0f;
    std::uint64_t sink = 0;
    for (int i = 0; i < 100; ++i) CreateAndKill(engine, value, sink);
    Bench::AllocationTally allocations;
    for (auto _ : state) allocations.Measure([&] { CreateAndKill(engine, value, sink); });
    benchmark::DoNotOptimize(sink);
    state.counters["allocs_per_tween"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CreateKill);

void BM_Create_Tweeny(benchmark::State& state) {
    float value = 0.0f;
    std::uint64_t sink = 0;
    for (auto _ : state) {
        auto t = CreateTweeny(value, sink);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_Create_Tweeny);

// ratio = our create-and-kill / tweeny's create (target < 0.1).
void BM_Create_VersusTweeny(benchmark::State& state) {
    constexpr int kBatch = 1000;
    TweenEngine engine;
    float value = 0.0f;
    std::uint64_t sink = 0;
    Clock::duration oursTime{}, theirsTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) CreateAndKill(engine, value, sink);
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            auto t = CreateTweeny(value, sink);
            benchmark::DoNotOptimize(t);
        }
        const auto t2 = Clock::now();
        oursTime += t1 - t0;
        theirsTime += t2 - t1;
    }
    const double made = static_cast<double>(state.iterations()) * kBatch;
    state.counters["ours_ns"] = Seconds(oursTime) * 1e9 / made;
    state.counters["tweeny_ns"] = Seconds(theirsTime) * 1e9 / made;
    state.counters["ratio"] = Seconds(oursTime) / Seconds(theirsTime);
}
BENCHMARK(BM_Create_VersusTweeny)->Unit(benchmark::kMicrosecond);

// A three-step sequence with a callback, created and killed after warm-up.
void BM_SequenceCreateKill(benchmark::State& state) {
    TweenEngine engine;
    float value = 0.0f;
    float* v = &value;
    int calls = 0;
    auto make = [&] {
        auto get = [v] { return *v; };
        auto set = [v](float x) { *v = x; };
        engine.NewSequence()
            .Append(engine.To(get, set, 1.0f, 0.3f))
            .Join(engine.To(get, set, 0.5f, 0.3f))
            .AppendInterval(0.1f)
            .AppendCallback([&calls] { ++calls; })
            .OnComplete([&calls] { ++calls; })
            .Kill();
    };
    for (int i = 0; i < 100; ++i) make();
    Bench::AllocationTally allocations;
    for (auto _ : state) allocations.Measure(make);
    state.counters["allocs_per_sequence"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SequenceCreateKill);

// ---- kill by target ----

// Among range(0) live tweens on other objects, 64 objects get three tweens each, then each
// object's tweens are killed by target. kill_ns: the time of one KillTarget call (three tweens
// with kill callbacks), which must not grow with the live count.
void BM_KillTarget(benchmark::State& state) {
    constexpr int kVictims = 64;
    const auto live = static_cast<std::size_t>(state.range(0));
    TweenEngine engine;
    std::vector<float> objects(live);
    for (float& o : objects) {
        float* p = &o;
        engine.To([p] { return *p; }, [p](float x) { *p = x; }, 1.0f, 1.0f).SetTarget(p);
    }
    std::vector<float> victims(kVictims);
    int kills = 0;
    Clock::duration killTime{};
    auto round = [&] {
        for (float& victim : victims) {
            float* p = &victim;
            for (int k = 0; k < 3; ++k)
                engine.To([p] { return *p; }, [p](float x) { *p = x; }, 1.0f, 1.0f)
                    .SetTarget(p)
                    .OnKill([&kills] { ++kills; });
        }
        const auto t0 = Clock::now();
        for (float& victim : victims) engine.KillTarget(&victim);
        killTime += Clock::now() - t0;
    };
    for (int i = 0; i < 10; ++i) round();
    killTime = {};
    Bench::AllocationTally allocations;
    for (auto _ : state) allocations.Measure(round);
    const double rounds = static_cast<double>(state.iterations());
    state.counters["live_tweens"] = engine.activeCount();
    state.counters["kill_ns"] = Seconds(killTime) * 1e9 / (rounds * kVictims);
    state.counters["allocs_per_round"] = static_cast<double>(allocations.Count()) / rounds;
    benchmark::DoNotOptimize(kills);
}
BENCHMARK(BM_KillTarget)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
