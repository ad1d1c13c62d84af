#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/physics/physics_fixture.hpp"

using namespace Platform;
using namespace physics_test;

namespace {

using Strings = std::vector<std::string>;

// Moves its object by `step` every physics step, through its body or straight through the transform.
class Mover : public Component {
  public:
    Vector3 step{0, 0, 1};
    bool throughBody = true;
    void FixedUpdate() override {
        const Vector3 next = transform().position() + step;
        if (throughBody)
            GetComponent<RigidBody>()->MovePosition(next);
        else
            transform().SetPosition(next);
    }
};

class Thrower : public Component {
  public:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

// Destroys the other collider's object at once when it enters.
class Crusher : public Component {
  public:
    void OnTriggerEnter(Collider& other) override { DestroyImmediate(&other.gameObject()); }
};

struct TriggerTest : PhysicsFixture {
    // A kinematic bullet: a small sphere that moves 1 unit along z per step from the origin.
    Mover* Bullet(bool trigger, bool throughBody, const std::string& name = "bullet") {
        SphereCollider* c = Ball(name, {0, 0, 0}, 0.05f, trigger);
        Body(c, true);
        c->gameObject().AddComponent<TriggerLog>();
        auto* m = c->gameObject().AddComponent<Mover>();
        m->throughBody = throughBody;
        return m;
    }
    // A thin wall across the bullet's path, between two of its stops.
    BoxCollider* Gate(bool trigger, const std::string& name = "gate", float z = 5.5f) {
        BoxCollider* c = Box(name, {0, 0, z}, {2, 2, 0.2f}, trigger);
        c->gameObject().AddComponent<TriggerLog>();
        return c;
    }
};

TEST_F(TriggerTest, FastKinematicBodyEntersAThinTriggerExactlyOnce) {
    struct Case {
        const char* what;
        bool bulletIsTrigger, gateIsTrigger, throughBody;
    };
    const Case cases[] = {
        {"solid bullet, trigger gate, MovePosition", false, true, true},
        {"solid bullet, trigger gate, moved transform", false, true, false},
        {"trigger bullet, solid gate, MovePosition", true, false, true},
        {"trigger bullet, trigger gate, moved transform", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (engine.activeScene().rootCount()) DestroyImmediate(engine.activeScene().root(0));
        entries.clear();
        Gate(c.gateIsTrigger);
        Mover* bullet = Bullet(c.bulletIsTrigger, c.throughBody);
        FixedStep(10);
        EXPECT_FLOAT_EQ(bullet->transform().position().z, 10.0f);
        EXPECT_EQ(entries, (Strings{"gate<-bullet", "bullet<-gate"}));
    }
}

// Being placed is not a move: a new body starts its sweep where it is when the first step begins,
// and a body that turns kinematic starts from where the simulation left it.
TEST_F(TriggerTest, PlacingABodyIsNotAMoveThroughWhatLiesBetween) {
    Gate(true);
    SphereCollider* c = Ball("probe", {0, 0, 0}, 0.05f);
    RigidBody* rb = Body(c, true);
    rb->transform().SetPosition({0, 0, 10});
    FixedStep();
    EXPECT_TRUE(entries.empty());

    rb->SetIsKinematic(false);
    rb->SetUseGravity(false);
    FixedStep();
    rb->transform().SetPosition({0, 0, 0});
    FixedStep();
    rb->SetIsKinematic(true);
    FixedStep(2);
    EXPECT_TRUE(entries.empty());
    // From there on, moves sweep.
    rb->transform().SetPosition({0, 0, 10});
    FixedStep();
    EXPECT_EQ(entries, (Strings{"gate<-probe"}));
}

TEST_F(TriggerTest, SolidPairsAndStaticPairsReportNothing) {
    Gate(false);
    Bullet(false, true);
    // Two static triggers that overlap: neither is on a body.
    Box("left", {10, 0, 0}, {2, 2, 2}, true)->gameObject().AddComponent<TriggerLog>();
    Box("right", {11, 0, 0}, {2, 2, 2}, true)->gameObject().AddComponent<TriggerLog>();
    FixedStep(10);
    EXPECT_TRUE(entries.empty());
}

TEST_F(TriggerTest, NoRepeatWhileOverlappingAndANewEntryAfterSeparating) {
    Box("zone", {0, 0, 0}, {2, 2, 2}, true)->gameObject().AddComponent<TriggerLog>();
    BoxCollider* probe = Box("probe", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    Body(probe, true);
    FixedStep(3);
    EXPECT_EQ(entries, (Strings{"zone<-probe"}));
    probe->transform().SetPosition({0, 0, 10});
    FixedStep(2);
    probe->transform().SetPosition({0, 0, 0.2f});
    FixedStep(2);
    EXPECT_EQ(entries, (Strings{"zone<-probe", "zone<-probe"}));
    // Re-enabling a collider that still overlaps counts as a new entry.
    probe->SetEnabled(false);
    FixedStep();
    probe->SetEnabled(true);
    FixedStep();
    EXPECT_EQ(entries.size(), 3u);
}

TEST_F(TriggerTest, DisabledAndInactiveCollidersFireNothing) {
    Gate(true, "off")->SetEnabled(false);
    Gate(true, "hidden", 3.5f)->gameObject().SetActive(false);
    Gate(true, "on", 7.5f);
    Bullet(false, true);
    FixedStep(10);
    EXPECT_EQ(entries, (Strings{"on<-bullet", "bullet<-on"}));
}

TEST_F(TriggerTest, DestroyingAnObjectMidOverlapFiresNothingAfterwards) {
    Box("zone", {0, 0, 0}, {4, 4, 4}, true)->gameObject().AddComponent<TriggerLog>();
    BoxCollider* a = Box("a", {0, 0, 0});
    Body(a, true);
    a->gameObject().AddComponent<TriggerLog>();
    FixedStep();
    ASSERT_EQ(entries, (Strings{"zone<-a", "a<-zone"}));
    Destroy(&a->gameObject());
    FixedStep(3);
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_EQ(world.colliderCount(), 1);
    EXPECT_EQ(world.bodyCount(), 0);

    // A body destroyed by the first side's callback never reaches the second side.
    Box("crusher", {20, 0, 0}, {2, 2, 2}, true)->gameObject().AddComponent<Crusher>();
    BoxCollider* victim = Box("victim", {20, 0, 0});
    Body(victim, true);
    victim->gameObject().AddComponent<TriggerLog>();
    entries.clear();
    FixedStep(2);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(engine.activeScene().FindObject("victim"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(TriggerTest, AThrowingCallbackIsLoggedAndTheOtherSideStillHears) {
    Gate(true)->gameObject().AddComponent<Thrower>();
    Bullet(false, true);
    FixedStep(10);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "exception in OnTriggerEnter of 'gate' (Thrower): boom"));
    EXPECT_EQ(entries, (Strings{"gate<-bullet", "bullet<-gate"}));
}

TEST_F(TriggerTest, DisabledComponentsAreNotCalled) {
    Gate(true)->gameObject().GetComponent<TriggerLog>()->SetEnabled(false);
    Bullet(false, true);
    FixedStep(10);
    EXPECT_EQ(entries, (Strings{"bullet<-gate"}));
}

// A body with a solid box and a large trigger sphere on a child: it rests on its box, its trigger
// reports the floor, and the body's own object hears of it too.
TEST_F(TriggerTest, BodyWithTriggerAndSolidCollidersRestsOnItsSolidOne) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20})->gameObject().AddComponent<TriggerLog>();
    BoxCollider* hull = Box("hull", {0, 3, 0});
    RigidBody* rb = Body(hull);
    hull->gameObject().AddComponent<TriggerLog>();
    SphereCollider* sense = Ball("sense", {0, 3, 0}, 2.0f, true, &hull->gameObject());
    sense->gameObject().AddComponent<TriggerLog>();
    FixedStep(150);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(entries, (Strings{"floor<-sense", "sense<-floor", "hull<-floor"}));
    EXPECT_EQ(sense->attachedRigidbody(), rb);
}

TEST_F(TriggerTest, AFallingBodyEntersATriggerOnItsWay) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    Box("mist", {0, 2, 0}, {4, 0.1f, 4}, true)->gameObject().AddComponent<TriggerLog>();
    SphereCollider* ball = Ball("ball", {0, 5, 0}, 0.25f);
    Body(ball);
    FixedStep(100);
    EXPECT_EQ(entries, (Strings{"mist<-ball"}));
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.05f);
}

TEST_F(TriggerTest, StepCannotRunInsideItsCallbacks) {
    struct Reenter : Component {
        void OnTriggerEnter(Collider&) override { PhysicsWorld::Current().Step(0.02f); }
    };
    Gate(true)->gameObject().AddComponent<Reenter>();
    Bullet(false, true);
    FixedStep(10);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "exception in OnTriggerEnter of 'gate' (Reenter): a physics step cannot run inside a "
                     "physics step or its callbacks"));
}

}  // namespace

// A body asleep on the floor is spared the contact tests against solid static colliders, but a
// trigger moved onto it still reports the entry, and once woken it rests on the floor as before.
TEST_F(TriggerTest, ASleepingBodyStillMeetsTriggersAndKeepsResting) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    BoxCollider* crate = Box("crate", {0, 1, 0});
    RigidBody* rb = Body(crate);
    FixedStep(400);
    ASSERT_TRUE(rb->IsSleeping());
    const Vector3 rest = rb->transform().position();
    EXPECT_NEAR(rest.y, 0.5f, 0.05f);

    BoxCollider* zone = Box("zone", {0, 10, 0}, {2, 2, 2}, true);
    zone->gameObject().AddComponent<TriggerLog>();
    FixedStep();
    zone->transform().SetPosition({0, 0.5f, 0});
    FixedStep(2);
    EXPECT_EQ(entries, (Strings{"zone<-crate"}));
    EXPECT_TRUE(rb->IsSleeping());

    rb->WakeUp();
    FixedStep(30);
    ExpectNear(rb->transform().position(), rest, 0.01f);
}
