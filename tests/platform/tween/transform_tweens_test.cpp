/*
 * Checks the shortcuts that tween a transform's position, scale and rotation, and the shake
 * effect. Each test starts tweens on scene objects, steps the tween engine at 60 frames a second
 * and compares the transform with the expected pose. World and local variants are told apart by
 * using children of a moved or turned parent. The shake tests look at every frame, because its
 * path matters as well as its end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"
#include "platform/tween/transform_tweens.hpp"

using namespace Platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The shortcuts use the engine's tween engine; the frames step it by hand, never the engine.
struct TransformTweens : ::testing::Test {
    Engine engine;
    // Built from the engine, so it must stay declared after it.
    TweenEngine tweens{engine};
    Transform* t = nullptr;

    void SetUp() override { t = &SceneObject::Create("o")->transform(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) tweens.Step(kFrame, kFrame);
    }
};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTweens, MovesAndScalesReachTheirEnds) {
    Transform& parent = SceneObject::Create("parent")->transform();
    parent.SetPosition({10, 0, 0});
    Transform& child = SceneObject::Create("child", &parent.gameObject())->transform();
    MoveTo(child, {1, 2, 3}, 0.5f);
    LocalMoveTo(*t, {-1, 0, 4}, 0.5f);
    ScaleTo(*t, 2.0f, 0.5f);
    // 30 frames are exactly the 0.5 s that the three tweens take.
    Frames(30);
    ExpectNear(child.position(), {1, 2, 3});
    // The target was given in world space: with the parent at x = 10, world x = 1 is local x = -9.
    ExpectNear(child.localPosition(), {-9, 2, 3});
    ExpectNear(t->localPosition(), {-1, 0, 4});
    EXPECT_EQ(t->localScale(), (Vector3{2, 2, 2}));
}

TEST_F(TransformTweens, HeightMoveLeavesTheOtherAxesToOthers) {
    t->SetPosition({1, 0, 1});
    MoveYTo(*t, 3.0f, 1.0f);
    Frames(30);
    t->SetPosition({5, t->position().y, -2});  // someone else moves it sideways mid-way
    Frames(30);
    // The height tween writes only y and keeps the x and z it finds, so the sideways move
    // survives.
    ExpectNear(t->position(), {5, 3, -2});
}

TEST_F(TransformTweens, RotationsTakeTheShortPathToEulerTargets) {
    LocalRotateTo(*t, Vector3{0, 0, -20}, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    // Half way along a 20 degree turn is 10. Taking -20 as 340 and going the long way would give
    // 170.
    EXPECT_NEAR(Quaternion::Angle(t->localRotation(), Quaternion::identity()), 10.0f, 0.05f);
    Frames(30);
    EXPECT_NEAR(Quaternion::Angle(t->localRotation(), Quaternion::Euler(0, 0, -20)), 0.0f, 0.01f);

    Transform& parent = SceneObject::Create("parent")->transform();
    parent.SetRotation(Quaternion::Euler(0, 90, 0));
    Transform& child = SceneObject::Create("child", &parent.gameObject())->transform();
    RotateTo(child, Quaternion::Euler(0, 45, 0), 0.5f);
    Frames(30);
    // RotateTo works in world space, so the parent's 90 degrees must not be added to the result.
    EXPECT_NEAR(Quaternion::Angle(child.rotation(), Quaternion::Euler(0, 45, 0)), 0.0f, 0.01f);
}

TEST_F(TransformTweens, TheTransformIsTheTarget) {
    Transform& other = SceneObject::Create("other")->transform();
    Tween a = MoveTo(*t, {1, 1, 1}, 1.0f);
    Tween b = ShakeRotation(*t, 1.0f, 5.0f);
    Tween c = ScaleTo(other, 3.0f, 1.0f);
    Frames(5);
    // No SetTarget was called: the shortcuts register the transform themselves, so this stops both
    // tweens on t and leaves the other object's alone.
    tweens.KillTarget(t);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
    EXPECT_FALSE(tweens.IsTweening(t));
}

// Signed angle about z of the rotation from `start` to `q`.
float ZAngle(Quaternion start, Quaternion q) {
    // Takes the start rotation off first, leaving only what the shake added, in the start's own
    // axes.
    const Quaternion r = Quaternion::Inverse(start) * q;
    // For a turn about z, z and w are the sine and cosine of half the angle, hence the factor 2. A
    // 5 degree turn has z = sin 2.5 and w = cos 2.5.
    return 2.0f * std::atan2(r.z, r.w) * Mathf::Rad2Deg;
}

struct ShakeCase {
    ShakeRandomness mode;
    float randomness;
};

TEST_F(TransformTweens, ShakeSwingsVibratoTimesAndEndsOnTheStartRotation) {
    const Quaternion start = Quaternion::Euler(10, 20, 30);
    const ShakeCase cases[] = {{ShakeRandomness::Full, 0.0f},
                               {ShakeRandomness::Full, 90.0f},
                               {ShakeRandomness::Harmonic, 90.0f},
                               {ShakeRandomness::Harmonic, 180.0f}};
    for (const ShakeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " " << c.randomness);
        t->SetLocalRotation(start);
        ShakeRotation(*t, 1.0f, Vector3{0, 0, 5}, 10, c.randomness, true, c.mode);
        int signChanges = 0;
        float previous = 0.0f, largest = 0.0f;
        for (int f = 0; f < 60; ++f) {
            Frames(1);
            const Quaternion r = Quaternion::Inverse(start) * t->localRotation();
            EXPECT_NEAR(r.x, 0.0f, 1e-5f);  // only z shakes
            EXPECT_NEAR(r.y, 0.0f, 1e-5f);
            const float z = ZAngle(start, t->localRotation());
            // Angles close to zero have no reliable sign, so they are skipped and the last clear
            // side is remembered.
            if (std::fabs(z) > 1e-3f) {
                if (previous != 0.0f && (z > 0) != (previous > 0)) ++signChanges;
                previous = z;
            }
            largest = std::max(largest, std::fabs(z));
        }
        // Exact equality: the shake must put the start rotation back, not just come near it.
        EXPECT_EQ(t->localRotation(), start.normalized());
        EXPECT_EQ(signChanges, 8);  // ten segments: nine swings, alternating
        EXPECT_GT(largest, 1.0f);
        // The strength of 5 degrees is an upper limit in both modes; the small margin covers float
        // error.
        EXPECT_LE(largest, 5.0f + 1e-3f);
        EXPECT_EQ(tweens.activeCount(), 0);
    }
}

TEST_F(TransformTweens, ShakeIsDeterministicForASeed) {
    auto record = [&] {
        // Seeding comes before the shake is created, so both recordings draw the same random
        // numbers.
        Random::InitState(77);
        t->SetLocalRotation(Quaternion::identity());
        ShakeRotation(*t, 0.5f, Vector3{3, 0, 5}, 7, 90.0f);
        std::vector<Quaternion> path;
        // 30 frames finish the 0.5 s shake, so none is left to disturb the second recording.
        for (int f = 0; f < 30; ++f) {
            Frames(1);
            path.push_back(t->localRotation());
        }
        return path;
    };
    const std::vector<Quaternion> first = record();
    // Compares every frame exactly, not just the final pose.
    EXPECT_EQ(record(), first);
}

}  // namespace
