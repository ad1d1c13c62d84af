/*
 * Exercises the pool's copies of arbitrary templates: they are warmed ahead of need, handed out
 * under a level, returned, and handed out again. Limp counts the callbacks a copy receives, and
 * CopiesFixture builds a ragdoll template, a floor and a level to parent copies to. A returned
 * copy is put away at the end of the frame, while DestroyAllObjects takes back everything at once.
 * Most of the tests then check that a reused copy cannot be told from a new one, in its fields,
 * its tree and its physics.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/pool/pool_brain.hpp"
#include "framework/pool/poolable.hpp"
#include "platform/physics/physics_fixture.hpp"
#include "platform/physics/rigid_body.hpp"

using namespace Platform;
using Vantor::Core::Pool::IPoolable;
using Vantor::Core::Pool::PoolBrain;

namespace {

// What a ragdoll's root carries: a list of its own bodies, a tuning value the game may change,
// and counts of its creation and pool callbacks.
class Limp : public Component, public IPoolable {
  public:
    std::vector<Ref<RigidBody>> bodies;
    float stiffness = 0.25f;
    int awakened = 0, spawned = 0, pooled = 0;
    void Awake() override { ++awakened; }
    void OnSpawned() override { ++spawned; }
    void OnPooled() override { ++pooled; }
    // Only the list and the tuning value are visited. A reused copy gets both back from the
    // template, while the counts stay out of it and add up over all its uses.
    void Reflect(FieldVisitor& v) override {
        Component::Reflect(v);
        v("bodies", bodies);
        v("stiffness", stiffness);
    }
};

struct Pose {
    Vector3 position;
    Quaternion rotation;
    // Compares exactly, without a tolerance, as the test for identical falls requires.
    bool operator==(const Pose&) const = default;
};

struct CopiesFixture : physics_test::PhysicsFixture {
    SceneObject* manager = SceneObject::Create("PoolBrain");
    PoolBrain* pools = manager->AddComponent<PoolBrain>();
    SceneObject* level = SceneObject::Create("Level");
    // Owned by the fixture and kept for the whole test, since the pool is asked about its copies
    // by this template.
    std::unique_ptr<SceneObject> ragdoll = SceneObject::CreateTemplate("Ragdoll");
    const Vector3 boneAt{0, 0.1f, 0.2f};
    const Quaternion boneTurn = Quaternion::Euler(0, 30, 0);

    CopiesFixture() {
        // A floor to land on, and a ragdoll template: a falling body with a bone under it.
        physics_test::PhysicsFixture::Box("floor", {0, -0.5f, 0}, {20, 1, 20});
        Limp* limp = ragdoll->AddComponent<Limp>();
        SceneObject* body = SceneObject::Create("Body", ragdoll.get());
        body->AddComponent<BoxCollider>()->SetSize({0.5f, 0.3f, 0.8f});
        RigidBody* rb = body->AddComponent<RigidBody>();
        rb->SetMass(0.4f);
        rb->SetDrag(0.5f);
        SceneObject* bone = SceneObject::Create("Bone", body);
        bone->transform().SetLocalPosition(boneAt);
        bone->transform().SetLocalRotation(boneTurn);
        // The reference points inside the template's own tree, so each copy must have it
        // redirected to the copy's body.
        limp->bodies.emplace_back(rb);
    }
    // The defaults give each drop the same start, which the comparison of falls depends on.
    SceneObject* Spawn(Vector3 at = {0, 2, 0}, Quaternion turn = Quaternion::Euler(10, 20, 30)) {
        return pools->SpawnCopy(*ragdoll, at, turn, &level->transform());
    }
    static Limp& LimpOf(SceneObject& copy) { return *copy.GetComponent<Limp>(); }
    // This and Bone find objects by position in the tree: the body is the root's first child and
    // the bone the body's first child.
    static SceneObject& Body(SceneObject& copy) { return *copy.child(0); }
    static SceneObject& Bone(SceneObject& copy) { return *copy.child(0)->child(0); }
    // Where the copy's body lies after it fell and tumbled for a second, pushed on the way.
    Pose Tumble(SceneObject& copy) {
        FixedStep(10);
        // Pushes through the copy's own list, so the push reaches the right body only if that
        // reference was redirected from the template.
        LimpOf(copy).bodies.front()->AddForce({60, 200, -30});
        FixedStep(40);
        const Transform& t = Body(copy).transform();
        return {t.position(), t.rotation()};
    }
};

TEST_F(CopiesFixture, WarmCopiesWaitAsleepAndWakeAtTheirFirstHandOut) {
    pools->WarmCopies(*ragdoll, 2);
    EXPECT_EQ(pools->WaitingCopies(*ragdoll), 2);
    // A step passes before the hand-out, so a copy that was not really asleep would have had time
    // to act.
    FixedStep();
    SceneObject* copy = Spawn({1, 2, 3});
    EXPECT_EQ(pools->WaitingCopies(*ragdoll), 1);
    EXPECT_EQ(pools->CopiesOut(*ragdoll), 1);
    EXPECT_EQ(copy->parent(), level);
    EXPECT_EQ(level->child(level->childCount() - 1), copy) << "the last child, as an instantiated one";
    EXPECT_TRUE(copy->activeInHierarchy());
    physics_test::ExpectNear(copy->transform().position(), {1, 2, 3});
    EXPECT_EQ(LimpOf(*copy).awakened, 1) << "created when first handed out, not when made";
    EXPECT_EQ(LimpOf(*copy).spawned, 1);
    // Warming again counts what is out: nothing more is made.
    pools->WarmCopies(*ragdoll, 2);
    // One waits and one is out, which already makes the two asked for.
    EXPECT_EQ(pools->WaitingCopies(*ragdoll) + pools->CopiesOut(*ragdoll), 2);
}

TEST_F(CopiesFixture, AReturnedCopyStaysUntilTheEndOfTheFrameThenWaitsAgain) {
    pools->WarmCopies(*ragdoll, 1);
    SceneObject* copy = Spawn();
    // Returns the copy from inside an update, so its state can be read in the middle of the frame,
    // before the pool puts it away.
    struct Returner : Component {
        PoolBrain* pools = nullptr;
        Ref<SceneObject> copy;
        bool seenActive = false;
        void Update() override {
            if (!copy) return;
            pools->ReturnCopy(*copy);
            pools->ReturnCopy(*copy);  // twice is once
            seenActive = copy->activeInHierarchy();
        }
    };
    auto* returner = SceneObject::Create("returner")->AddComponent<Returner>();
    returner->pools = pools;
    returner->copy = copy;
    engine.Step(0.01);
    EXPECT_TRUE(returner->seenActive) << "shown for the rest of the frame it was returned in";
    ASSERT_TRUE(Ref<SceneObject>(copy)) << "kept, not destroyed";
    EXPECT_FALSE(copy->activeInHierarchy());
    EXPECT_NE(copy->parent(), level);
    EXPECT_EQ(LimpOf(*copy).pooled, 1);
    // One, not two: the second return in the same frame did not enter the copy twice.
    EXPECT_EQ(pools->WaitingCopies(*ragdoll), 1);
    EXPECT_EQ(pools->CopiesOut(*ragdoll), 0);
    returner->copy = nullptr;
    EXPECT_EQ(Spawn(), copy) << "handed out again";
    EXPECT_EQ(LimpOf(*copy).awakened, 1) << "created once";
    EXPECT_EQ(LimpOf(*copy).spawned, 2);
}

TEST_F(CopiesFixture, APoolThatRunsDryGrowsByOne) {
    pools->WarmCopies(*ragdoll, 1);
    SceneObject* first = Spawn();
    SceneObject* second = Spawn();
    EXPECT_NE(first, second);
    EXPECT_EQ(pools->CopiesOut(*ragdoll), 2);
    // The first copy used up the warmed one and the second was made on demand, so two are out and
    // none is left over.
    EXPECT_EQ(pools->WaitingCopies(*ragdoll), 0);
    EXPECT_TRUE(log.Entries().empty()) << "growing is silent";
}

TEST_F(CopiesFixture, AReusedCopyLooksFresh) {
    pools->WarmCopies(*ragdoll, 1);
    SceneObject* copy = Spawn();
    // What play does to a ragdoll: bones posed, a body made kinematic, fields and flags changed.
    Bone(*copy).transform().SetPosition({5, 5, 5});
    Bone(*copy).transform().SetLocalScale({3, 3, 3});
    Body(*copy).GetComponent<RigidBody>()->SetIsKinematic(true);
    LimpOf(*copy).stiffness = 9.0f;
    LimpOf(*copy).bodies.clear();
    Bone(*copy).SetActive(false);
    LimpOf(*copy).SetEnabled(false);
    FixedStep(5);
    // Takes the copy back immediately, with no frame in between, so the next spawn can already
    // reuse it.
    pools->DestroyAllObjects();

    ASSERT_EQ(Spawn({0, 3, 0}, Quaternion::identity()), copy);
    const Transform& bone = Bone(*copy).transform();
    EXPECT_EQ(bone.localPosition(), boneAt);
    EXPECT_EQ(bone.localRotation(), ragdoll->child(0)->child(0)->transform().localRotation());
    EXPECT_EQ(bone.localScale(), Vector3::one());
    EXPECT_TRUE(Bone(*copy).activeSelf());
    EXPECT_TRUE(LimpOf(*copy).enabled());
    EXPECT_EQ(LimpOf(*copy).stiffness, 0.25f);
    const RigidBody* rb = Body(*copy).GetComponent<RigidBody>();
    ASSERT_EQ(LimpOf(*copy).bodies.size(), 1u);
    // The list was emptied during play, so it has to be refilled as well as redirected to this
    // copy's body.
    EXPECT_EQ(LimpOf(*copy).bodies.front().get(), rb) << "its own body, not the template's";
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    EXPECT_EQ(rb->angularVelocity(), Vector3::zero());
}

// A reused ragdoll must fall exactly as a new one does, or a run would change with what the level
// before it did.
TEST_F(CopiesFixture, AReusedCopyBehavesToTheBitAsAFreshOne) {
    SceneObject* fresh = Instantiate(*ragdoll, {0, 2, 0}, Quaternion::Euler(10, 20, 30), &level->transform());
    const Pose expected = Tumble(*fresh);
    // Removed before the pooled copy falls through the same space, or the two could collide and
    // change the result.
    DestroyImmediate(fresh);

    pools->WarmCopies(*ragdoll, 1);
    SceneObject* copy = Spawn();
    const Pose first = Tumble(*copy);
    // Covers a warmed copy's first use; the second tumble below covers its reuse after it has
    // moved, turned and been pushed.
    EXPECT_EQ(first, expected);
    pools->DestroyAllObjects();
    FixedStep(3);
    ASSERT_EQ(Spawn(), copy);
    EXPECT_EQ(Tumble(*copy), expected);
}

// A kinematic bullet handed out again starts where it is put: it must not sweep from where it
// last landed, through whatever lies between.
TEST_F(CopiesFixture, AReusedBulletDoesNotSweepFromItsLastLanding) {
    auto bullet = SceneObject::CreateTemplate("Bullet");
    bullet->AddComponent<SphereCollider>()->SetIsTrigger(true);
    bullet->AddComponent<RigidBody>()->SetIsKinematic(true);
    // The box stands at x = 0, between the first hand-out at x = -5 and the second at x = 5. A
    // sweep from the old place to the new one would pass through it and be logged.
    physics_test::PhysicsFixture::Box("rat", {0, 1, 0}, {1, 1, 1}, true)
        ->gameObject()
        .AddComponent<physics_test::TriggerLog>();
    pools->WarmCopies(*bullet, 1);
    SceneObject* copy = pools->SpawnCopy(*bullet, {-5, 1, 0}, Quaternion::identity(), &level->transform());
    FixedStep(2);
    pools->ReturnCopy(*copy);
    FixedStep(2);
    ASSERT_EQ(pools->SpawnCopy(*bullet, {5, 1, 0}, Quaternion::identity(), &level->transform()), copy);
    FixedStep(2);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(entries.empty()) << entries.front();
}

TEST_F(CopiesFixture, TakingEverythingBackLetsCopiesOutliveTheLevel) {
    pools->WarmCopies(*ragdoll, 2);
    SceneObject* a = Spawn();
    SceneObject* b = Spawn();
    pools->ReturnCopy(*b);  // due at the end of the frame, but the level goes first
    pools->DestroyAllObjects();
    // Destroying the level destroys its children too, so both copies must have left it by now.
    DestroyImmediate(level);
    EXPECT_TRUE(Ref<SceneObject>(a));
    EXPECT_TRUE(Ref<SceneObject>(b));
    EXPECT_EQ(pools->WaitingCopies(*ragdoll), 2);
    engine.Step(0.01);
    // The return of b was still due when everything was taken back; the frame's end must not add
    // it a second time and make three.
    EXPECT_EQ(pools->WaitingCopies(*ragdoll), 2);
}

TEST_F(CopiesFixture, CopiesLostOrChangedAreReplacedAndStrangersAreDestroyed) {
    pools->WarmCopies(*ragdoll, 2);
    // These are Refs rather than plain pointers because they turn false once their object is
    // destroyed, which the checks below read.
    const Ref<SceneObject> a = Spawn();
    const Ref<SceneObject> b = Spawn();
    SceneObject::Create("extra", &Body(*b));  // no longer the template's tree
    pools->DestroyAllObjects();
    DestroyImmediate(a.get());
    const Ref<SceneObject> c = Spawn();
    EXPECT_NE(c.get(), b.get());
    EXPECT_EQ(c->child(0)->childCount(), 1);
    // Of the two warmed copies one was destroyed and the other changed, so only the new copy c
    // counts: one out, none waiting.
    EXPECT_EQ(pools->WaitingCopies(*ragdoll) + pools->CopiesOut(*ragdoll), 1);
    engine.Step(0.01);
    EXPECT_FALSE(b) << "a changed copy is let go";
    EXPECT_TRUE(c);

    const Ref<SceneObject> stranger = SceneObject::Create("stranger", level);
    // The pool never made this object, so it has no template to wait under and is destroyed
    // instead of kept.
    pools->ReturnCopy(*stranger);
    engine.Step(0.01);
    EXPECT_FALSE(stranger);
}

}  // namespace
