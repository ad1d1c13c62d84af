/*
 * Checks when components get their callbacks and what happens to objects as they are created,
 * cloned, switched off and destroyed. Small components write their callbacks into a shared trace
 * or count them, and the tests step the engine frame by frame and compare the result. Creation and
 * activation act at once, Start waits for the next frame, and Destroy waits for the end of the
 * frame. Exceptions thrown in a callback end up in the log, which the fixture captures. Cloning
 * depends on Reflect, through which components show the fields that a copy has to carry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/reflect.hpp"

using namespace Platform;

namespace {

std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) {
    // Null outside a test body, when callbacks are dropped.
    if (g_trace) g_trace->push_back(s);
}

// The label is set after AddComponent returns. On a live object Awake and OnEnable have run by
// then and appear under the default "r"; on a template nothing has run yet.
class Recorder : public Component {
  public:
    std::string label = "r";
    void Awake() override { Trace(label + ".Awake"); }
    void OnEnable() override { Trace(label + ".OnEnable"); }
    void Start() override { Trace(label + ".Start"); }
    void Update() override { Trace(label + ".Update"); }
    void LateUpdate() override { Trace(label + ".LateUpdate"); }
    void OnDisable() override { Trace(label + ".OnDisable"); }
    void OnDestroy() override { Trace(label + ".OnDestroy"); }
    // Makes the label part of what a clone takes over. Without it the copies made from a template
    // would trace as "r".
    void Reflect(FieldVisitor& v) override { v("label", label); }
};

// Overrides no callback, so the engine has no reason to visit it.
class Idle : public Component {};

class SelfDestroyer : public Component {
  public:
    int updates = 0;
    void Update() override {
        ++updates;
        // Only marks the object. The line after it still uses a live component, and the trace
        // shows OnDestroy coming later.
        Destroy(&gameObject());
        Trace("SelfDestroyer.Update");
    }
    void OnDestroy() override { Trace("SelfDestroyer.OnDestroy"); }
};

class Thrower : public Component {
  public:
    void Update() override { throw std::runtime_error("boom"); }
};

// Destroys its own object at once, then throws: the log must not read the freed component.
class VanishingThrower : public Component {
  public:
    void Update() override {
        DestroyImmediate(&gameObject());
        throw std::runtime_error("gone");
    }
};

class Counter : public Component {
  public:
    int updates = 0;
    void Update() override { ++updates; }
};

class Linker : public Component {
  public:
    Ref<SceneObject> other;
    Ref<Counter> counter;
    Ref<Transform> anchor;
    std::vector<Ref<SceneObject>> list;
    // Every reference has to be shown to the visitor, alone or in a list, for cloning to be able
    // to point it at the copied tree.
    void Reflect(FieldVisitor& v) override {
        v("other", other);
        v("counter", counter);
        v("anchor", anchor);
        v("list", list);
    }
};

struct EngineFixture : ::testing::Test {
    Engine engine;
    std::vector<std::string> trace;
    MemorySink log;
    ScopedLogSink sink{log};
    void SetUp() override { g_trace = &trace; }
    // Needed before the members go: `trace` is destroyed ahead of `engine`, whose remaining
    // components could otherwise still write to it.
    void TearDown() override { g_trace = nullptr; }
    void Frame() { engine.Step(1.0 / 60.0); }
};

}  // namespace

TEST_F(EngineFixture, CreationRunsAtOnceAndStartBeforeFirstFrame) {
    auto tmpl = SceneObject::CreateTemplate("T");
    tmpl->AddComponent<Recorder>()->label = "a";
    auto* child = SceneObject::Create("child", tmpl.get());
    child->AddComponent<Recorder>()->label = "b";
    EXPECT_TRUE(trace.empty()) << "template components never run";

    // Object by object, parent first: each one gets Awake and OnEnable before the next begins. The
    // frame below goes phase by phase instead, with all Starts before the first Update and all
    // Updates before the first LateUpdate.
    Instantiate(*tmpl);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    trace.clear();
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                               "b.LateUpdate"}));
}

TEST_F(EngineFixture, DestructionIsDeferredToTheEndOfTheFrame) {
    auto* o = SceneObject::Create("o");
    auto* r = o->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    // A component destroyed on its own goes at the same point as a whole object.
    auto* keeper = SceneObject::Create("keeper");
    auto* c = keeper->AddComponent<Recorder>();
    c->label = "c";
    Ref<Recorder> cref(c);
    // Uses up Awake, OnEnable and Start, so the trace compared below holds only the frame in which
    // the two are destroyed.
    Frame();
    trace.clear();
    Destroy(o);
    Destroy(c);
    EXPECT_TRUE(ref) << "still alive until the frame ends";
    EXPECT_TRUE(cref) << "still alive until the frame ends";
    Frame();
    // Both still get their full frame, then leave in the order of the Destroy calls, each with
    // OnDisable right before OnDestroy.
    EXPECT_EQ(trace, (std::vector<std::string>{"r.Update", "c.Update", "r.LateUpdate", "c.LateUpdate",
                                               "r.OnDisable", "r.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(cref);
    EXPECT_TRUE(Ref<SceneObject>(keeper)) << "its object stays";
}

TEST_F(EngineFixture, ComponentDestroyingItsOwnObjectInItsCallback) {
    auto* o = SceneObject::Create("o");
    auto* s = o->AddComponent<SelfDestroyer>();
    Ref<SelfDestroyer> ref(s);
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"SelfDestroyer.Update", "SelfDestroyer.OnDestroy"}));
    EXPECT_FALSE(ref);
    // A second frame must add nothing: the component is neither updated nor destroyed again.
    Frame();
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(EngineFixture, DeactivationAndReactivation) {
    auto* parent = SceneObject::Create("p");
    auto* child = SceneObject::Create("c", parent);
    child->AddComponent<Recorder>()->label = "c";
    Frame();
    trace.clear();
    parent->SetActive(false);
    // The child's own flag is untouched; it is inactive only because its parent is. That is why
    // switching the parent back on is enough to revive it.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    Frame();
    // The one line was written by SetActive itself; the frame after it adds no Update.
    EXPECT_EQ(trace, (std::vector<std::string>{"c.OnDisable"}));
    trace.clear();
    parent->SetActive(true);
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"c.OnEnable", "c.Update", "c.LateUpdate"}))
        << "Start runs once";
}

TEST_F(EngineFixture, InactiveObjectAwakesOnFirstActivation) {
    auto* o = SceneObject::Create("o");
    o->SetActive(false);
    // Being added to an inactive object holds back Awake as well as OnEnable. Both then run inside
    // SetActive(true), with no frame needed.
    o->AddComponent<Recorder>();
    EXPECT_TRUE(trace.empty());
    o->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(EngineFixture, OneComponentsExceptionDoesNotStopTheOthers) {
    auto* o = SceneObject::Create("bad");
    o->AddComponent<Thrower>();
    auto* c = SceneObject::Create("good")->AddComponent<Counter>();
    // Two frames, because the thrower is not switched off after its first exception: it logs one
    // error in each frame, and the other component is updated in both.
    Frame();
    Frame();
    EXPECT_EQ(c->updates, 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries()[0].message, "exception in Update of 'bad' (Thrower): boom");
}

TEST_F(EngineFixture, AnExceptionFromAComponentThatDestroyedItselfIsLoggedWithoutItsName) {
    SceneObject::Create("vanishing")->AddComponent<VanishingThrower>();
    auto* c = SceneObject::Create("good")->AddComponent<Counter>();
    Frame();
    Frame();
    EXPECT_EQ(c->updates, 2);
    // One error for two frames, since the object was gone before the second. The message has
    // neither object nor type name, because reading them would touch freed memory.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Entries()[0].message, "exception in Update: gone");
}

TEST_F(EngineFixture, IdleComponentsAreNotVisited) {
    for (int i = 0; i < 10; ++i) SceneObject::Create("idle")->AddComponent<Idle>();
    SceneObject::Create("busy")->AddComponent<Counter>();
    Frame();
    // Eleven components exist, but only the one that overrides Update is on the list.
    EXPECT_EQ(engine.updateListSize(), 1);
}

TEST_F(EngineFixture, CloneRemapsReferencesInsideTheTree) {
    auto tmpl = SceneObject::CreateTemplate("root");
    auto* a = SceneObject::Create("a", tmpl.get());
    auto* counter = a->AddComponent<Counter>();
    auto* outside = SceneObject::Create("outside");
    auto* link = tmpl->AddComponent<Linker>();
    link->other = a;
    link->counter = counter;
    link->anchor = &a->transform();
    // One target inside the template and one outside, so a single list shows both outcomes: the
    // first is replaced by its copy, the second is kept.
    link->list = {a, outside};

    SceneObject* clone = Instantiate(*tmpl);
    auto* cl = clone->GetComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    SceneObject* ca = clone->FindChild("a");
    ASSERT_NE(ca, nullptr);
    EXPECT_EQ(cl->other.get(), ca);
    // References to components and transforms must follow too, not only those to objects.
    EXPECT_EQ(cl->counter.get(), ca->GetComponent<Counter>());
    EXPECT_EQ(cl->anchor.get(), &ca->transform());
    EXPECT_EQ(cl->list[0].get(), ca);
    EXPECT_EQ(cl->list[1].get(), outside) << "references outside the tree are kept";
    EXPECT_NE(ca, a);
}

TEST_F(EngineFixture, InstantiatePlacement) {
    auto tmpl = SceneObject::CreateTemplate("t");
    tmpl->transform().SetLocalPosition({1, 2, 3});
    auto* parent = SceneObject::Create("parent");
    // Moved and turned, so that a position taken as local and one taken as world give clearly
    // different results.
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));

    SceneObject* local = Instantiate(*tmpl, &parent->transform());
    EXPECT_EQ(local->transform().localPosition(), (Vector3{1, 2, 3}));
    // With `true` the template's position is kept in world space: (1, 2, 3) stays there despite
    // the parent at x = 10. It is compared with a tolerance, because it is converted through the
    // parent's rotation and back.
    SceneObject* world = Instantiate(*tmpl, &parent->transform(), true);
    const Vector3 p = world->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    // The position given here replaces the template's own (1, 2, 3).
    SceneObject* placed = Instantiate(*tmpl, Vector3{5, 5, 5}, Quaternion::identity());
    EXPECT_EQ(placed->transform().position(), (Vector3{5, 5, 5}));
}
