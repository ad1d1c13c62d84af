// Raising an event: component subscribers (each behind the fault boundary, checked for
// liveness), and function objects held through connections. Raising must not allocate.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/event.hpp"
#include "platform/core/log.hpp"

namespace {

using namespace Platform;

// The handler does next to nothing, so the time measured is almost wholly that of raising the
// event.
class Listener : public Component {
  public:
    int heard = 0;
    void Heard() { ++heard; }
};

void BM_EventRaiseComponents(benchmark::State& state) {
    Log::SetConsoleFallback(false);
    Engine engine;
    Event<> ev;
    const int n = static_cast<int>(state.range(0));
    // Each subscriber sits on an object of its own, created before the tally starts.
    for (int i = 0; i < n; ++i) ev.Add<&Listener::Heard>(SceneObject::Create("l")->AddComponent<Listener>());
    Bench::AllocationTally allocations;
    for (auto _ : state) allocations.Measure([&] { ev.Invoke(); });
    state.counters["subscribers"] = n;
    state.counters["allocs_per_raise"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    // One item is one delivery: 1000 iterations with 16 subscribers count as 16000 items.
    state.SetItemsProcessed(state.iterations() * n);
    Log::SetConsoleFallback(true);
}

void BM_EventRaiseConnections(benchmark::State& state) {
    Event<int> ev;
    const int n = static_cast<int>(state.range(0));
    long long sum = 0;
    std::vector<Connection> held;
    // One byte per subscriber, used only for its distinct address; the vector is sized once, so
    // the addresses stay put.
    std::vector<char> keys(static_cast<std::size_t>(n));
    // Captures too large for a function object's inline buffer: raising must not copy them.
    struct Wide {
        // The pointer and four numbers take 40 bytes where each is 8 bytes wide.
        long long* sum;
        long long pad[4];
    };
    for (int i = 0; i < n; ++i) {
        Wide w{&sum, {i, i, i, i}};
        // The connections are kept in held until the benchmark ends.
        held.push_back(
            ev.Add(&held, &keys[static_cast<std::size_t>(i)], [w](int v) { *w.sum += v + w.pad[0]; }));
    }
    Bench::AllocationTally allocations;
    // Subscriber i adds 1 + i, so one raise with 16 subscribers adds 16 + 120 = 136 to sum.
    for (auto _ : state) allocations.Measure([&] { ev.Invoke(1); });
    // Marks the sum as used, so that the compiler cannot drop the handlers' work.
    benchmark::DoNotOptimize(sum);
    state.counters["subscribers"] = n;
    state.counters["allocs_per_raise"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

// Each Arg is a separate run, read back through state.range(0) as the number of subscribers.
BENCHMARK(BM_EventRaiseComponents)->Arg(1)->Arg(16)->Arg(256);
BENCHMARK(BM_EventRaiseConnections)->Arg(1)->Arg(16)->Arg(256);
