// Bullets of the default pack landing at their aim points: the pooled impact and decal, the miss
// sound, the pushes on loose bodies, ragdolls and books, and the flight time.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "framework/pool/pool_brain.hpp"
#include "framework/sounds/sound_brain.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "targets/rats/default_level_fixture.hpp"
#include "targets/rats/ragdoll_force.hpp"

namespace RatTest {
namespace {

using Vantor::Core::Pool::Enum_PoolObject;
using Vantor::Core::Pool::PoolBrain;
using Vantor::Core::Sounds::SoundBrain;

// Fires bullets in the booted default level and reads the pools and sounds from outside. The tests
// take a pool's count before a shot and compare it afterwards, so objects handed out earlier do
// not matter.
struct Landing : DefaultLevel {
    void SetUp() override { Boot(1); }

    // Counts the objects a pool has out at this moment, not all it ever gave. A missing pool gives
    // -1 both before and after a shot, so a test that expects one more fails.
    static int Handed(Enum_PoolObject pool) {
        for (const auto& p : PoolBrain::Instance()->pools)
            if (p.data->poolName == Vantor::Core::Pool::NameOf(pool))
                return static_cast<int>(p.activeObjects.size());
        return -1;
    }
    // Takes the end of the active list as the newest object. The result is null when the pool has
    // nothing out, so check the count first.
    static Platform::SceneObject* LastHanded(Enum_PoolObject pool) {
        for (const auto& p : PoolBrain::Instance()->pools)
            if (p.data->poolName == Vantor::Core::Pool::NameOf(pool) && !p.activeObjects.empty())
                return p.activeObjects[p.activeObjects.size() - 1].get();
        return nullptr;
    }
    static bool MissSoundPlaying() {
        // Tells only whether the sound is playing now, so it has to be asked soon after the
        // landing. A sound that is not registered also counts as silent.
        for (const auto& s : SoundBrain::Instance()->soundClasses)
            if (s.data->audioName == "Pistol_Miss_Data") return s.audioSource->isPlaying();
        return false;
    }
    // A loose object in front of the player, with what a ray from above reports on it.
    Platform::SceneObject& Prop(std::string_view tag, bool body, Platform::RaycastHit& hit,
                                Platform::Vector3 at = {3, 0.5f, 2}) {
        Platform::SceneObject* prop = Platform::SceneObject::Create("Prop", Level().currentLevelObject.get());
        prop->SetTag(tag);
        prop->transform().SetPosition(at);
        prop->AddComponent<Platform::BoxCollider>();
        // Without gravity, the prop hangs where the ray found it until something pushes it.
        if (body) prop->AddComponent<Platform::RigidBody>()->SetUseGravity(false);
        // Gives the new collider a frame to enter the physics world before the ray is cast.
        Frames(1);
        // The ray comes down 0.2 and 0.1 off the centre, so a push that follows the offset has a
        // sideways part. For a unit box at the default place it meets the top face at (3.2, 1,
        // 2.1).
        EXPECT_TRUE(Platform::PhysicsWorld::Current().Raycast(at + Platform::Vector3{0.2f, 3, 0.1f},
                                                              Platform::Vector3::down(), hit));
        return *prop;
    }
    // Lands a bullet from straight above the hit point.
    void LandOn(const Platform::RaycastHit& hit, bool isMouse) {
        Fire(hit.point + Platform::Vector3{0, 2, 0}, hit.point, isMouse, hit);
        // Covers the flight, the landing and the physics step that turns a push into velocity.
        Frames(20);
    }
};

TEST_F(Landing, AMissLeavesAnImpactTheMissSoundAndADecalOnTheSurface) {
    Platform::RaycastHit hit;
    Platform::SceneObject& wall = Prop("Untagged", false, hit);
    const int impacts = Handed(Enum_PoolObject::GunImpact),
              decals = Handed(Enum_PoolObject::BulletDecalProjector);
    LandOn(hit, false);
    EXPECT_EQ(Handed(Enum_PoolObject::GunImpact), impacts + 1);
    // Stops the test here on failure, because the decal is dereferenced below.
    ASSERT_EQ(Handed(Enum_PoolObject::BulletDecalProjector), decals + 1);
    EXPECT_TRUE(MissSoundPlaying());
    Platform::SceneObject* decal = LastHanded(Enum_PoolObject::BulletDecalProjector);
    // As a child of the surface, the decal moves along with it.
    EXPECT_EQ(decal->parent(), &wall);
    // The decal sits 0.01 off the surface along the normal, which keeps the two from sharing one
    // plane.
    EXPECT_LT((decal->transform().position() - (hit.point + hit.normal * 0.01f)).magnitude(), 1e-4f);
    EXPECT_LT((decal->transform().up() - hit.normal).magnitude(), 1e-4f);
}

TEST_F(Landing, AShotAtARatLeavesTheImpactOnly) {
    Platform::RaycastHit hit;
    // It has a body, so that a push, if one came, would show as velocity.
    Platform::SceneObject& prop = Prop("Untagged", true, hit);
    const int impacts = Handed(Enum_PoolObject::GunImpact),
              decals = Handed(Enum_PoolObject::BulletDecalProjector);
    // The prop has no rat component. The flag alone makes this a shot at a rat.
    LandOn(hit, true);
    EXPECT_EQ(Handed(Enum_PoolObject::GunImpact), impacts + 1);
    EXPECT_EQ(Handed(Enum_PoolObject::BulletDecalProjector), decals);
    EXPECT_FALSE(MissSoundPlaying());
    EXPECT_EQ(prop.GetComponent<Platform::RigidBody>()->velocity().sqrMagnitude(), 0.0f) << "no push";
}

TEST_F(Landing, LooseTaggedThingsArePushedWithoutADecal) {
    for (const char* tag : {"Barrel", "Gaslight", "Food"}) {
        SCOPED_TRACE(tag);
        Platform::RaycastHit hit;
        Platform::SceneObject& prop = Prop(tag, true, hit);
        const int decals = Handed(Enum_PoolObject::BulletDecalProjector);
        LandOn(hit, false);
        EXPECT_EQ(Handed(Enum_PoolObject::BulletDecalProjector), decals);
        const Platform::Vector3 v = prop.GetComponent<Platform::RigidBody>()->velocity();
        EXPECT_GT(v.y, 0.0f) << "pushed up, against the bullet's offset";
        // The next tag's prop takes the same place, so this one must be gone before the next ray
        // is cast.
        Platform::DestroyImmediate(&prop);
    }
}

// The push follows the offset of where the bullet lands from the body's centre. A shot from far
// off covers metres in its last step; the point a step short of the landing would push the body
// along the flight as hard as that step is long.
TEST_F(Landing, ThePushFollowsTheLandingPointNotThePointAStepShortOfIt) {
    Platform::RaycastHit hit;
    Platform::SceneObject& prop = Prop("Barrel", true, hit, {3, 3, 2});  // clear of the ground
    const Platform::Vector3 centre = prop.transform().position();
    // The bullet comes in level along z from 10 away. An aim point taken a step too early would
    // therefore show up as a wrong z push.
    Fire(hit.point + Platform::Vector3{0, 0, -10}, hit.point, false, hit);
    Frames(20);
    const float mass = prop.GetComponent<Platform::RigidBody>()->mass();
    // The engine's default force mode acts over one physics step of 0.02 s.
    const Platform::Vector3 expected =
        (Platform::Vector3::up() * 20.0f - (hit.point - centre) * 220.0f) * (0.02f / mass);
    // For a hit (0.2, 0.5, 0.1) from the centre the force is (-44, 20 - 110, -22), so the expected
    // velocity is (-0.88, -1.8, -0.44) divided by the mass.
    const Platform::Vector3 v = prop.GetComponent<Platform::RigidBody>()->velocity();
    EXPECT_NEAR(v.x, expected.x, 1e-3f);
    EXPECT_NEAR(v.y, expected.y, 1e-3f);
    EXPECT_NEAR(v.z, expected.z, 1e-3f);
}

TEST_F(Landing, ARagdollIsKickedHarderThanAProp) {
    Platform::RaycastHit propHit;
    // Placed at x -3, to the other side of the default spot.
    Platform::SceneObject& prop = Prop("Barrel", true, propHit, {-3, 0.5f, 2});
    LandOn(propHit, false);
    const float propUp = prop.GetComponent<Platform::RigidBody>()->velocity().y;

    RatKillTrigger& rat = *Seen().at(0).rat;
    Platform::SceneObject* ragdoll = rat.Dead();
    ASSERT_NE(ragdoll, nullptr);
    Platform::RigidBody* body = ragdoll->GetComponent<RagdollForce>()->ragdoll.at(0).get();
    Frames(60);  // let it come to rest on the ground
    Platform::RaycastHit hit;
    ASSERT_TRUE(Platform::PhysicsWorld::Current().Raycast(
        body->transform().position() + Platform::Vector3{0, 2, 0}, Platform::Vector3::down(), hit));
    // Makes sure the ray met the ragdoll and not something lying over it, since the tag of what
    // was hit decides how the bullet acts.
    ASSERT_TRUE(hit.collider->gameObject().CompareTag("deadRat"));
    // Leaves only what this shot logs for the check below.
    log.Clear();
    Platform::Ref<LerpExample> bullet = &Fire(hit.point + Platform::Vector3{0, 2, 0}, hit.point, false, hit);
    // The reference turns empty once the bullet is destroyed, so the loop ends at the landing. The
    // velocity is then read before the ground and gravity have had long to change it.
    for (int i = 0; i < 30 && bullet; ++i) Frames(1);
    Frames(1);  // the push acts over the next step
    const float up = body->velocity().y;
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Debug, "saaaa"));
    EXPECT_GT(up, propUp);
}

TEST_F(Landing, WhatWasDestroyedInFlightOrLacksItsPartIsSkipped) {
    Platform::RaycastHit hit;
    Platform::SceneObject& gone = Prop("Untagged", true, hit);
    const int impacts = Handed(Enum_PoolObject::GunImpact),
              decals = Handed(Enum_PoolObject::BulletDecalProjector);
    Fire(hit.point + Platform::Vector3{0, 2, 0}, hit.point, false, hit);
    // The bullet is in the air and its stored hit now names a destroyed object. The impact needs
    // only the point and still appears, while the decal has lost the surface it would be attached
    // to.
    Platform::DestroyImmediate(&gone);
    Frames(20);
    EXPECT_EQ(Handed(Enum_PoolObject::GunImpact), impacts + 1);
    EXPECT_EQ(Handed(Enum_PoolObject::BulletDecalProjector), decals);
    // A ragdoll without its force and a book without a body.
    Platform::RaycastHit ragdollHit, bookHit;
    // Both props carry a tag that picks a special push but lack the part that push works on. The
    // landing has to skip them without logging an error.
    Prop("deadRat", false, ragdollHit, {-3, 0.5f, 3});
    Prop("book", false, bookHit, {3, 0.5f, 4});
    LandOn(ragdollHit, false);
    LandOn(bookHit, false);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(Landing, BooksAreThrownWithForcesDrawnAcrossTheWholeRange) {
    // The bullet lands 0.2 to the side of the book's centre: the sideways push is the away draw alone.
    std::set<int> sideways;
    for (int i = 0; i < 10; ++i) {
        Platform::RaycastHit hit;
        // High enough to stay off the ground, and 1.5 further along z each time, so that no two
        // shots land in the same spot.
        Platform::SceneObject& book = Prop("book", true, hit, {3, 4.0f, 1.5f * static_cast<float>(i)});
        LandOn(hit, false);
        const Platform::Vector3 v = book.GetComponent<Platform::RigidBody>()->velocity();
        EXPECT_LT(v.x, 0.0f) << "away from the bullet";
        // Rounded to a ten-thousandth: -0.88 is stored as -8800. Draws closer together than that
        // can count as one value.
        sideways.insert(static_cast<int>(std::lround(v.x * 1e4f)));
        Platform::DestroyImmediate(&book);
    }
    // Four different values out of ten shots leave room for repeats, yet a fixed force would give
    // just one.
    EXPECT_GE(sideways.size(), 4u) << "the push varies from shot to shot";
}

TEST_F(Landing, TheFlightTakesItsTimeWhateverTheDistanceAndNoTimeLandsAtOnce) {
    struct Case {
        float lerpTime;
        float distance;
        float landsAfter;  // seconds of game time, to within a physics step
    };
    // The first two cases differ only in distance, 2 against 40, and must take the same second. A
    // time of zero or below has to land at once.
    for (const Case c :
         {Case{1.0f, 2.0f, 1.0f}, Case{1.0f, 40.0f, 1.0f}, Case{0.0f, 5.0f, 0.0f}, Case{-1.0f, 5.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "lerpTime " << c.lerpTime << " distance " << c.distance);
        const Platform::Vector3 from{0, 5, 0}, to{c.distance, 5, 0};
        LerpExample& fired = Fire(from, to, true);
        // Set after firing but before the first frame, so it governs the whole flight.
        fired.lerpTime = c.lerpTime;
        // Tells when the bullet has been destroyed, which the plain reference cannot. That is why
        // it is tested before isDestroy is read.
        const Platform::Ref<LerpExample> bullet = &fired;
        const float start = Platform::Time::time();
        // Stays -1 if the bullet has not landed within 200 frames, which fails the comparison in
        // all four cases.
        float landed = -1.0f;
        Platform::Vector3 last = from;
        for (int i = 0; i < 200 && landed < 0; ++i) {
            Frames(1);
            if (!bullet || bullet->isDestroy)
                landed = Platform::Time::time() - start;
            else
                last = bullet->transform().position();
        }
        EXPECT_NEAR(landed, c.landsAfter, 0.04f);
        // Dividing zero elapsed time by a zero flight time would give a position that is not a
        // number, and it would show here.
        EXPECT_TRUE(std::isfinite(last.x));
        Frames(1);
    }
}

TEST_F(Landing, APelletMarksOnlyASurfaceJustAheadOfIt) {
    Platform::RaycastHit hit;
    // The unit box has its near face at z 4.5, the plane the gaps below are measured from.
    Prop("Untagged", false, hit, {0, 0.5f, 5});
    struct Case {
        float gap;
        bool marks;
    };
    for (const Case c : {Case{0.3f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.gap);
        Platform::SceneObject* pellet =
            Platform::SceneObject::Create("Pellet", Level().currentLevelObject.get());
        pellet->transform().SetPosition({0, 0.5f, 4.5f - c.gap});
        const Platform::Ref<Platform::SceneObject> alive = pellet;
        auto* mover = pellet->AddComponent<ShotgunBullet>();
        // Standing still, the pellet can mark only what its look ahead reaches. From z 4.2 that
        // takes in the face, from z 4.0 it does not.
        mover->SetSpeed(0.0f);
        const int decals = Handed(Enum_PoolObject::BulletDecalProjector);
        Frames(3);
        EXPECT_EQ(Handed(Enum_PoolObject::BulletDecalProjector), decals + (c.marks ? 1 : 0));
        EXPECT_EQ(static_cast<bool>(alive), !c.marks) << "a marked pellet is gone at the next step";
        // A marked pellet is already gone, so only the one that is left may be destroyed through
        // the plain pointer.
        if (!c.marks) Platform::DestroyImmediate(pellet);
    }
}

}  // namespace
}  // namespace RatTest
