/*
 * Checks ray casts and sphere overlaps against exact distances, normals and names, first in fixed
 * scenes and then with colliders that move, switch off, change parents or are destroyed. An
 * expected distance is worked out from the collider's centre and its half size along the ray.
 * Tests about changes query once before the change and again after it, to show that the world does
 * not answer from a stale pose. The shape and boundary tables keep their set-up in functions and
 * empty the scene before each row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/physics_fixture.hpp"

using namespace Platform;
using namespace physics_test;

namespace {

using QueryTest = PhysicsFixture;

std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (const Collider* c : cs) out.push_back(c->name());
    return out;
}

std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) out.push_back(h.collider->name());
    return out;
}

TEST_F(QueryTest, RaycastReportsTheClosestHitWhateverTheOrderOfCreation) {
    // Created out of order, so reporting the first collider made would be wrong. The near faces
    // lie at 4.5, 9.5 and 14.5, which also puts two of them within the limit of 10 used below.
    Box("far", {0, 0, 15});
    Box("near", {0, 0, 5});
    Box("middle", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "near");
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    ExpectNear(hit.point, {0, 0, 4.5f});
    ExpectNear(hit.normal, {0, 0, -1});

    std::vector<RaycastHit> all;
    EXPECT_EQ(world.RaycastAll({0, 0, 0}, {0, 0, 1}, Mathf::Infinity, Layers::kEverything, all), 3);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"near", "middle", "far"}));
    EXPECT_EQ(world.RaycastAll({0, 0, 0}, {0, 0, 1}, 10.0f, Layers::kEverything, all), 2);
}

TEST_F(QueryTest, RaycastHonoursLayerMasks) {
    // In order along the ray: hidden at 2, wall at 5, rat at 10. The answer is the nearest box
    // whose layer bit is in the mask, so the wall wins when both it and the rat are allowed.
    Box("wall", {0, 0, 5});
    Box("rat", {0, 0, 10})->gameObject().SetLayer(Layers::NameToLayer("Rat"));
    Box("hidden", {0, 0, 2})->gameObject().SetLayer(Layers::kIgnoreRaycast);
    struct Case {
        const char* what;
        int mask;
        const char* expected;  // null: no hit
    };
    const Case cases[] = {
        {"default layers skip Ignore Raycast", Layers::kDefaultRaycastLayers, "wall"},
        {"only the rat layer", Layers::GetMask({"Rat"}), "rat"},
        {"default and rat", Layers::GetMask({"Default", "Rat"}), "wall"},
        {"everything", Layers::kEverything, "hidden"},
        {"an unknown name adds nothing", Layers::GetMask({"Nope"}), nullptr},
        {"empty mask", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool found = world.Raycast({0, 0, 0}, {0, 0, 1}, Mathf::Infinity, c.mask, hit);
        ASSERT_EQ(found, c.expected != nullptr);
        if (found) {
            EXPECT_EQ(hit.collider->name(), c.expected);
        }
    }
}

TEST_F(QueryTest, TriggersAreHitByDefaultAndCanBeExcluded) {
    // The trigger stands in front of the solid box, so the name of the first hit tells whether
    // triggers were counted.
    Box("trigger", {0, 0, 3}, {1, 1, 1}, true);
    Box("solid", {0, 0, 6});
    auto first = [&](QueryTriggerInteraction q) {
        RaycastHit hit;
        if (!world.Raycast({0, 0, 0}, {0, 0, 1}, Mathf::Infinity, Layers::kEverything, hit, q))
            return std::string();
        return hit.collider->name();
    };
    EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), "trigger");
    EXPECT_EQ(first(QueryTriggerInteraction::Ignore), "solid");
    // The world's setting decides for UseGlobal; Ignore and Collide override it in either
    // direction.
    world.SetQueriesHitTriggers(false);
    EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), "solid");
    EXPECT_EQ(first(QueryTriggerInteraction::Collide), "trigger");

    std::vector<Collider*> found;
    world.SetQueriesHitTriggers(true);
    // The trigger ends at 3.5 and the solid box begins at 5.5, both exactly 1 from the centre at
    // 4.5; touching counts as overlap.
    EXPECT_EQ(world.OverlapSphere({0, 0, 4.5f}, 1.0f, Layers::kEverything, found), 2);
    EXPECT_EQ(
        world.OverlapSphere({0, 0, 4.5f}, 1.0f, Layers::kEverything, found, QueryTriggerInteraction::Ignore),
        1);
    EXPECT_EQ(found[0]->name(), "solid");
}

TEST_F(QueryTest, RaycastLimitsAndDegenerateRays) {
    Box("box", {0, 0, 5});
    Box("distant", {0, 3000, 0});
    RaycastHit hit;
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.5f)) << "a hit exactly at the limit counts";
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.49f));
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.distance, 2999.5f, 1e-2f);
    // A zero direction gives no hit instead of an error, and so does the negative limit below.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction";
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit, -1.0f));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, -1}, hit)) << "pointing away";
    // A ray that starts inside a collider passes out of it and finds what lies beyond.
    Box("shell", {0, 0, 0}, {2, 2, 2});
    // The shell spans -1 to 1 around the ray's start and is not reported, although it is the
    // nearest collider.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "box");
}

// Exact distances and normals for each shape, with rotation and scale.
TEST_F(QueryTest, RaycastAgainstEachShape) {
    struct Case {
        const char* what;
        // Run inside the loop, after the scene has been emptied; building the shapes along with
        // the table would put them into one scene together.
        std::function<void()> build;
        Vector3 origin, direction;
        float distance;
        Vector3 normal;
    };
    const Case cases[] = {
        {"sphere",
         [] {
             Ball("s", {0, 0, 5});
         },
         {0, 0, 0},
         {0, 0, 1},
         4.5f,
         {0, 0, -1}},
        {"sphere, direction not unit",
         [] {
             // The distance is in world units: a direction ten times as long still gives 4.5, not
             // 0.45.
             Ball("s", {0, 0, 5});
         },
         {0, 0, 0},
         {0, 0, 10},
         4.5f,
         {0, 0, -1}},
        {"sphere takes the largest scale axis",
         [] {
             // Scale 2 on y alone doubles the radius to 1 all round, so even a ray along z stops
             // at 4.
             Ball("s", {0, 0, 5})->transform().SetLocalScale({1, 2, 1});
         },
         {0, 0, 0},
         {0, 0, 1},
         4.0f,
         {0, 0, -1}},
        {"sphere off centre",
         [] {
             // The ray passes 0.3 above the centre. The surface there is sqrt(0.25 - 0.09) = 0.4
             // in front of it, so the hit is at 4.6 and the normal is (0, 0.3, -0.4) / 0.5.
             Ball("s", {0, 0, 5});
         },
         {0, 0.3f, 0},
         {0, 0, 1},
         4.6f,
         {0, 0.6f, -0.8f}},
        {"sphere centre offset",
         [] {
             Ball("s", {0, 0, 5})->SetCenter({0, 0, 1});
         },
         {0, 0, 0},
         {0, 0, 1},
         5.5f,
         {0, 0, -1}},
        {"box from above",
         [] {
             Box("b", {0, 0, 0});
         },
         {0, 10, 0},
         {0, -1, 0},
         9.5f,
         {0, 1, 0}},
        {"rotated box",
         [] {
             // The turn swings the length of 4 onto x and leaves a depth of 1 along the ray. An
             // unturned box would be hit at 3.
             Box("b", {0, 0, 5}, {1, 1, 4})->transform().SetRotation(Quaternion::Euler(0, 90, 0));
         },
         {0, 0, 0},
         {0, 0, 1},
         4.5f,
         {0, 0, -1}},
        {"box scaled through its parent",
         [] {
             SceneObject* parent = Place("parent", {0, 0, 5});
             parent->transform().SetLocalScale({1, 1, 2});
             // The position is in world space, so the parent's scale does not move the box; it
             // makes it 2 deep, from 4 to 6.
             Box("b", {0, 0, 5}, {1, 1, 1}, false, parent);
         },
         {0, 0, 0},
         {0, 0, 1},
         4.0f,
         {0, 0, -1}},
        {"capsule side",
         [] {
             Place("c", {0, 0, 5})->AddComponent<CapsuleCollider>();
         },
         {0, 0, 0},
         {0, 0, 1},
         4.5f,
         {0, 0, -1}},
        {"capsule end cap",
         [] {
             // A capsule is 2 high with radius 0.5 by default, so its upper cap is centred at y =
             // 0.5. The ray at 0.8 passes 0.3 above that, the same triangle as for the off-centre
             // sphere.
             Place("c", {0, 0, 5})->AddComponent<CapsuleCollider>();
         },
         {0, 0.8f, 0},
         {0, 0, 1},
         4.6f,
         {0, 0.6f, -0.8f}},
        {"capsule along z, hit end on",
         [] {
             auto* c = Place("c", {0, 0, 5})->AddComponent<CapsuleCollider>();
             c->SetDirection(2);
             // The height includes the caps, so half of 3 reaches from 5 back to 3.5.
             c->SetHeight(3);
         },
         {0, 0, 0},
         {0, 0, 1},
         3.5f,
         {0, 0, -1}},
        {"capsule along x, hit on its side from above",
         [] {
             auto* c = Place("c", {0, 0, 0})->AddComponent<CapsuleCollider>();
             c->SetDirection(0);
             // The straight part runs to x = 2 - 0.5 = 1.5, so a ray at 1.2 meets the side and not
             // the cap. An upright capsule would be missed.
             c->SetHeight(4);
         },
         {1.2f, 5, 0},
         {0, -1, 0},
         4.5f,
         {0, 1, 0}},
        {"capsule shorter than its diameter is a sphere",
         [] {
             auto* c = Place("c", {0, 0, 5})->AddComponent<CapsuleCollider>();
             // A height below 1, twice the radius, leaves no straight part. The shape is a sphere
             // of radius 0.5, and the ray at 0.4 enters it sqrt(0.25 - 0.16) = 0.3 before the
             // centre.
             c->SetHeight(0.2f);
         },
         {0, 0.4f, 0},
         {0, 0, 1},
         4.7f,
         {0, 0.8f, -0.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (engine.activeScene().rootCount()) DestroyImmediate(engine.activeScene().root(0));
        c.build();
        RaycastHit hit;
        ASSERT_TRUE(world.Raycast(c.origin, c.direction, hit));
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        ExpectNear(hit.normal, c.normal);
        ExpectNear(hit.point, c.origin + c.direction.normalized() * c.distance);
    }
}

TEST_F(QueryTest, HitRecordNamesTheBodyAndReadsAsNoneOnceDestroyed) {
    SceneObject* crate = Place("crate", {0, 0, 5});
    RigidBody* rb = crate->AddComponent<RigidBody>();
    rb->SetIsKinematic(true);
    // The collider sits on a child and the body on its parent, so the hit has to look upwards to
    // find the body. The wall has no body, and its hit names its own transform.
    Box("lid", {0, 0, 5}, {1, 1, 1}, false, crate);
    Box("wall", {3, 0, 5});

    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "lid");
    EXPECT_EQ(hit.rigidbody.get(), rb);
    EXPECT_EQ(hit.transform.get(), &crate->transform()) << "the body's transform, not the collider's";
    EXPECT_EQ(hit.collider->attachedRigidbody(), rb);

    RaycastHit wall;
    ASSERT_TRUE(world.Raycast({3, 0, 0}, {0, 0, 1}, wall));
    EXPECT_FALSE(wall.rigidbody);
    EXPECT_EQ(wall.transform->name(), "wall");

    // Destroy is carried out as the engine steps, hence the step before the checks. The crate
    // takes the lid with it, and the old hit record must read as empty instead of pointing at
    // freed objects.
    Destroy(crate);
    FixedStep();
    EXPECT_FALSE(hit.collider);
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_FALSE(hit.transform);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit, 8.0f));
}

// Touching counts: a surface within 1e-4 · max(1, radius) beyond the radius is inside.
TEST_F(QueryTest, OverlapSphereBoundary) {
    struct Case {
        const char* what;
        std::function<void()> build;
        float radius;
        bool found;
    };
    const Case cases[] = {
        {"sphere surface exactly at the radius",
         [] {
             Ball("x", {1.5f, 0, 0});
         },
         1.0f, true},
        {"sphere surface within the tolerance",
         [] {
             // The surface is 0.00005 past the radius, inside the tolerance of 0.0001; in the next
             // row it is 0.001 past.
             Ball("x", {1.50005f, 0, 0});
         },
         1.0f, true},
        {"sphere surface just beyond",
         [] {
             Ball("x", {1.501f, 0, 0});
         },
         1.0f, false},
        {"query centre inside the collider",
         [] {
             // The query sphere lies wholly inside the collider and reaches none of its surface,
             // so a collider has to count as solid.
             Ball("x", {0.2f, 0, 0}, 2.0f);
         },
         0.1f, true},
        {"zero radius on a surface",
         [] {
             Box("x", {0.5f, 0, 0});
         },
         0.0f, true},
        {"box face at the radius",
         [] {
             Box("x", {1.5f, 0, 0});
         },
         1.0f, true},
        {"box face just beyond",
         [] {
             Box("x", {1.501f, 0, 0});
         },
         1.0f, false},
        {"box corner in reach",
         [] {
             // The nearest edge is at (0.5, 0.5), a distance of 0.70711. The radius of 0.7072
             // reaches it and the 0.7 of the next row does not, even with the tolerance.
             Box("x", {1, 1, 0});
         },
         0.7072f, true},
        {"box corner out of reach",
         [] {
             Box("x", {1, 1, 0});
         },
         0.7f, false},
        {"rotated box",
         [] {
             // Turned, the box is 1 deep along x and its face is at 1.5, out of reach. Unturned,
             // it would begin at 0.5 and be found.
             Box("x", {2, 0, 0}, {3, 1, 1})->transform().SetEulerAngles({0, 90, 0});
         },
         1.4f, false},
        {"capsule side at the radius",
         [] {
             Place("x", {1.5f, 0, 0})->AddComponent<CapsuleCollider>();
         },
         1.0f, true},
        {"capsule end at the radius",
         [] {
             Place("x", {0, 2, 0})->AddComponent<CapsuleCollider>();
         },
         1.0f, true},
        {"capsule end just beyond",
         [] {
             Place("x", {0, 2.01f, 0})->AddComponent<CapsuleCollider>();
         },
         1.0f, false},
        {"large radius: tolerance grows with it",
         [] {
             // The surface is at 100.005. The tolerance is 100 · 0.0001 = 0.01 here, so it counts,
             // and the 100.02 of the next row does not.
             Ball("x", {100.505f, 0, 0});
         },
         100.0f, true},
        {"large radius: beyond the tolerance",
         [] {
             Ball("x", {100.52f, 0, 0});
         },
         100.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (engine.activeScene().rootCount()) DestroyImmediate(engine.activeScene().root(0));
        c.build();
        std::vector<Collider*> found;
        EXPECT_EQ(world.OverlapSphere({0, 0, 0}, c.radius, Layers::kEverything, found), c.found ? 1 : 0);
    }
}

TEST_F(QueryTest, OverlapSphereListsInJoiningOrderAndFiltersLayers) {
    const int rat = Layers::NameToLayer("Rat");
    // Layers are set after the colliders have joined, and the order of joining is kept. The wall
    // is the nearest but is listed third, so the result is not sorted by distance. The surface of
    // far is at 5.5, past the radius.
    Ball("c", {-2, 0, 0})->gameObject().SetLayer(rat);
    Ball("a", {3, 0, 0})->gameObject().SetLayer(rat);
    Ball("wall", {0, 1, 0});
    Ball("b", {0, 0, 4})->gameObject().SetLayer(rat);
    Ball("far", {0, 0, 6})->gameObject().SetLayer(rat);
    std::vector<Collider*> found;
    world.OverlapSphere({0, 0, 0}, 5.0f, Layers::GetMask({"Rat"}), found);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"c", "a", "b"}));
    // The same vector is passed again and afterwards holds the new result alone, so a query
    // replaces what was in it.
    world.OverlapSphere({0, 0, 0}, 5.0f, Layers::kEverything, found);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"c", "a", "wall", "b"}));
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, -1.0f, Layers::kEverything, found), 0);
}

TEST_F(QueryTest, QueriesSeeTransformsMovedSinceTheLastStep) {
    BoxCollider* box = Box("box", {0, 0, 5});
    SceneObject* parent = Place("parent", {0, 0, 0});
    Box("child", {10, 0, 0}, {1, 1, 1}, false, parent);
    RaycastHit hit;
    // This first query gives the world a pose that the changes below make stale. No step runs in
    // this test.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box->transform().SetPosition({0, 0, 8});
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FLOAT_EQ(hit.distance, 7.5f);
    box->transform().SetLocalScale({1, 1, 3});
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FLOAT_EQ(hit.distance, 6.5f);
    // Size and scale multiply: 5 · 3 = 15, half of it 7.5, so the face moves to 0.5.
    box->SetSize({1, 1, 5});
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FLOAT_EQ(hit.distance, 0.5f);

    // Moving a parent moves the colliders below it.
    parent->transform().SetPosition({-10, 0, -3});
    // The child keeps its offset of 10 on x, so it now stands at (0, 0, -3), under this downward
    // ray.
    ASSERT_TRUE(world.Raycast({0, 5, -3}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->name(), "child");
}

// A collider's world pose changes through its ancestors and its re-parenting as well as through
// its own transform; the query after each change sees the new pose, whether or not a step ran.
TEST_F(QueryTest, QueriesSeePosesChangedThroughTheHierarchy) {
    struct Case {
        const char* name;
        bool body;  // the collider moves with a kinematic body on its parent
        // Moves the target at world (5, 0, 0) onto the ray along +z through the origin.
        std::function<void(SceneObject& grand, SceneObject& parent, SceneObject& target, SceneObject& other)>
            change;
        float distance;  // from (0, 0, -10) to the target's face
    };
    const std::vector<Case> cases = {
        {"grandparent moved", false,
         [](SceneObject& g, SceneObject&, SceneObject&, SceneObject&) {
             g.transform().SetPosition({-5, 0, 0});
         },
         9.5f},
        {"grandparent turned", false,
         [](SceneObject& g, SceneObject&, SceneObject&, SceneObject&) {
             // The target swings to (0, 0, 5); its face at 4.5 is 14.5 from the ray's start at
             // -10.
             g.transform().SetRotation(Quaternion::Euler(0, -90, 0));  // +x turns to +z
         },
         14.5f},
        {"parent scaled", false,
         [](SceneObject&, SceneObject& p, SceneObject&, SceneObject&) {
             p.transform().SetPosition({-15, 0, 0});
             // The offset of 5 grows to 15 as well, which the position of -15 cancels; half of the
             // grown box is 1.5.
             p.transform().SetLocalScale({3, 3, 3});  // the 1-unit box grows to 3
         },
         8.5f},
        {"moved under a placed object, local placement kept", false,
         [](SceneObject&, SceneObject&, SceneObject& t, SceneObject& o) { t.SetParent(&o, false); }, 9.5f},
        {"new parent moves, old one does not carry it any more", false,
         [this](SceneObject& g, SceneObject&, SceneObject& t, SceneObject& o) {
             // Keeping the world position gives the target an offset of 10 from its new parent, so
             // moving that parent to (-10, 0, 3) brings it to (0, 0, 3). The grandparent's move up
             // by 50 would take it off the ray if the old link still held.
             t.SetParent(&o, true);
             RaycastHit between;
             world.Raycast({0, 0, -10}, {0, 0, 1}, between);  // the re-parenting itself is read
             o.transform().SetPosition({-10, 0, 3});
             g.transform().SetPosition({0, 50, 0});
         },
         12.5f},
        {"body's parent moved", true,
         [](SceneObject& g, SceneObject&, SceneObject&, SceneObject&) {
             g.transform().SetPosition({-5, 0, 0});
         },
         9.5f},
        {"collider moved on its body", true,
         [](SceneObject&, SceneObject&, SceneObject& t, SceneObject&) {
             t.transform().SetLocalPosition({0, 0, 0});
         },
         9.5f},
    };
    for (const Case& c : cases)
        for (const bool stepFirst : {false, true}) {
            // Each change is queried both straight away and after a step, because a step may pick
            // up a new pose where a bare query would not.
            SCOPED_TRACE(std::string(c.name) + (stepFirst ? ", a step before the query" : ""));
            SceneObject* grand = Place("grand", {0, 0, 0});
            SceneObject* parent = Place("parent", {0, 0, 0}, grand);
            BoxCollider* target = Box("target", {5, 0, 0}, {1, 1, 1}, false, parent);
            // At x = -5, so a target that keeps its local x of 5 under this object ends at the
            // origin.
            SceneObject* other = Place("other", {-5, 0, 0});
            if (c.body) parent->AddComponent<RigidBody>()->SetIsKinematic(true);
            RaycastHit hit;
            FixedStep();
            // Nothing is on the ray yet, so the later hit can come from the change alone.
            EXPECT_FALSE(world.Raycast({0, 0, -10}, {0, 0, 1}, hit));

            c.change(*grand, *parent, target->gameObject(), *other);
            if (stepFirst) FixedStep();
            ASSERT_TRUE(world.Raycast({0, 0, -10}, {0, 0, 1}, hit));
            EXPECT_EQ(hit.collider, target);
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
            // The target may be under either object by now. Both have to go, or it would stand on
            // the ray in the next round.
            DestroyImmediate(grand);
            DestroyImmediate(other);
        }
}

// Destroying a collider below an object leaves the object's other colliders moving with it.
TEST_F(QueryTest, AnAncestorOfADestroyedColliderStillCarriesTheOthers) {
    SceneObject* root = Place("root", {0, 0, 0});
    BoxCollider* kept = Box("kept", {0, 0, 5}, {1, 1, 1}, false, root);
    BoxCollider* doomed = Box("doomed", {0, 0, 3}, {1, 1, 1}, false, root);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, doomed);
    DestroyImmediate(&doomed->gameObject());
    root->transform().SetPosition({0, 0, 1});
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, kept);
    EXPECT_FLOAT_EQ(hit.distance, 5.5f);
}

TEST_F(QueryTest, InactiveAndDisabledCollidersLeaveQueriesAndComeBack) {
    BoxCollider* box = Box("box", {0, 0, 5});
    std::vector<Collider*> found;
    RaycastHit hit;
    // Asks both kinds of query and expects the same answer, so a collider cannot leave one and
    // stay in the other.
    auto seen = [&] {
        const bool ray = world.Raycast({0, 0, 0}, {0, 0, 1}, hit);
        const bool overlap = world.OverlapSphere({0, 0, 5}, 0.1f, Layers::kEverything, found) == 1;
        EXPECT_EQ(ray, overlap);
        return ray;
    };
    ASSERT_TRUE(seen());
    box->gameObject().SetActive(false);
    EXPECT_FALSE(seen());
    EXPECT_EQ(world.colliderCount(), 0);
    box->gameObject().SetActive(true);
    EXPECT_TRUE(seen());
    box->SetEnabled(false);
    EXPECT_FALSE(seen());
    box->SetEnabled(true);
    EXPECT_TRUE(seen());

    // The same holds for a collider that moves with a body when the body's object goes away.
    SceneObject* parent = Place("parent", {0, 0, 0});
    parent->AddComponent<RigidBody>()->SetIsKinematic(true);
    // The parent is at the origin, so the box stays at z = 5 whichever placement is kept. It then
    // leaves the world and joins it again below the body.
    box->gameObject().SetParent(parent);
    box->SetEnabled(false);
    box->SetEnabled(true);
    EXPECT_EQ(box->attachedRigidbody(), parent->GetComponent<RigidBody>());
    parent->SetActive(false);
    EXPECT_FALSE(seen());
    parent->SetActive(true);
    EXPECT_TRUE(seen());
    EXPECT_TRUE(hit.rigidbody);
}

// What changes while a collider is out of the world (switched off, as a pooled object waits)
// holds when it comes back.
TEST_F(QueryTest, ACollidersComebackHonoursWhatChangedWhileItWasAway) {
    BoxCollider* box = Box("box", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);

    box->gameObject().SetActive(false);
    // The collider is out of the world when its size changes, so the new size has to hold on
    // return: half of 3 puts the face at 3.5. The scale of 2 set further down makes the depth 6
    // and the face 2.
    box->SetSize({1, 1, 3});
    box->gameObject().SetActive(true);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FLOAT_EQ(hit.distance, 3.5f);

    box->gameObject().SetActive(false);
    box->transform().SetLocalScale({1, 1, 2});
    box->gameObject().SetActive(true);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FLOAT_EQ(hit.distance, 2.0f);

    box->SetEnabled(false);
    box->SetIsTrigger(true);
    box->SetEnabled(true);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, Mathf::Infinity, Layers::kDefaultRaycastLayers, hit,
                               QueryTriggerInteraction::Ignore));

    // Destroyed while away, from a world that outlives it and from one that does not.
    box->SetEnabled(false);
    DestroyImmediate(&box->gameObject());
    Box("other", {0, 0, 5});
    EXPECT_EQ(world.colliderCount(), 1);
    {
        Engine second;
        BoxCollider* away = nullptr;
        {
            PhysicsWorld late(second);
            away = second.activeScene().CreateObject("away")->AddComponent<BoxCollider>();
            EXPECT_EQ(late.colliderCount(), 1);
            away->SetEnabled(false);
        }
        // The world is gone but its engine is not. Enabling the collider finds no world to join,
        // and neither this nor the destruction may reach for the old one.
        away->SetEnabled(true);
        DestroyImmediate(&away->gameObject());
    }
}

TEST_F(QueryTest, AWorldCreatedLaterAdoptsEnabledColliders) {
    Engine other;
    // The other engine is the newest, so these objects go into its scene, which has no world yet.
    // The inactive box is nearer, at 2, and would be hit first if the new world adopted it.
    SceneObject* early = Place("early", {0, 0, 5});
    early->AddComponent<BoxCollider>();
    early->AddComponent<RigidBody>()->SetIsKinematic(true);
    Box("inactive", {0, 0, 2})->gameObject().SetActive(false);
    {
        PhysicsWorld late(other);
        EXPECT_EQ(&PhysicsWorld::Current(), &late);
        EXPECT_EQ(late.colliderCount(), 1);
        EXPECT_EQ(late.bodyCount(), 1);
        RaycastHit hit;
        ASSERT_TRUE(late.Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.collider->name(), "early");
    }
    EXPECT_EQ(other.services().physics, nullptr);
}

TEST_F(QueryTest, RegisteredTypesLoadAndCloneWithTheirFields) {
    RegisterPhysicsTypes();
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "Rigidbody"}) {
        SCOPED_TRACE(name);
        const TypeInfo* type = TypeRegistry::Find(name);
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(type->isComponent);
        EXPECT_NE(type->create, nullptr);
    }
    auto prefab = SceneObject::CreateTemplate("bullet");
    auto* box = prefab->AddComponent<BoxCollider>();
    box->SetSize({1, 1, 4});
    box->SetCenter({0, 0, 1});
    box->SetIsTrigger(true);
    prefab->AddComponent<RigidBody>()->SetIsKinematic(true);
    // The clone's box is centred at 10 + 1 and 4 deep, so its face is at 9. A size or centre lost
    // in cloning would change that distance, and the flags are checked separately.
    SceneObject* clone = Instantiate(*prefab, {0, 0, 10}, Quaternion::identity());
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FLOAT_EQ(hit.distance, 9.0f);
    EXPECT_TRUE(hit.collider->isTrigger());
    EXPECT_TRUE(hit.rigidbody->isKinematic());
    EXPECT_EQ(&hit.collider->gameObject(), clone);
}

}  // namespace
