// The engine at the size of a real level: what one change costs when the scene around it is large.
// Each benchmark changes one thing (a transform, a pooled object, a destroyed object, a started
// routine, a press) in a scene of growing size; the time per change should not grow with it.
// allocs_* count calls of operator new inside the measured calls. The crowd benchmarks grow the
// largest level itself.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "crowd_pack.hpp"
#include "framework/pool/pool_brain.hpp"
#include "largest_level.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/reflect.hpp"
#include "platform/input/input_system.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_handlers.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"

namespace {

using namespace Platform;

// Turns the log's console fallback off for as long as it lives. The destructor sets it to true
// rather than to its earlier value, so two of these must not nest. Benchmarks declare it before
// the engine, which makes it die last and keeps engine teardown quiet too.
struct QuietLog {
    QuietLog() { Log::SetConsoleFallback(false); }
    ~QuietLog() { Log::SetConsoleFallback(true); }
};

// Call it after the timing loop, when state.iterations() holds the finished count. Both sides
// become double before dividing, so 3 allocations over 2 iterations read 1.5, not 1.
double PerIteration(std::uint64_t count, const benchmark::State& state) {
    return static_cast<double>(count) / static_cast<double>(state.iterations());
}

// ---- physics: one transform write, then one query

// `n` static colliders on a grid, each a child of a row object, as level geometry is authored.
void BuildColliders(int n) {
    const int perRow = 100;
    SceneObject* row = nullptr;
    for (int i = 0; i < n; ++i) {
        // A new row starts every 100 colliders, and its integer quotient sets the height. Collider
        // 250 is in row 2 at y = 6 and column 50, so x = 50 * 3 - 150 = 0. Collider 50 sits at (0,
        // 0, 40), straight ahead of the rays the benchmarks cast from the origin along +z.
        if (i % perRow == 0) {
            row = SceneObject::Create("row");
            row->transform().SetPosition({0, static_cast<float>(i / perRow) * 3.0f, 40.0f});
        }
        SceneObject* o = SceneObject::Create("c", row);
        o->transform().SetLocalPosition({static_cast<float>(i % perRow) * 3.0f - 150.0f, 0, 0});
        o->AddComponent<BoxCollider>();
    }
}

void BM_QueryAfterOneWrite(benchmark::State& state) {
    QuietLog quiet;
    Engine engine;
    // Declared after the engine it is built on, so it is destroyed first, and before
    // BuildColliders, so it exists when the colliders are added.
    PhysicsWorld world(engine);
    BuildColliders(static_cast<int>(state.range(0)));
    SceneObject* mover = SceneObject::Create("mover");
    // The mover stays at x = 5, y = 5, off the ray's axis, and is not included in the "colliders"
    // counter.
    mover->AddComponent<SphereCollider>();
    RaycastHit hit;
    world.Raycast({0, 0, 0}, {0, 0, 1}, hit);  // places the colliders
    float z = 0.0f;
    Bench::AllocationTally allocations;
    for (auto _ : state) {
        allocations.Measure([&] {
            // z climbs by 0.01 to just past 10 and then drops to 0, so each iteration writes a
            // position that differs from the last and the write is a real change.
            z = z > 10.0f ? 0.0f : z + 0.01f;
            mover->transform().SetPosition({5, 5, z});
            benchmark::DoNotOptimize(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
        });
    }
    state.counters["colliders"] = static_cast<double>(state.range(0));
    state.counters["allocs_per_query"] = PerIteration(allocations.Count(), state);
}

// A moved parent: every collider below it is re-read, and nothing else.
void BM_QueryAfterMovingARow(benchmark::State& state) {
    QuietLog quiet;
    Engine engine;
    PhysicsWorld world(engine);
    BuildColliders(static_cast<int>(state.range(0)));
    // Root 0 is the first row only because BuildColliders creates the scene's first objects;
    // making another root before it would move the wrong thing. The row holds 100 colliders at
    // either size, so the moved part stays equal while the rest of the scene grows from none to
    // 9900.
    SceneObject* row = engine.activeScene().root(0);
    RaycastHit hit;
    world.Raycast({0, 0, 0}, {0, 0, 1}, hit);
    float z = 40.0f;
    for (auto _ : state) {
        // Starts at the depth BuildColliders gave the row and sweeps from 40 to just past 50, so
        // the row stays in front of the ray and changes place on every pass.
        z = z > 50.0f ? 40.0f : z + 0.01f;
        row->transform().SetPosition({0, 0, z});
        benchmark::DoNotOptimize(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    }
    state.counters["colliders"] = static_cast<double>(state.range(0));
}

// Adds no state or behaviour of its own: it gives pooled objects a component to carry and gives
// coroutines an owner.
class Waiter : public Component {};

// ---- pool: hand out and take back one object while many are out

using Vantor::Core::Pool::Enum_PoolObject;
using Vantor::Core::Pool::PoolBrain;
using Vantor::Core::Pool::PoolObjectData;

struct PoolScene {
    // Must stay the first member: the initialisers below create objects, and members are built in
    // declaration order and destroyed in reverse.
    Engine engine;
    std::unique_ptr<SceneObject> prefab = SceneObject::CreateTemplate("impact");
    std::unique_ptr<PoolObjectData> data = std::make_unique<PoolObjectData>();
    PoolBrain* pools = SceneObject::Create("PoolBrain")->AddComponent<PoolBrain>();

    explicit PoolScene(int count) {
        // An impact as authored: a root with a component and two child parts.
        prefab->AddComponent<Waiter>();
        SceneObject::Create("flash", prefab.get())->AddComponent<Waiter>();
        SceneObject::Create("smoke", prefab.get());
        data->poolName = "GunImpact";
        data->prefab = prefab.get();
        // One more than stays handed out: with count = 10 the pool is asked for 11, which leaves
        // one for the measured cycle.
        data->spawnCount = count + 1;
        // Runs last because the data must already have its name, prefab and count. The Ref points
        // at the object that the data member owns.
        pools->InitializeBrain({Ref<PoolObjectData>(data.get())});
    }
};

void BM_PoolHandOutAndTakeBack(benchmark::State& state) {
    QuietLog quiet;
    const int out = static_cast<int>(state.range(0));
    PoolScene scene(out);
    // `out` objects stay handed out: the one cycled is always the newest among them.
    for (int i = 0; i < out; ++i) scene.pools->SpawnObject(Enum_PoolObject::GunImpact);
    // Separate tallies keep the allocations of the two directions apart, while the reported time
    // covers a hand-out and a take-back together.
    Bench::AllocationTally handOut, takeBack;
    for (auto _ : state) {
        SceneObject* o = nullptr;
        handOut.Measure([&] { o = scene.pools->SpawnObject(Enum_PoolObject::GunImpact, Vector3{1, 2, 3}); });
        takeBack.Measure([&] { scene.pools->DestroyObject(Enum_PoolObject::GunImpact, o); });
    }
    state.counters["handed_out"] = out;
    state.counters["allocs_per_hand_out"] = PerIteration(handOut.Count(), state);
    state.counters["allocs_per_take_back"] = PerIteration(takeBack.Count(), state);
}

// ---- instantiate: a five-object template with references inside it

class Linked : public Component {
  public:
    Ref<SceneObject> target;
    Ref<Transform> anchor;
    float speed = 1.0f;
    int count = 3;
    // Passes each field to the visitor under a name. A field added to this class stays unknown to
    // visitors until it is listed here.
    void Reflect(FieldVisitor& v) override {
        v("target", target);
        v("anchor", anchor);
        v("speed", speed);
        v("count", count);
    }
};

void BM_InstantiateFiveObjects(benchmark::State& state) {
    QuietLog quiet;
    Engine engine;
    // A live tree of five objects turned into a template: the loader builds templates the same way.
    SceneObject* live = SceneObject::Create("rat");
    // The tree is four levels deep: rat, body, then head and tail side by side, with eye under
    // head.
    SceneObject* body = SceneObject::Create("body", live);
    SceneObject* head = SceneObject::Create("head", body);
    SceneObject* tail = SceneObject::Create("tail", body);
    SceneObject* eye = SceneObject::Create("eye", head);
    for (SceneObject* o : {live, body, head, tail, eye}) {
        auto* l = o->AddComponent<Linked>();
        // All five components point at the same two places inside the tree, so eye targets itself
        // and tail anchors to its own transform.
        l->target = eye;
        l->anchor = &tail->transform();
    }
    std::unique_ptr<SceneObject> prefab = CloneTemplate(*live);
    // The template is a separate tree owned by prefab, so the live one can go; from here on the
    // scene holds at most one copy at a time.
    DestroyImmediate(live);
    Bench::AllocationTally allocations;
    for (auto _ : state) {
        SceneObject* o = nullptr;
        allocations.Measure([&] { o = Instantiate(*prefab); });
        // Removing the copy is left out of the time but done on every pass, otherwise the scene
        // would grow with the iteration count.
        state.PauseTiming();
        DestroyImmediate(o);
        state.ResumeTiming();
    }
    state.counters["allocs_per_instantiate"] = PerIteration(allocations.Count(), state);
}

// ---- routines: destroying an object and starting a routine while many run

Routine WaitForever() {
    while (true) co_await WaitForSeconds(1000.0f);
}

struct RoutineScene {
    Engine engine;
    std::vector<Waiter*> owners;
    explicit RoutineScene(int routines) {
        // Ten routines per owner: 100 gives 10 owners and 10000 gives 1000. The count must be at
        // least 10, since one benchmark takes owners.front(), and a remainder below ten is
        // dropped.
        for (int i = 0; i < routines / 10; ++i) {
            auto* w = SceneObject::Create("w")->AddComponent<Waiter>();
            for (int k = 0; k < 10; ++k) w->StartCoroutine(WaitForever());
            owners.push_back(w);
        }
        // One frame before measuring. It is far shorter than the 1000 s waits, so the routines are
        // still waiting afterwards.
        engine.Step(1.0 / 60.0);
    }
};

// An object of three components, one of them running a routine.
SceneObject* Victim() {
    SceneObject* o = SceneObject::Create("victim");
    o->AddComponent<Waiter>()->StartCoroutine(WaitForever());
    o->AddComponent<Waiter>();
    return o;
}

void BM_DestroyWhileRoutinesRun(benchmark::State& state) {
    QuietLog quiet;
    RoutineScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Building the victim and starting its routine is not timed, only its destruction. The
        // victim's own routine comes on top of the "routines" counter.
        state.PauseTiming();
        SceneObject* o = Victim();
        state.ResumeTiming();
        DestroyImmediate(o);
    }
    state.counters["routines"] = static_cast<double>(state.range(0));
}

void BM_StartAndStopRoutineWhileRoutinesRun(benchmark::State& state) {
    QuietLog quiet;
    RoutineScene scene(static_cast<int>(state.range(0)));
    Waiter* owner = scene.owners.front();
    Bench::AllocationTally allocations;
    for (auto _ : state) {
        allocations.Measure([&] {
            // WaitForever() is called inside the measured lambda, so what creating the coroutine
            // allocates is counted. Stopping it in the same pass returns the owner to its ten
            // routines, and the load stays constant.
            const RoutineHandle h = owner->StartCoroutine(WaitForever());
            owner->StopCoroutine(h);
        });
    }
    state.counters["routines"] = static_cast<double>(state.range(0));
    state.counters["allocs_per_start_stop"] = PerIteration(allocations.Count(), state);
}

// ---- interface: press and release over a canvas of many elements

class Clicks final : public Component, public IPointerClickHandler {
  public:
    // Read after the run to prove that the taps really reached the button.
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// Presses on odd frames and releases on even ones, always at the same point.
class Tapper final : public InputSource {
  public:
    explicit Tapper(Vector2 at) : at_(at) {}
    void Feed(InputSystem& input, const TimeState&) override {
        // down_ starts false, so the first call presses, the second releases, and two calls make
        // one full tap.
        if (down_)
            input.TouchUp(0, at_);
        else
            input.TouchDown(0, at_);
        down_ = !down_;
    }

  private:
    Vector2 at_;
    bool down_ = false;
};

// `n` images in panels of ten, with a clickable button on top in the middle of the screen.
struct UiScene {
    Engine engine;
    InputSystem input{engine};
    Clicks* button = nullptr;

    explicit UiScene(int n) {
        // The resolution is static state that outlives this scene, hence the Reset in the
        // destructor. At 800 by 600 the tapped point (400, 300) is the exact middle.
        Screen::SetResolution(800, 600);
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        SceneObject* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        SceneObject* panel = nullptr;
        for (int i = 0; i < n; ++i) {
            if (i % 10 == 0) {
                panel = SceneObject::Create("panel", canvas);
                auto* rt = panel->AddComponent<RectTransform>();
                rt->SetSizeDelta({200, 200});
                // Seven columns from -240 to 240 in steps of 80, then round again: panel 7 lands
                // on panel 0. With 1000 images, 100 panels pile up on these seven places.
                rt->SetAnchoredPosition({static_cast<float>((i / 10) % 7) * 80.0f - 240.0f, 0});
            }
            SceneObject* o = SceneObject::Create("image", panel);
            auto* rt = o->AddComponent<RectTransform>();
            rt->SetSizeDelta({20, 20});
            // Offsets run from -90 to 72 in steps of 18, less than the width of 20, so
            // neighbouring images overlap by 2.
            rt->SetAnchoredPosition({static_cast<float>(i % 10) * 18.0f - 90.0f, 50});
            o->AddComponent<Image>();
        }
        // Added after all panels, which makes it the canvas's last child.
        SceneObject* b = SceneObject::Create("button", canvas);
        auto* rt = b->AddComponent<RectTransform>();
        rt->SetSizeDelta({100, 40});
        b->AddComponent<Image>();
        button = b->AddComponent<Clicks>();
    }
    ~UiScene() { Screen::Reset(); }
};

void BM_UiPressAndRelease(benchmark::State& state) {
    QuietLog quiet;
    UiScene scene(static_cast<int>(state.range(0)));
    Tapper tapper({400, 300});
    scene.input.SetSource(&tapper);
    // Two full taps before counting starts, so first-use costs of pressing and releasing stay out
    // of the tally. Each measured frame is then a press or a release, and the figures average the
    // two.
    for (int i = 0; i < 4; ++i) scene.engine.Step(1.0 / 60.0);
    Bench::AllocationTally allocations;
    for (auto _ : state) allocations.Measure([&] { scene.engine.Step(1.0 / 60.0); });
    state.counters["elements"] = static_cast<double>(state.range(0));
    state.counters["allocs_per_frame"] = PerIteration(allocations.Count(), state);
    // A tap that misses the button would leave the benchmark timing a cheaper frame, so a run
    // without clicks is reported as an error.
    if (scene.button->clicks == 0) state.SkipWithError("the button was never clicked");
}

void BM_UiRaycastAll(benchmark::State& state) {
    QuietLog quiet;
    UiScene scene(static_cast<int>(state.range(0)));
    scene.engine.Step(1.0 / 60.0);
    std::vector<RaycastResult> hits;
    // A first call outside the tally lets the vector grow; the measured calls reuse its storage.
    EventSystem::RaycastAll({400, 300}, hits);
    Bench::AllocationTally allocations;
    for (auto _ : state) {
        allocations.Measure([&] { EventSystem::RaycastAll({400, 300}, hits); });
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["elements"] = static_cast<double>(state.range(0));
    state.counters["allocs_per_raycast"] = PerIteration(allocations.Count(), state);
}

// ---- a steady level frame: physics, routines, a pool in use, an interface being tapped

class Shooter final : public Component {
  public:
    PoolBrain* pools = nullptr;
    SceneObject* out = nullptr;
    void Update() override {
        // Frames alternate between taking back and handing out, so at most one object is out.
        // pools must be set before the first Update, as the benchmark does before it steps.
        if (out) {
            pools->DestroyObject(Enum_PoolObject::GunImpact, out);
            out = nullptr;
        } else {
            out = pools->SpawnObject(Enum_PoolObject::GunImpact, Vector3{0, 1, 0});
        }
        RaycastHit hit;
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit);
    }
};

void BM_SteadyLevelFrame(benchmark::State& state) {
    QuietLog quiet;
    UiScene ui(200);
    // Built on the engine inside ui and declared after it, so it is destroyed while that engine
    // still exists.
    PhysicsWorld world(ui.engine);
    BuildColliders(1000);
    for (int i = 0; i < 100; ++i) {
        auto* w = SceneObject::Create("w")->AddComponent<Waiter>();
        w->StartCoroutine(WaitForever());
    }
    auto prefab = SceneObject::CreateTemplate("impact");
    // With a collider on the prefab, the pooled objects the shooter cycles also concern the
    // physics world.
    prefab->AddComponent<SphereCollider>();
    auto data = std::make_unique<PoolObjectData>();
    data->poolName = "GunImpact";
    data->prefab = prefab.get();
    data->spawnCount = 4;
    auto* pools = SceneObject::Create("PoolBrain")->AddComponent<PoolBrain>();
    pools->InitializeBrain({Ref<PoolObjectData>(data.get())});
    auto* shooter = SceneObject::Create("shooter")->AddComponent<Shooter>();
    shooter->pools = pools;
    Tapper tapper({400, 300});
    ui.input.SetSource(&tapper);
    // Two simulated seconds of warm-up. The even count leaves the tapper and the shooter where
    // they began, so the first measured frame is again a press and a hand-out.
    for (int i = 0; i < 120; ++i) ui.engine.Step(1.0 / 60.0);
    Bench::AllocationTally allocations;
    for (auto _ : state) allocations.Measure([&] { ui.engine.Step(1.0 / 60.0); });
    state.counters["allocs_per_frame"] = PerIteration(allocations.Count(), state);
}

// ---- a crowd: the steady gameplay frame of the largest level with `n` rats in its first group

// Every rat of the group is shown and animating, the weapon raised on one of them; the frame's
// cost per rat must not grow with the crowd.
void BM_CrowdFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Bench::CrowdPack pack(n);
    Bench::SteadyLargestLevel run(pack.dir());
    int live = 0;
    const auto* scenario = Vantor::Core::Level::LevelBrain::Instance()
                               ->currentLevelObject->GetComponentInChildren<LevelScenario>();
    for (const auto& rat : scenario->targetsList.at(0).mouseList)
        live += rat && rat->activeInHierarchy() ? 1 : 0;
    run.game.MeasureFrames(state);
    state.counters["rats"] = n;
    state.counters["live_rats"] = live;
    // Seconds of frame per rat.
    state.counters["per_rat"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_CrowdFrame)->Arg(32)->Arg(125)->Arg(250)->Arg(500)->Arg(1000);
BENCHMARK(BM_QueryAfterOneWrite)->Arg(100)->Arg(10000);
BENCHMARK(BM_QueryAfterMovingARow)->Arg(100)->Arg(10000);
BENCHMARK(BM_PoolHandOutAndTakeBack)->Arg(10)->Arg(1000);
BENCHMARK(BM_InstantiateFiveObjects);
BENCHMARK(BM_DestroyWhileRoutinesRun)->Arg(100)->Arg(10000);
BENCHMARK(BM_StartAndStopRoutineWhileRoutinesRun)->Arg(100)->Arg(10000);
BENCHMARK(BM_UiPressAndRelease)->Arg(100)->Arg(1000);
BENCHMARK(BM_UiRaycastAll)->Arg(100)->Arg(1000);
BENCHMARK(BM_SteadyLevelFrame);
