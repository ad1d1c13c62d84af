#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/errors.hpp"

#include "platform/physics/physics_fixture.hpp"

using namespace Platform;
using namespace physics_test;

namespace {

using BodyTest = PhysicsFixture;

TEST_F(BodyTest, GravityAndVelocityMoveDynamicBodiesOnly) {
    // The falling ball gains 9.81 · 0.02 of speed per step and then moves with the new speed, so
    // it drops 9.81 · 0.0004 · (1 + 2 + ... + 50) = 5.003 units, against 4.905 for g/2. The
    // tolerance of 0.15 covers the difference of 0.098.
    RigidBody* falling = Body(Ball("falling", {0, 10, 0}));
    RigidBody* floating = Body(Ball("floating", {5, 10, 0}), false, false);
    RigidBody* pinned = Body(Ball("pinned", {10, 10, 0}), true);
    floating->SetVelocity({1, 0, 0});
    pinned->SetVelocity({1, 0, 0});  // ignored: a kinematic body follows its transform
    FixedStep(50);                   // one second
    // Semi-implicit integration: a little more than g/2 after 50 steps of 0.02 s.
    EXPECT_NEAR(falling->transform().position().y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);
    ExpectNear(floating->transform().position(), {6, 10, 0}, 1e-3f);
    ExpectNear(pinned->transform().position(), {10, 10, 0});

    world.SetGravity({0, 0, 0});
    const Vector3 before = falling->transform().position();
    // Turning gravity off does not stop a body; the speed gathered so far, about -9.81, has to be
    // cleared too.
    falling->SetVelocity({});
    FixedStep(10);
    ExpectNear(falling->transform().position(), before);
}

TEST_F(BodyTest, ForceModes) {
    struct Case {
        const char* what;
        ForceMode mode;
        float expectedSpeed;  // after one step of 0.02 s, 2 kg body, 10 units along x
    };
    const Case cases[] = {
        {"force: F/m over the step", ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {"acceleration: whatever the mass", ForceMode::Acceleration, 10.0f * 0.02f},
        {"impulse: F/m at once", ForceMode::Impulse, 10.0f / 2.0f},
        {"velocity change", ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (engine.activeScene().rootCount()) DestroyImmediate(engine.activeScene().root(0));
        // Gravity is off, so the speed comes from the force alone. The 2 kg halve the Force and
        // Impulse results, to 0.1 and 5, and leave Acceleration at 0.2 and VelocityChange at 10.
        RigidBody* rb = Body(Ball("ball", {0, 0, 0}), false, false);
        rb->SetMass(2.0f);
        rb->AddForce({10, 0, 0}, c.mode);
        FixedStep();
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f);
        // A force lasts one step.
        FixedStep();
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f);
    }
    // The default mode is a force, and kinematic bodies ignore forces.
    RigidBody* rb = Body(Ball("default", {0, 5, 0}), false, false);
    rb->AddForce({0, 0, 50});
    RigidBody* kinematic = Body(Ball("kinematic", {0, 10, 0}), true);
    kinematic->AddForce({0, 0, 50});
    FixedStep();
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
    ExpectNear(kinematic->transform().position(), {0, 10, 0});
}

TEST_F(BodyTest, ExplosionPushesBodiesAwayAndUpWithDistanceFalloff) {
    world.SetGravity({0, 0, 0});
    // The balls have radius 0.5 and mass 1, so the surface of east is 1.5 from the centre and it
    // gets 10 · (1 - 0.3) = 7, while west gets 10 · (1 - 0.6) = 4. The surface of far is 7.5 away,
    // outside the radius of 5, and pinned is kinematic.
    RigidBody* east = Body(Ball("east", {2, 0, 0}));
    RigidBody* west = Body(Ball("west", {-3.5f, 0, 0}));
    RigidBody* far = Body(Ball("far", {8, 0, 0}));
    RigidBody* pinned = Body(Ball("pinned", {0, 0, 2}), true);
    for (RigidBody* rb : {east, west, far, pinned})
        rb->AddExplosionForce(10.0f, {0, 0, 0}, 5.0f, 1.0f, ForceMode::Impulse);
    FixedStep();

    // Strength falls off linearly with the distance to the body's surface (1.5 and 3 of 5), and the
    // push points away from a centre lowered by the upward modifier.
    const Vector3 e = east->velocity(), w = west->velocity();
    EXPECT_NEAR(e.magnitude(), 10.0f * (1.0f - 1.5f / 5.0f), 1e-3f);
    EXPECT_NEAR(w.magnitude(), 10.0f * (1.0f - 3.0f / 5.0f), 1e-3f);
    ExpectNear(e.normalized(), Vector3{2, 1, 0}.normalized(), 1e-4f);
    ExpectNear(w.normalized(), Vector3{-3.5f, 1, 0}.normalized(), 1e-4f);
    ExpectNear(far->velocity(), {0, 0, 0});
    ExpectNear(pinned->transform().position(), {0, 0, 2});

    // The game's ragdoll blast: a small strength, a huge radius and upward modifier, default mode.
    RigidBody* corpse = Body(Ball("corpse", {20, 0, 1}));
    // Lowering the centre by 300 makes the push direction (-1, 300, 1) before it is normalised.
    // The upward part is then about 300 times the sideways part, well over the factor of 100
    // checked below.
    corpse->AddExplosionForce(2.0f, {21, 0, 0}, 500.0f, 300.0f);
    FixedStep();
    EXPECT_GT(corpse->velocity().y, 0.0f);
    EXPECT_LT(corpse->velocity().x, 0.0f);
    EXPECT_GT(corpse->velocity().z, 0.0f);
    EXPECT_GT(corpse->velocity().y, 100.0f * std::fabs(corpse->velocity().x));
}

TEST_F(BodyTest, KinematicMovesReportTheirSpeedAndPushDynamicBodies) {
    world.SetGravity({0, 0, 0});
    BoxCollider* paddle = Box("paddle", {0, 0, 0}, {1, 1, 1});
    RigidBody* rb = Body(paddle, true);
    RigidBody* ball = Body(Ball("ball", {0, 0, 2}, 0.5f));
    // The paddle's front face starts at 0.5 and the ball's near side at 1.5, so contact comes
    // after about ten steps of 0.1. At the end the face stands at 2.5, which the ball's centre
    // must have passed.
    for (int i = 1; i <= 20; ++i) {
        rb->MovePosition({0, 0, 0.1f * static_cast<float>(i)});
        FixedStep();
    }
    ExpectNear(rb->transform().position(), {0, 0, 2.0f});
    EXPECT_NEAR(rb->velocity().z, 0.1f / 0.02f, 1e-3f);
    EXPECT_GT(ball->transform().position().z, 2.5f) << "the ball was pushed ahead";
    EXPECT_GT(ball->velocity().z, 0.0f);
}

TEST_F(BodyTest, ReactivatedBodyComesBackAtRestWhereItsTransformIs) {
    RigidBody* rb = Body(Ball("ball", {0, 0, 0}), false, false);
    rb->SetVelocity({0, 0, 5});
    FixedStep();
    rb->gameObject().SetActive(false);
    EXPECT_EQ(world.bodyCount(), 0);
    // The body is moved while it is out of the world. On its return it must take this position and
    // drop the old speed of 5, which would carry it 0.5 units in five steps.
    rb->transform().SetPosition({3, 0, 0});
    rb->gameObject().SetActive(true);
    EXPECT_EQ(world.bodyCount(), 1);
    FixedStep(5);
    ExpectNear(rb->transform().position(), {3, 0, 0});
    ExpectNear(rb->velocity(), {0, 0, 0});
}

TEST_F(BodyTest, EachEngineHasOneWorldAndTheQueriesAskTheCurrentEngines) {
    EXPECT_EQ(&PhysicsWorld::Current(), &world);
    EXPECT_THROW(PhysicsWorld{engine}, InvalidOperationError) << "a second world on the same engine";
    EXPECT_EQ(engine.services().physics, &world);
    SphereCollider* first = Ball("first", {0, 0, 0});
    {
        Engine second;
        EXPECT_THROW(PhysicsWorld::Current(), ServiceMissingError) << "the newest engine has no world";
        auto other = PhysicsWorld::Attach(second);
        EXPECT_EQ(&PhysicsWorld::Current(), other.get());
        // A collider joins the world of its own engine.
        SphereCollider* c = Ball("second", {0, 0, 0});
        EXPECT_EQ(c->gameObject().scene()->engine(), &second);
        EXPECT_EQ(other->colliderCount(), 1);
        EXPECT_EQ(world.colliderCount(), 1);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.collider.get(), c);
        EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f), std::vector<Collider*>{c});
        // The second world goes before its engine and must clear the engine's record, or the
        // record would point at a destroyed world. When the block ends, the first engine becomes
        // the current one again.
        other.reset();
        EXPECT_EQ(second.services().physics, nullptr);
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.get(), first);
}

TEST(PhysicsWithoutWorld, QueriesNameTheMissingWorld) {
    try {
        Physics::Raycast({0, 0, 0}, {0, 0, 1});
        ADD_FAILURE() << "a query without a world";
    } catch (const ServiceMissingError& e) {
        EXPECT_STREQ(e.what(), "PhysicsWorld is not installed (no engine is running)");
    }
    // Components work without a world; they join none.
    Engine engine;
    auto* c = SceneObject::Create("loose")->AddComponent<BoxCollider>();
    EXPECT_FALSE(c->inWorld());
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    RigidBody* rb = c->gameObject().AddComponent<RigidBody>();
    // With no world to carry out the move in a step, MovePosition places the transform at once.
    rb->MovePosition({1, 2, 3});
    ExpectNear(rb->transform().position(), {1, 2, 3});
    {
        // A world created later picks up components that already exist and ties the collider to
        // its body. When it is destroyed it lets them go, and they live on.
        PhysicsWorld late(engine);
        EXPECT_TRUE(c->inWorld());
        EXPECT_EQ(c->attachedRigidbody(), rb);
    }
    EXPECT_FALSE(c->inWorld());
}

}  // namespace

// A body that has come to rest leaves the solver about half a second later; one still moving does
// not.
TEST_F(BodyTest, BodiesAtRestFallAsleepAfterAboutHalfASecond) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    RigidBody* resting = Body(Box("resting", {0, 0.5f, 0}));
    RigidBody* drifting = Body(Ball("drifting", {5, 5, 0}), false, false);
    drifting->SetVelocity({0, 0, 1});
    FixedStep(20);  // 0.4 s
    EXPECT_FALSE(resting->IsSleeping());
    FixedStep(15);  // 0.7 s
    EXPECT_TRUE(resting->IsSleeping());
    EXPECT_FALSE(drifting->IsSleeping());
}

// A body asleep for a while is frozen out of the step: it keeps its pose and is still met by rays,
// triggers and falling bodies, and whatever reaches it through the world puts it back in motion.
TEST_F(BodyTest, ABodyLongAsleepIsFrozenWhereItLiesAndThawsWhenTouched) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    struct Touch {
        const char* what;
        void (*touch)(RigidBody& body);
        bool moves;  // the touch itself sets it going
    };
    const Touch touches[] = {
        {"a force",
         [](RigidBody& b) {
             b.AddForce({0, 3, 0}, ForceMode::Impulse);
         },
         true},
        {"an explosion",
         [](RigidBody& b) {
             b.AddExplosionForce(30, b.transform().position() + Vector3{0, -1, 0}, 5);
         },
         true},
        {"a velocity",
         [](RigidBody& b) {
             b.SetVelocity({0, 3, 0});
         },
         true},
        {"its transform moved",
         [](RigidBody& b) {
             b.transform().SetPosition({4, 3, 0});
         },
         true},
        {"a mass change", [](RigidBody& b) { b.SetMass(2.0f); }, false},
        {"woken up", [](RigidBody& b) { b.WakeUp(); }, false},
    };
    for (const Touch& t : touches) {
        SCOPED_TRACE(t.what);
        RigidBody* body = Body(Box("resting", {4, 0.5f, 0}));
        FixedStep(250);  // asleep after about a second, frozen two seconds later
        ASSERT_TRUE(body->IsSleeping());
        ASSERT_EQ(world.frozenBodyCount(), 1);
        const Vector3 lying = body->transform().position();
        FixedStep(10);
        EXPECT_EQ(body->transform().position(), lying);
        RaycastHit hit;
        ASSERT_TRUE(world.Raycast({4, 5, 0}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.rigidbody, body) << "rays still meet it";

        t.touch(*body);
        FixedStep(1);
        EXPECT_EQ(world.frozenBodyCount(), 0);
        if (t.moves) {
            EXPECT_NE(body->transform().position(), lying);
        }
        FixedStep(250);
        EXPECT_NEAR(body->transform().position().y, 0.5f, 0.05f) << "back on the floor by itself";
        DestroyImmediate(&body->gameObject());
        EXPECT_EQ(world.frozenBodyCount(), 0);
    }
}

TEST_F(BodyTest, FrozenBodiesStillMeetTriggersAndBodiesThatFallOnThem) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    RigidBody* frozen = Body(Box("frozen", {0, 0.5f, 0}));
    FixedStep(250);
    ASSERT_EQ(world.frozenBodyCount(), 1);
    // A kinematic trigger swept through it hears of it, and it of the trigger.
    Box("sweeper", {-3, 0.5f, 0}, {0.2f, 0.2f, 0.2f}, true)->gameObject().AddComponent<TriggerLog>();
    frozen->gameObject().AddComponent<TriggerLog>();
    RigidBody* sweeper = Body(engine.activeScene().FindObject("sweeper")->GetComponent<Collider>(), true);
    FixedStep(1);
    sweeper->MovePosition({3, 0.5f, 0});
    FixedStep(1);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "frozen<-sweeper"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "sweeper<-frozen"), entries.end());
    // A body dropped on it lands on it, not through it.
    RigidBody* dropped = Body(Box("dropped", {0, 3, 0}, {0.5f, 0.5f, 0.5f}));
    FixedStep(150);
    EXPECT_GT(dropped->transform().position().y, 1.0f);
    EXPECT_NEAR(frozen->transform().position().y, 0.5f, 0.05f);
}
