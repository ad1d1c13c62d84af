// The weapon built in the player's hands from the equipment, and kept or rebuilt when the store
// closes during a level of the default pack.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/ui/ui_brain.hpp"
#include "platform/render/material.hpp"
#include "platform/render/renderer.hpp"
#include "shooting/aim/gun_controller.hpp"
#include "shooting/bullets/lerp_example.hpp"
#include "shooting/firing/hand_animation.hpp"
#include "shooting/firing/shoot_controller.hpp"
#include "shooting/model/weapon_spawner.hpp"
#include "shooting/weapons/gun_skin_data.hpp"
#include "targets/rats/default_level_fixture.hpp"

namespace RatTest {
namespace {

// Boots a level of the default pack and checks the weapon that the spawner puts in the player's
// hands. The equipment is held by WeaponsBrain: a test changes it there, calls OnStoreClosed by
// hand, runs a frame and then looks at the model, the pose points, the clips and the materials.
// The helpers look their objects up at the moment of the call and dereference them unchecked, so
// they need the level that SetUp boots.
struct Spawner : DefaultLevel {
    void SetUp() override { Boot(1); }
    static WeaponSpawner& Spawn() { return *WeaponSpawner::Instance(); }
    static WeaponsBrain& Weapons() { return *WeaponsBrain::Instance(); }
    static ShootController& Shooter() {
        return *Level().currentLevelObject->GetComponentInChildren<ShootController>();
    }
    static HandAnimation& Hands() { return *Camera().handAnimation; }
    static Platform::Renderer& RendererOf(const Platform::SceneObject& root, std::string_view path) {
        return *root.FindChild(path)->GetComponent<Platform::Renderer>();
    }
    // The at call throws for a material index that does not exist, so a renderer with too few
    // materials fails the test and is not read past its end.
    static std::string MaterialName(const Platform::Renderer& r, int i = 0) {
        return r.materials().at(static_cast<std::size_t>(i))->name();
    }
};

TEST_F(Spawner, BuildsTheEquippedWeaponAndWiresTheRigToIt) {
    WeaponSpawner& spawner = Spawn();
    GunData& gun = *Weapons().currentGun;
    Weapon* weapon = spawner.SpawnedWeapon();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->gameObject().name(), gun.gunPrefab->name());
    EXPECT_EQ(weapon->transform().parent(), &Camera().GunController->transform());
    ASSERT_EQ(spawner.CurrentGunObjects().size(), 2u);
    EXPECT_EQ(spawner.CurrentGunObjects()[0].get(), &weapon->gameObject());
    const auto* points = spawner.CurrentGunObjects()[1]->GetComponent<GunPointsHolder>();
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(Camera().gunPositions.size(), points->gunPositions.size());
    EXPECT_EQ(Camera().gunPositions[0].targetTransform.get(), points->gunPositions[0].targetTransform.get());
    EXPECT_EQ(Hands().reloadClip.clip.get(), gun.gunReloadAnim.clip.get());
    EXPECT_EQ(Hands().shootClip.clip.get(), gun.gunShootAnim.clip.get());
    EXPECT_EQ(Shooter().shootPoint.get(), weapon->shootPoint.get());
    // A fresh save names no skin: the default skin is worn and none is remembered.
    EXPECT_EQ(spawner.currentGunSkinData.get(), nullptr);
    EXPECT_EQ(MaterialName(RendererOf(weapon->gameObject(), "Details")), "Gun Steel");
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Debug, "Finded Renderer : Body"));
    EXPECT_TRUE(log.Contains("Finded Renderer : Details"));
    EXPECT_FALSE(weapon->laserObject->activeSelf());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(Spawner, ASkinDressesOnlyTheRenderersItNamesAndLogsOnlyThoseFound) {
    Weapon& weapon = *Spawn().SpawnedWeapon();
    Platform::Material a, b;
    a.SetName("A");
    b.SetName("B");
    GunSkinData skin;
    // The first entry names a renderer the weapon does not have and must be passed over without
    // stopping the second, which gives Body two materials.
    skin.materials = {SkinMaterialMatcher{"Nowhere", {&a}}, SkinMaterialMatcher{"Body", {&a, &b}}};
    const std::string details = MaterialName(RendererOf(weapon.gameObject(), "Details"));
    // Building the weapon has already logged its renderers, so the log is emptied for the count of
    // one below to cover this skin alone.
    log.Clear();
    weapon.SetSkin(&skin, false);
    const Platform::Renderer& body = RendererOf(weapon.gameObject(), "Body");
    ASSERT_EQ(body.materialCount(), 2);
    EXPECT_EQ(MaterialName(body, 1), "B");
    EXPECT_EQ(MaterialName(RendererOf(weapon.gameObject(), "Details")), details);
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("Finded Renderer : Body"));
    weapon.SetSkin(nullptr, false);
    EXPECT_EQ(MaterialName(body, 1), "B") << "no skin changes nothing";
}

TEST_F(Spawner, AStoreCloseRebuildsOnlyWhenTheEquipmentChanged) {
    WeaponSpawner& spawner = Spawn();
    // A save that never chose a skin wears the default one: closing changes nothing, and the
    // magazine is not refilled for free.
    Platform::Ref<Weapon> first = spawner.SpawnedWeapon();
    // The count works as a marker: a rebuilt weapon would start with a full magazine, so a 3 that
    // is still there shows that nothing was rebuilt.
    Shooter().reloadCount = 3;
    spawner.OnStoreClosed();
    Frames(1);
    EXPECT_TRUE(first) << "kept";
    EXPECT_EQ(Shooter().reloadCount, 3);

    // A different skin counts as changed equipment, so this close puts the new skin on the weapon.
    Weapons().SetCurrentWeaponSkin("pistol", "desert");
    spawner.OnStoreClosed();
    Frames(1);
    EXPECT_EQ(spawner.currentGunSkinData->skinName, "desert");
    EXPECT_EQ(MaterialName(RendererOf(spawner.SpawnedWeapon()->gameObject(), "Body")), "Desert Tan");

    // Now nothing changed but an attachment: the model stays and follows it.
    Platform::Ref<Weapon> kept = spawner.SpawnedWeapon();
    for (const auto& attachment : Weapons().attachments)
        if (attachment->attachmentName == "lazer") attachment->SetIsUsing(true);
    auto& laserPoint = *Vantor::Core::UI::UIBrain::Instance()->laserPoint;
    // A position the laser would not reach by chance, so that the reset to zero can be seen.
    laserPoint.SetPosition({5, 5, 5});
    spawner.OnStoreClosed();
    // Checked before a frame runs, because the laser's own ray may move the point from then on.
    EXPECT_EQ(laserPoint.position(), Platform::Vector3::zero()) << "until the laser's ray places it";
    Frames(1);
    // The reference turns false once its weapon is destroyed, so it has to hold before the lines
    // below read through it.
    ASSERT_TRUE(kept);
    EXPECT_EQ(spawner.SpawnedWeapon(), kept.get());
    EXPECT_TRUE(kept->laserObject->activeSelf());
}

TEST_F(Spawner, EquippingAnotherWeaponSwapsModelPosesAndClipsEvenMidMove) {
    WeaponSpawner& spawner = Spawn();
    // These references outlast the objects they point to and turn false when those are destroyed,
    // which is how the removal is checked later.
    Platform::Ref<Platform::SceneObject> oldModel = spawner.CurrentGunObjects()[0];
    Platform::Ref<Platform::SceneObject> oldPoints = spawner.CurrentGunObjects()[1];
    GunController& holder = *Camera().GunController;
    holder.GoToState(GunPositionState::Hold);  // the weapon is on its way to the old hold pose
    // Makes sure the move is still running; with a weapon at rest the test would not cover the
    // swap in mid-move.
    ASSERT_TRUE(holder.canUpdate);

    Weapons().SetCurrentWeapon("airrifle");
    Weapons().SetCurrentArmSkin("tactical");
    spawner.OnStoreClosed();
    // The frame gives the removal of the old model and its points time to finish before the
    // references are read.
    Frames(1);
    EXPECT_FALSE(oldModel);
    EXPECT_FALSE(oldPoints);
    EXPECT_EQ(spawner.SpawnedWeapon()->gameObject().name(), "AirRifle");
    GunData& airrifle = *Weapons().GetGunData("airrifle");
    EXPECT_EQ(Hands().reloadClip.clip.get(), airrifle.gunReloadAnim.clip.get());
    // The shooter takes its magazine size from the new weapon's data, so the swap reaches the
    // firing side as well as the looks.
    EXPECT_EQ(Shooter().magazine, airrifle.MagazineSize());
    const GunPositions* hold = Camera().GetState(GunPositionState::Hold);
    ASSERT_NE(hold, nullptr);
    // The old hold pose went with the old points object, so a holder still aimed at it would be
    // left without a target. It must take the new pose of the same state and, as canUpdate shows,
    // carry on moving.
    EXPECT_EQ(holder.currentState.targetTransform.get(), hold->targetTransform.get()) << "the new hold pose";
    EXPECT_TRUE(holder.canUpdate);
    const Platform::SceneObject& arms = Hands().gameObject();
    EXPECT_EQ(MaterialName(RendererOf(arms, "Hands")), "Glove Black");

    // No arm skin: the arms keep what they wear.
    Weapons().SetCurrentArmSkin("no such skin");
    // An unknown name leaves no arm skin chosen at all. The close then has nothing to put on the
    // arms, and they must not fall back to a default material.
    ASSERT_FALSE(Weapons().currentArmSkin);
    spawner.OnStoreClosed();
    Frames(1);
    EXPECT_EQ(MaterialName(RendererOf(arms, "Hands")), "Glove Black");
}

// A level played through all its groups: after each arrival the weapon holder, the muzzle and the
// hands are within arm's reach of the camera, the raised weapon points where the camera looks, and
// the shot starts at the muzzle. The hands play their idle clip from the level's first frame on.
struct RigThroughALevel : DefaultLevel, ::testing::WithParamInterface<int> {};

TEST_P(RigThroughALevel, TheWeaponAndHandsTravelWithTheCamera) {
    constexpr float kReach = 0.8f;
    runtime->prefs().SetInt("levelindex", GetParam());
    runtime->prefs().SetInt("levelnum", GetParam() + 1);
    ASSERT_NE(runtime->LoadScene("SampleScene"), nullptr);
    CameraMove& camera = Camera();
    HandAnimation& hands = *camera.handAnimation;
    auto* player = hands.gameObject().GetComponentInChildren<Platform::AnimationPlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(hands.idleClip.clip);
    EXPECT_TRUE(player->IsPlaying(*hands.idleClip.clip)) << "the hands idle as the level is built";

    GunController& holder = *camera.GunController;
    auto* shooter = Level().currentLevelObject->GetComponentInChildren<ShootController>();
    const auto reach = [&](const Platform::Transform& t) {
        return (t.position() - camera.transform().position()).magnitude();
    };
    const auto settled = [&](GunPositionState pose) {
        return !holder.canUpdate && holder.currentState.state == pose;
    };
    const std::size_t groups = LevelScenario::Instance()->targetsList.size();
    std::size_t arrivals = 0;
    while (!Level().IsLevelEnded()) {
        for (int i = 0; i < 900 && !(camera.zoomProgress == CameraMove::ZoomProgress::ZoomOut &&
                                     settled(GunPositionState::Hold));
             ++i)
            Frames(1);
        ASSERT_TRUE(settled(GunPositionState::Hold)) << "group " << camera.targetIndex;
        ++arrivals;
        const int group = camera.targetIndex;
        SCOPED_TRACE("group " + std::to_string(group));
        EXPECT_LT(reach(holder.transform()), kReach);
        EXPECT_LT(reach(*shooter->shootPoint), kReach);
        EXPECT_LT(reach(hands.transform()), kReach);

        // Raised, the weapon points where the camera looks; the shot leaves from its muzzle.
        script.Press(script.elapsed() + 0.01, ScreenCentre());
        for (int i = 0; i < 120 && !settled(GunPositionState::Aim); ++i) Frames(1);
        ASSERT_TRUE(settled(GunPositionState::Aim));
        EXPECT_LT(Platform::Vector3::Angle(shooter->shootPoint->forward(), camera.transform().forward()),
                  1.0f);
        script.Release(script.elapsed() + 0.01);
        Frames(2);
        const auto bullets = Level().currentLevelObject->GetComponentsInChildren<LerpExample>();
        ASSERT_FALSE(bullets.empty()) << "the release fired";
        for (const LerpExample* bullet : bullets)
            EXPECT_LT((bullet->startPos - camera.transform().position()).magnitude(), kReach);
        Frames(40);

        // The shot may have cleared the group: the next one's rats are left to their arrival.
        if (camera.targetIndex == group)
            for (const RatSighting& rat : Seen())
                if (rat.rat) rat.rat->Dead();
        Frames(1);
    }
    EXPECT_EQ(arrivals, groups);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

// The cellar, whose third group stands far from where the rig starts, and the largest level.
INSTANTIATE_TEST_SUITE_P(DefaultPack, RigThroughALevel, ::testing::Values(1, 13));

}  // namespace
}  // namespace RatTest
