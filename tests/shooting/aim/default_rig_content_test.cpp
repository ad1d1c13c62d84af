// The default content's aim rig: every level carries a wired rig and a scenario the code can
// finish, every weapon its poses and reload clip, the main scene its look pad, crosshair and
// magazine display; and the first level, wired by its weapon spawner, plays.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/level/level_brain.hpp"
#include "framework/settings/global_settings_holder.hpp"
#include "framework/startup/game_brain.hpp"
#include "framework/states/states.hpp"
#include "framework/ui/ui_brain.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input_system.hpp"
#include "platform/physics/layers.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/ui/screen.hpp"
#include "shooting/aim/camera_move.hpp"
#include "shooting/crosshair/crosshair_reticle.hpp"
#include "shooting/firing/bullet_ui.hpp"
#include "shooting/firing/shoot_controller.hpp"
#include "shooting/look/fp_camera_look.hpp"
#include "shooting/look/fp_lookpad.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "support/default_pack_game.hpp"
#include "targets/scenario/level_scenario.hpp"

namespace {

using Vantor::Core::Level::LevelBrain;
using ZP = CameraMove::ZoomProgress;

// Works on the shipped content in two ways: the level check reads the templates from the settings
// without loading a scene, while the other tests call Boot and look at the running game.
struct DefaultRig : TestSupport::DefaultPackGame {
    DefaultRig() : DefaultPackGame(5) {}

    // Returns a reference, so a scene that fails to load cannot be reported as null. The exception
    // makes GoogleTest fail that one test instead of letting it go on without a scene.
    Platform::Scene& Boot() {
        Platform::Scene* scene = runtime->LoadScene("SampleScene");
        if (!scene) throw std::runtime_error("no SampleScene");
        return *scene;
    }
};

TEST_F(DefaultRig, EveryLevelCarriesAWiredRigAndAFinishableScenario) {
    // NameToLayer gives a layer's index, and the shift turns it into the single bit which that
    // layer has in a mask.
    const int ratMask = 1 << Platform::Layers::NameToLayer("Rat");
    for (const auto& level : GlobalSettingsHolder::LevelSettings()->Levels) {
        SCOPED_TRACE(level->levelName);
        // The template itself is examined, not a spawned level, so the references tested here are
        // those stored in the content.
        const Platform::SceneObject& tmpl = *level->prefab;
        const auto* scenario = tmpl.GetComponentInChildren<LevelScenario>(true);
        ASSERT_NE(scenario, nullptr);
        // The checker returns its complaints as text. Comparing with an empty list makes a failure
        // print them, not merely that there were some.
        EXPECT_EQ(CheckLevelScenario(*scenario), std::vector<std::string>{});
        for (const auto& group : scenario->targetsList) {
            const RotateClamps& c = group.rotateClamps;
            EXPECT_TRUE(c.isClampXMax && c.isClampXMin && c.isClampYMax && c.isClampYMin);
            // With both lower limits below zero, a look angle of zero has room to turn towards
            // them.
            EXPECT_LT(c.clampXMin, 0);
            EXPECT_LT(c.clampYMin, 0);
            EXPECT_GT(group.duration, 0);
        }
        const auto* camera = tmpl.GetComponentInChildren<CameraMove>(true);
        ASSERT_NE(camera, nullptr);
        EXPECT_TRUE(camera->FovController && camera->GunController && camera->handAnimation &&
                    camera->fpCameraLook);
        // The camera may be named on the field of view driver or sit on the CameraMove object;
        // either one is enough.
        EXPECT_TRUE(camera->FovController->TargetCamera() || camera->GetComponent<Platform::Camera>());
        EXPECT_TRUE(camera->fpCameraLook->PlayerHead);
        // The look must turn the very object that carries CameraMove, or the view and the aim
        // would part.
        EXPECT_EQ(&camera->fpCameraLook->PlayerHead->gameObject(), &camera->gameObject());
        const auto* shooter = tmpl.GetComponentInChildren<ShootController>(true);
        ASSERT_NE(shooter, nullptr);
        EXPECT_TRUE(shooter->handAnimation);
        // The mask is tested bit by bit: the rat layer and layer 0, whose bit is 1, must be set,
        // while the ignore-raycast bit must be clear.
        EXPECT_NE(shooter->layerMask & ratMask, 0);
        EXPECT_NE(shooter->layerMask & 1, 0) << "the world";
        EXPECT_EQ(shooter->layerMask & (1 << Platform::Layers::kIgnoreRaycast), 0);
    }
}

TEST_F(DefaultRig, EveryWeaponHasItsPosesAndAReloadClip) {
    Boot();
    for (const auto& gun : WeaponsBrain::Instance()->allGuns) {
        SCOPED_TRACE(gun->gunName);
        // Stops the test here, because the next line goes through the prefab.
        ASSERT_TRUE(gun->gunPointsPrefab);
        const auto* points = gun->gunPointsPrefab->GetComponent<GunPointsHolder>();
        ASSERT_NE(points, nullptr);
        EXPECT_EQ(CheckGunPoints(*points), std::vector<std::string>{});
        EXPECT_EQ(CheckReloadClip(*gun), std::vector<std::string>{});
    }
}

TEST_F(DefaultRig, TheMainSceneHasTheLookPadCrosshairAndMagazineDisplay) {
    Boot();
    Frames(1);
    ASSERT_TRUE(FP_Lookpad::Instance());
    ASSERT_TRUE(CrosshairReticle::Instance());
    EXPECT_EQ(CheckCrosshairReticle(*CrosshairReticle::Instance()), std::vector<std::string>{});
    EXPECT_EQ(CrosshairReticle::Instance()->Sprites().size(), CrosshairReticle::kImageCount);
    auto* magazine = Vantor::Core::UI::UIBrain::Instance()->bulletController.get();
    ASSERT_NE(magazine, nullptr);
    EXPECT_EQ(CheckBulletUI(*magazine), std::vector<std::string>{});
    // Covers the whole boot as well as the checks above, so an error logged while the scene loads
    // also fails the test.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(DefaultRig, TheFirstLevelWiredByItsSpawnerPlaysByTouch) {
    Boot();
    // The level is looked up after two frames, and its camera and shooter are taken from that
    // running object, not from the template.
    Frames(2);
    auto* levelObject = LevelBrain::Instance()->currentLevelObject.get();
    ASSERT_NE(levelObject, nullptr);
    auto* camera = levelObject->GetComponentInChildren<CameraMove>();
    auto* shooter = levelObject->GetComponentInChildren<ShootController>();
    // Gives the opening travel 150 frames to finish, since a press is expected to raise the weapon
    // at once only when the camera rests in ZoomOut.
    Frames(150);
    ASSERT_EQ(camera->zoomProgress, ZP::ZoomOut);

    // Taken from the real screen size, so the touch lands in the middle at whatever resolution the
    // game runs.
    const Platform::Vector2 centre{static_cast<float>(Platform::Screen::width()) / 2.0f,
                                   static_cast<float>(Platform::Screen::height()) / 2.0f};
    // Script times count from the script's own start, so the press is set just after the present
    // moment.
    script.Press(script.elapsed() + 0.01, centre);
    Frames(70);  // the weapon holder takes a second to reach a pose
    EXPECT_EQ(camera->zoomProgress, ZP::ZoomIn);
    EXPECT_TRUE(shooter->lastTargetisMouse) << "the stand point faces its rat";
    EXPECT_NEAR(camera->GunController->transform().position().y,
                camera->GetState(GunPositionState::Aim)->targetTransform->position().y, 1e-3);

    auto* scenario = LevelScenario::Instance().get();
    // The count is copied into `left` before the first kill, so the number of calls does not
    // depend on how the scenario's own counter changes meanwhile. Clearing this one group is
    // enough to win the level.
    for (int left = scenario->targetsList[0].mouseCount; left > 0; --left) camera->DeadMouse();
    Frames(90);
    // The win screen takes the success state over with the cut-scene state.
    EXPECT_EQ(Vantor::Core::GameBrain::Instance()->PreviousState(),
              Vantor::Core::States::LevelSuccessState::Instance());
    EXPECT_EQ(Vantor::Core::GameBrain::Instance()->CurrentState(),
              Vantor::Core::States::CutSceneState::Instance());
}

}  // namespace
