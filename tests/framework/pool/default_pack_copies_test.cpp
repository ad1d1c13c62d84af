// The default pack's bullets and ragdolls taken from the pools made while a level loads.
#include <gtest/gtest.h>

#include "framework/pool/pool_brain.hpp"
#include "shooting/firing/shoot_controller.hpp"
#include "targets/rats/default_level_fixture.hpp"

namespace RatTest {
namespace {

using Vantor::Core::Pool::Enum_PoolObject;
using Vantor::Core::Pool::PoolBrain;

constexpr int kCellar = 1;  // ordinary rats: 2, 1 and 3 per group

PoolBrain& Pools() {
    return *PoolBrain::Instance();
}

// Counts only direct children of the current level that carry the tag and are active, so a copy
// that has been switched off or moved out of the level does not count.
int RagdollsShown() {
    const Platform::SceneObject& level = *LevelBrain::Instance()->currentLevelObject;
    int n = 0;
    for (int i = 0; i < level.childCount(); ++i)
        if (level.child(i)->CompareTag("deadRat") && level.child(i)->activeInHierarchy()) ++n;
    return n;
}

// Returns how many impact objects are out of their pool, or -1 when no pool has that name. The
// tests compare differences, so impacts already out do not matter.
int ImpactsOut() {
    for (const auto& pool : Pools().pools)
        if (pool.data->poolName == "GunImpact") return static_cast<int>(pool.activeObjects.size());
    return -1;
}

TEST_F(DefaultLevel, EveryRatHasItsRagdollMadeAtLoadAndTheNextLevelGetsThemBack) {
    Boot(kCellar);
    const std::vector<RatSighting> group = Seen();
    ASSERT_EQ(group.size(), 2u);
    const Platform::SceneObject& ragdoll = *group[0].rat->deadMouse;
    // The cellar's groups hold 2, 1 and 3 rats, so 2 + 1 + 3 = 6 copies wait although only the
    // first two rats are in sight.
    EXPECT_EQ(Pools().WaitingCopies(ragdoll), 6) << "one per rat of the level";

    FireAtBody(group[0]);
    FireAtBody(group[1]);
    Frames(20);
    ASSERT_EQ(Level().killedRatCountInLevel, 2);
    EXPECT_EQ(Pools().CopiesOut(ragdoll), 2);
    // Two of the six are out, which leaves 6 - 2 = 4; a kill takes a waiting copy and makes no new
    // one.
    EXPECT_EQ(Pools().WaitingCopies(ragdoll), 4);
    EXPECT_EQ(RagdollsShown(), 2) << "the ragdolls lie in the level";

    Level().LoadSameLevel(true, true);
    Frames(5);
    EXPECT_EQ(RagdollsShown(), 0) << "nothing of the last level lies in the new one";
    EXPECT_EQ(Pools().CopiesOut(ragdoll), 0);
    EXPECT_EQ(Pools().WaitingCopies(ragdoll), 6) << "the same six, none made";
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(DefaultLevel, AReusedBulletFliesAndLandsAgain) {
    Boot(kCellar);
    const Platform::SceneObject& prefab = *WeaponsBrain::Instance()->currentGun->bullet;
    const int made = BulletsInFlightAtMost(*WeaponsBrain::Instance()->currentGun);
    EXPECT_EQ(Pools().WaitingCopies(prefab), made);
    Platform::Transform& owner = Level().currentLevelObject->transform();
    const Platform::Vector3 from{0, 20, 0}, to{0, 20, 5};

    Platform::SceneObject* first = Pools().SpawnCopy(prefab, from, Platform::Quaternion::identity(), &owner);
    first->GetComponent<LerpExample>()->InitBullet(from, to, {}, true);
    // Read after the launch but before any frame runs, so the increase below can only come from
    // the landing.
    const int impacts = ImpactsOut();
    Frames(20);
    EXPECT_EQ(ImpactsOut(), impacts + 1);
    ASSERT_TRUE(Platform::Ref<Platform::SceneObject>(first)) << "kept for the next shot";
    EXPECT_FALSE(first->activeInHierarchy());
    // The shot took one copy and the landing gave it back, so the count is where it started.
    EXPECT_EQ(Pools().WaitingCopies(prefab), made);

    Platform::SceneObject* again = Pools().SpawnCopy(prefab, from, Platform::Quaternion::identity(), &owner);
    // The second flight has to run on the object that already landed once; another copy would
    // prove nothing about reuse.
    EXPECT_EQ(again, first);
    auto& flight = *again->GetComponent<LerpExample>();
    flight.InitBullet(from, to, {}, true);
    // The first landing must leave no mark here: the flag has to read false before the second
    // flight begins.
    EXPECT_FALSE(flight.isDestroy);
    Frames(20);
    EXPECT_EQ(ImpactsOut(), impacts + 2) << "it landed a second time";
    EXPECT_EQ(Pools().WaitingCopies(prefab), made);
}

}  // namespace
}  // namespace RatTest
