// Levels of the default pack played through by the bot: each dead rat's ragdoll lands on the
// level's ground and falls asleep there, so that the world takes it out of the step. A ragdoll
// over no ground falls for the rest of the level and costs every step.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "autoplay/bot.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "targets/rats/default_level_fixture.hpp"

namespace RatTest {
namespace {

struct RagdollsOnDefaultLevel : DefaultLevel {
    // Plays entry `index` of the level list to its end, lets the bodies settle and checks that
    // every dynamic one lies on the ground and is frozen.
    void PlayAndCheckTheRagdolls(int index) {
        SCOPED_TRACE("level " + std::to_string(index + 1));
        Restart();
        Autoplay::Bot bot;
        runtime->input().SetSource(&bot);
        Boot(index);
        for (double t = 0; t < 240.0 && !Level().IsLevelEnded(); t += kFrame) Frames(1);
        runtime->input().SetSource(nullptr);
        ASSERT_TRUE(Level().IsLevelEnded()) << "shots " << bot.shotsFired();
        // Asleep for 2 s takes a body out of the step; a landed ragdoll falls asleep well within 3 s.
        Frames(static_cast<int>(5.0 / kFrame));

        std::vector<Platform::RigidBody*> bodies;
        Level().currentLevelObject->GetComponentsInChildren(bodies);
        int dynamic = 0;
        for (const Platform::RigidBody* body : bodies) {
            if (body->isKinematic() || !body->inWorld()) continue;
            ++dynamic;
            const Platform::Vector3 at = body->transform().position();
            EXPECT_GT(at.y, -5.0f) << body->gameObject().name() << " at (" << at.x << ", " << at.y << ", "
                                   << at.z << ")";
        }
        EXPECT_GT(dynamic, 0);
        EXPECT_GE(runtime->physics().frozenBodyCount(), dynamic);
    }
};

TEST_F(RagdollsOnDefaultLevel, EveryRagdollComesToRestOnTheGround) {
    // Every level but the bonus levels 5 and 15, below.
    for (int index : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13}) PlayAndCheckTheRagdolls(index);
}

// On these two the minigun keeps firing at the spot where a rat died, so its ragdoll is shot and
// kicked several metres away: it must still land on the ground.
TEST_F(RagdollsOnDefaultLevel, EveryRagdollComesToRestOnTheGroundOfTheBonusLevels) {
    for (int index : {4, 14}) PlayAndCheckTheRagdolls(index);
}

}  // namespace
}  // namespace RatTest
