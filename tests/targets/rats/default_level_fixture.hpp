#pragma once
// A level of the default pack, booted from a fresh save at a chosen entry of the level list and
// played until the camera stands at its first group, with real bullets fired at its rats.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "framework/level/level_brain.hpp"
#include "framework/settings/global_settings_holder.hpp"
#include "framework/states/states.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/ui/screen.hpp"
#include "shooting/aim/camera_move.hpp"
#include "shooting/bullets/lerp_example.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "support/default_pack_game.hpp"
#include "targets/bonus/bonus_level_contoller.hpp"
#include "targets/rats/rat_kill_trigger.hpp"
#include "targets/rats/rat_sightings.hpp"
#include "targets/scenario/level_scenario.hpp"

namespace RatTest {

using Vantor::Core::Level::LevelBrain;
inline constexpr double kFrame = TestSupport::DefaultPackGame::kFrame;

struct DefaultLevel : TestSupport::DefaultPackGame {
    DefaultLevel() : DefaultPackGame(11) {}

    // Boots on entry `index` of the level list and waits until the first group can be shot.
    void Boot(int index) {
        runtime->prefs().SetInt("levelindex", index);
        runtime->prefs().SetInt("levelnum", index + 1);
        if (!runtime->LoadScene("SampleScene")) throw std::runtime_error("no SampleScene");
        for (int i = 0; i < 600 && Camera().zoomProgress != CameraMove::ZoomProgress::ZoomOut; ++i) Frames(1);
        ASSERT_EQ(Camera().zoomProgress, CameraMove::ZoomProgress::ZoomOut);
    }
    static CameraMove& Camera() { return *CameraMove::Instance(); }
    static LevelBrain& Level() { return *LevelBrain::Instance(); }
    static std::vector<RatSighting> Seen() {
        std::vector<RatSighting> out;
        CurrentGroupRats(out);
        return out;
    }
    // A bullet of the equipped weapon, owned by the level as a fired one is, flying to `to`.
    static LerpExample& Fire(Platform::Vector3 from, Platform::Vector3 to, bool isMouse = true,
                             const Platform::RaycastHit& hit = {}) {
        GunData& gun = *WeaponsBrain::Instance()->currentGun;
        Platform::SceneObject* bullet = Platform::Instantiate(
            *gun.bullet, from, Platform::Quaternion::identity(), &Level().currentLevelObject->transform());
        auto* mover = bullet->GetComponent<LerpExample>();
        mover->InitBullet(from, to, hit, isMouse);
        return *mover;
    }
    // From straight above, so that the bullet meets the body and not the head.
    static LerpExample& FireAtBody(const RatSighting& rat) {
        return Fire(rat.body + Platform::Vector3{0, 2, 0}, rat.body);
    }
    // From straight ahead of the head, level with it, so that the body is not on the way.
    static LerpExample& FireAtHead(const RatSighting& rat) {
        const Platform::Vector3 ahead = rat.head - rat.body;
        return Fire(rat.head + Platform::Vector3{ahead.x, 0, ahead.z}.normalized() * 2.0f, rat.head);
    }
    // Ends the bonus level being played as its controller does when the player stops for good.
    static void EndBonusLevel() {
        auto* bonus = Level().currentLevelObject->GetComponentInChildren<BonusLevelContoller>();
        ASSERT_NE(bonus, nullptr) << "not a bonus level";
        bonus->LevelEndOffer();
        ASSERT_TRUE(Level().IsLevelEnded());
    }
    static Platform::Vector2 ScreenCentre() {
        return {static_cast<float>(Platform::Screen::width()) / 2.0f,
                static_cast<float>(Platform::Screen::height()) / 2.0f};
    }
};

}  // namespace RatTest
