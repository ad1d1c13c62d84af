// The default pack's rats, ragdolls, bullets and weapon models carry what the code relies on, and
// its levels are shaped for play: more groups later on, bosses in some, one large level.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/startup/game_brain.hpp"
#include "platform/physics/layers.hpp"
#include "shooting/firing/shoot_controller.hpp"
#include "shooting/model/weapon.hpp"
#include "targets/rats/default_level_fixture.hpp"

namespace RatTest {
namespace {

// Checks the default pack in two ways: by reading its level templates and guns as data, and by
// playing levels frame by frame. The playing tests go through the same brains as the game, one
// with a scripted touch and one with bullets spawned by the fixture's Fire. Both then compare the
// level's kill count with the rats there were and require a log free of errors.
TEST_F(DefaultLevel, EveryRatBulletAndWeaponModelIsComplete) {
    Boot(0);
    const auto& levels = GlobalSettingsHolder::LevelSettings()->Levels;
    // Here `largest` is the highest rat count found in a single level, and `withBosses` counts
    // levels, not bosses.
    int largest = 0, withBosses = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Platform::SceneObject& tmpl = *levels[i]->prefab;
        SCOPED_TRACE(tmpl.name());
        const auto* scenario = tmpl.GetComponentInChildren<LevelScenario>(true);
        ASSERT_NE(scenario, nullptr);
        int rats = 0, bosses = 0;
        for (const Targets& group : scenario->targetsList)
            for (const auto& root : group.mouseList) {
                const auto* rat = root->GetComponentInChildren<RatKillTrigger>(true);
                ASSERT_NE(rat, nullptr);
                EXPECT_EQ(CheckRat(*rat), std::vector<std::string>{});
                EXPECT_EQ(rat->gameObject().layer(), Platform::Layers::NameToLayer("Rat"));
                const auto* head = root->GetComponentInChildren<HeadShoot>(true);
                ASSERT_NE(head, nullptr);
                // The head must point back to the rat found under its own root, not merely to some
                // rat.
                EXPECT_EQ(head->ratKillTrigger.get(), rat);
                EXPECT_EQ(head->gameObject().layer(), Platform::Layers::NameToLayer("Rat"));
                if (rat->isBoss) {
                    ++bosses;
                    EXPECT_TRUE(rat->healthBar);
                }
                ++rats;
            }
        // Index 3 is the fourth level, so the first three may have fewer than three groups.
        if (i >= 3) {
            EXPECT_GE(scenario->targetsList.size(), 3u);
        }
        largest = std::max(largest, rats);
        // Adds a bool, so a level with three bosses raises the count by one, not by three.
        withBosses += bosses > 0;
    }
    EXPECT_GE(largest, 30);
    EXPECT_GE(withBosses, 2);
    for (const auto& gun : WeaponsBrain::Instance()->allGuns) {
        SCOPED_TRACE(gun->gunName);
        EXPECT_EQ(CheckLerpBullet(*gun->bullet), std::vector<std::string>{});
        // The fixture's Fire calls InitBullet on this component, so the playing tests depend on it
        // being there.
        ASSERT_NE(gun->bullet->GetComponent<LerpExample>(), nullptr);
        const auto* model = gun->gunPrefab->GetComponent<Weapon>();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(CheckWeaponModel(*model), std::vector<std::string>{});
        // Every skin names renderers the model has.
        for (const auto& skin : gun->skins)
            for (const auto& entry : skin->materials)
                EXPECT_TRUE(std::any_of(
                    model->Renderers().begin(), model->Renderers().end(),
                    [&](const SkinRendererMatcher& r) { return r.rendererName == entry.rendererName; }))
                    << skin->skinName << " " << entry.rendererName;
    }
}

TEST_F(DefaultLevel, TheFirstLevelIsWonByTouch) {
    Boot(0);
    script.Press(script.elapsed() + 0.01, ScreenCentre());
    // About 1.2 s at 60 frames a second, in which the held touch brings the aim onto the rat
    // before the release fires.
    Frames(70);
    ASSERT_TRUE(Level().currentLevelObject->GetComponentInChildren<ShootController>()->lastTargetisMouse);
    script.Release(script.elapsed() + 0.01);
    Frames(30);
    EXPECT_EQ(Level().killedRatCountInLevel, 1);
    // The win follows the last kill by 1.2 s; 80 more frames are about 1.33 s, which outlasts it.
    Frames(80);
    // The win screen takes the success state over with the cut-scene state.
    EXPECT_EQ(Vantor::Core::GameBrain::Instance()->PreviousState(),
              Vantor::Core::States::LevelSuccessState::Instance());
    EXPECT_EQ(Vantor::Core::GameBrain::Instance()->CurrentState(),
              Vantor::Core::States::CutSceneState::Instance());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

}  // namespace
}  // namespace RatTest

namespace RatTest {
namespace {

// Every level is cleared by bullets at the rats the camera shows, group after group.
TEST_F(DefaultLevel, EveryLevelIsClearedGroupByGroup) {
    const int count = static_cast<int>(GlobalSettingsHolder::LevelSettings()->Levels.size());
    for (int index = 0; index < count; ++index) {
        SCOPED_TRACE(index);
        Restart();
        Boot(index);
        const int groups = static_cast<int>(LevelScenario::Instance()->targetsList.size());
        int rats = 0;
        // Summed before the first shot, because each kill lowers the mouseCount of its group.
        for (const Targets& group : LevelScenario::Instance()->targetsList) rats += group.mouseCount;
        // The guard bounds the rounds, not the frames, since a round with a shot runs 20 of them.
        // A level that cannot be cleared then fails the check below instead of hanging.
        for (int guard = 0; guard < 4000 && !Level().IsLevelEnded(); ++guard) {
            const std::vector<RatSighting> seen = Seen();
            if (Camera().zoomProgress == CameraMove::ZoomProgress::ZoomOut && !seen.empty()) {
                // A wounded boss stays in sight and takes the next bullet.
                FireAtBody(seen.front());
                // A bullet flies for 0.15 s, about 9 frames, so it has landed before the rats are
                // looked up again.
                Frames(20);
            } else {
                Frames(1);
            }
        }
        EXPECT_TRUE(Level().IsLevelEnded());
        // The index ends one past the last group: with 3 groups it goes 0, 1, 2 and stops at 3.
        EXPECT_EQ(Camera().targetIndex, groups);
        EXPECT_EQ(Level().killedRatCountInLevel, rats);
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
    }
}

}  // namespace
}  // namespace RatTest
