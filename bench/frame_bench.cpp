// Frame cost of the engine core: components that use the per-frame callback, and idle ones that
// must cost nothing per frame.
#include <benchmark/benchmark.h>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace {

using namespace Platform;

class Spinner : public Component {
public:
    float angle = 0.0f;
    void Update() override { angle += Time::deltaTime(); }
};

class Idle : public Component {
public:
    float value = 0.0f;
};

template <class T>
void FrameWith(benchmark::State& state) {
    Log::SetConsoleFallback(false);
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) SceneObject::Create("o")->AddComponent<T>();
    engine.Step(1.0 / 60.0);  // Start runs here
    for (auto _ : state) engine.Step(1.0 / 60.0);
    state.counters["components"] = n;
    state.SetItemsProcessed(state.iterations() * n);
    Log::SetConsoleFallback(true);
}

void BM_FrameUpdatingComponents(benchmark::State& state) { FrameWith<Spinner>(state); }
void BM_FrameIdleComponents(benchmark::State& state) { FrameWith<Idle>(state); }

}  // namespace

BENCHMARK(BM_FrameUpdatingComponents)->Arg(1000);
BENCHMARK(BM_FrameIdleComponents)->Arg(1000);
