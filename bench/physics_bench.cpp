// Physics costs: one ray cast against a scene of 100 colliders, and one physics step of 50 dynamic
// bodies tumbling onto a floor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/physics_world.hpp"

namespace {

using namespace Platform;

// 100 colliders of every kind on a 10 x 10 grid in front of the origin, a quarter on the "Rat" layer.
void BuildScene() {
    const int rat = Layers::NameToLayer("Rat");
    for (int i = 0; i < 100; ++i) {
        const float x = static_cast<float>(i % 10) * 3.0f - 13.5f;
        const float y = static_cast<float>(i / 10) * 3.0f - 13.5f;
        const float z = 20.0f + static_cast<float>((i * 7) % 13);
        SceneObject* o = SceneObject::Create("c" + std::to_string(i));
        o->transform().SetPosition({x, y, z});
        o->transform().SetEulerAngles({0, static_cast<float>(i * 17 % 90), 0});
        switch (i % 3) {
            case 0:
                o->AddComponent<BoxCollider>()->SetSize({1.5f, 1.5f, 1.5f});
                break;
            case 1:
                o->AddComponent<SphereCollider>()->SetRadius(0.8f);
                break;
            default:
                o->AddComponent<CapsuleCollider>()->SetRadius(0.5f);
                break;
        }
        if (i % 4 == 0) o->SetLayer(rat);
        if (i % 10 == 5) o->GetComponent<Collider>()->SetIsTrigger(true);
    }
}

// Directions from the origin that sweep the grid; about a quarter of the rays hit a collider.
std::vector<Vector3> Directions() {
    std::vector<Vector3> dirs;
    for (int i = 0; i < 64; ++i) {
        const float a = static_cast<float>(i) * 0.37f;
        dirs.push_back(Vector3{std::sin(a) * 0.5f, std::cos(a * 1.3f) * 0.5f, 1.0f}.normalized());
    }
    return dirs;
}

void RaycastScene(benchmark::State& state, int mask) {
    Log::SetConsoleFallback(false);
    Engine engine;
    PhysicsWorld world(engine);
    BuildScene();
    const std::vector<Vector3> dirs = Directions();
    RaycastHit hit;
    world.Raycast({0, 0, 0}, {0, 0, 1}, hit);  // places the colliders
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        hits += world.Raycast({0, 0, 0}, dirs[i++ & 63], Mathf::Infinity, mask, hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    Log::SetConsoleFallback(true);
}

void BM_RaycastHundredColliders(benchmark::State& state) {
    RaycastScene(state, Layers::kDefaultRaycastLayers);
}
void BM_RaycastHundredCollidersRatMask(benchmark::State& state) {
    RaycastScene(state, Layers::GetMask({"Rat"}));
}

// Ray casts after a collider moved: each query re-reads the moved transforms first.
void BM_RaycastAfterAMove(benchmark::State& state) {
    Log::SetConsoleFallback(false);
    Engine engine;
    PhysicsWorld world(engine);
    BuildScene();
    SceneObject* mover = SceneObject::Create("mover");
    mover->AddComponent<SphereCollider>();
    RaycastHit hit;
    float z = 0.0f;
    for (auto _ : state) {
        z = z > 10.0f ? 0.0f : z + 0.01f;
        mover->transform().SetPosition({5, 5, z});
        benchmark::DoNotOptimize(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    }
    state.SetItemsProcessed(state.iterations());
    Log::SetConsoleFallback(true);
}

void BM_PhysicsStepFiftyBodies(benchmark::State& state) {
    Log::SetConsoleFallback(false);
    Engine engine;
    PhysicsWorld world(engine);
    SceneObject* floor = SceneObject::Create("floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 50; ++i) {
        SceneObject* o = SceneObject::Create("b" + std::to_string(i));
        if (i % 2 == 0)
            o->AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
        else
            o->AddComponent<SphereCollider>()->SetRadius(0.3f);
        bodies.push_back(o->AddComponent<RigidBody>());
    }
    // Every 150 steps the pile is dropped again, so that the bodies keep moving and colliding
    // rather than falling asleep.
    auto drop = [&] {
        for (int i = 0; i < 50; ++i) {
            bodies[static_cast<std::size_t>(i)]->transform().SetPosition(
                {static_cast<float>(i % 5) * 0.7f - 1.4f, 1.0f + static_cast<float>(i / 5) * 0.8f,
                 static_cast<float>(i % 3) * 0.25f});
            bodies[static_cast<std::size_t>(i)]->SetVelocity({});
        }
    };
    drop();
    int steps = 0;
    for (auto _ : state) {
        if (++steps % 150 == 0) {
            state.PauseTiming();
            drop();
            state.ResumeTiming();
        }
        world.Step(0.02f);
    }
    state.counters["bodies"] = 50;
    state.SetItemsProcessed(state.iterations());
    Log::SetConsoleFallback(true);
}

}  // namespace

BENCHMARK(BM_RaycastHundredColliders);
BENCHMARK(BM_RaycastHundredCollidersRatMask);
BENCHMARK(BM_RaycastAfterAMove);
BENCHMARK(BM_PhysicsStepFiftyBodies);

// The frame cost of bodies that came to rest, as the ragdolls of a level pile up: `n` boxes lie
// asleep on a floor beside one awake body. The time per frame should not grow with `n`.
void BM_FrameWithRestingBodies(benchmark::State& state) {
    Log::SetConsoleFallback(false);
    Engine engine;
    PhysicsWorld world(engine);
    SceneObject* floor = SceneObject::Create("floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        SceneObject* o = SceneObject::Create("rest");
        o->transform().SetPosition(
            {static_cast<float>(i % 50) * 2.0f - 50.0f, 0.15f, static_cast<float>(i / 50) * 2.0f - 50.0f});
        o->AddComponent<BoxCollider>()->SetSize({0.5f, 0.3f, 0.8f});
        o->AddComponent<RigidBody>()->SetMass(0.4f);
    }
    for (int i = 0; i < 300; ++i) engine.Step(1.0 / 60.0);  // everything settles and sleeps
    // One body that never sleeps: a kinematic mover sweeping above the pile.
    SceneObject* mover = SceneObject::Create("mover");
    mover->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* body = mover->AddComponent<RigidBody>();
    body->SetIsKinematic(true);
    float x = 0.0f;
    int awake = 0;
    for (auto _ : state) {
        x = x > 40.0f ? -40.0f : x + 0.05f;
        mover->transform().SetPosition({x, 5, 0});
        engine.Step(1.0 / 60.0);
    }
    for (const auto& r : engine.activeScene().root(0)->scene()->engine()->scenes())
        for (int i = 0; i < r->rootCount(); ++i)
            if (auto* rb = r->root(i)->GetComponent<RigidBody>();
                rb && !rb->isKinematic() && !rb->IsSleeping())
                ++awake;
    state.counters["resting"] = n;
    state.counters["awake"] = awake;
    Log::SetConsoleFallback(true);
}
BENCHMARK(BM_FrameWithRestingBodies)->Arg(0)->Arg(100)->Arg(1000);
