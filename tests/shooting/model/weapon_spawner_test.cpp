// The weapon built in the player's hands from the equipment, and kept or rebuilt when the store
// closes during a level of the default pack.
#include <gtest/gtest.h>

#include "framework/settings/ui_brain.hpp"
#include "platform/render/material.hpp"
#include "platform/render/renderer.hpp"
#include "shooting/aim/gun_controller.hpp"
#include "shooting/firing/hand_animation.hpp"
#include "shooting/firing/shoot_controller.hpp"
#include "shooting/model/weapon_spawner.hpp"
#include "shooting/weapons/gun_skin_data.hpp"
#include "targets/rats/default_level_fixture.hpp"

namespace RatTest {
namespace {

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
    skin.materials = {SkinMaterialMatcher{"Nowhere", {&a}}, SkinMaterialMatcher{"Body", {&a, &b}}};
    const std::string details = MaterialName(RendererOf(weapon.gameObject(), "Details"));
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
    Shooter().reloadCount = 3;
    spawner.OnStoreClosed();
    Frames(1);
    EXPECT_TRUE(first) << "kept";
    EXPECT_EQ(Shooter().reloadCount, 3);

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
    laserPoint.SetPosition({5, 5, 5});
    spawner.OnStoreClosed();
    EXPECT_EQ(laserPoint.position(), Platform::Vector3::zero()) << "until the laser's ray places it";
    Frames(1);
    ASSERT_TRUE(kept);
    EXPECT_EQ(spawner.SpawnedWeapon(), kept.get());
    EXPECT_TRUE(kept->laserObject->activeSelf());
}

TEST_F(Spawner, EquippingAnotherWeaponSwapsModelPosesAndClipsEvenMidMove) {
    WeaponSpawner& spawner = Spawn();
    Platform::Ref<Platform::SceneObject> oldModel = spawner.CurrentGunObjects()[0];
    Platform::Ref<Platform::SceneObject> oldPoints = spawner.CurrentGunObjects()[1];
    GunController& holder = *Camera().GunController;
    holder.GoToState(GunPositionState::Hold);  // the weapon is on its way to the old hold pose
    ASSERT_TRUE(holder.canUpdate);

    Weapons().SetCurrentWeapon("airrifle");
    Weapons().SetCurrentArmSkin("tactical");
    spawner.OnStoreClosed();
    Frames(1);
    EXPECT_FALSE(oldModel);
    EXPECT_FALSE(oldPoints);
    EXPECT_EQ(spawner.SpawnedWeapon()->gameObject().name(), "AirRifle");
    GunData& airrifle = *Weapons().GetGunData("airrifle");
    EXPECT_EQ(Hands().reloadClip.clip.get(), airrifle.gunReloadAnim.clip.get());
    EXPECT_EQ(Shooter().magazine, airrifle.MagazineSize());
    const GunPositions* hold = Camera().GetState(GunPositionState::Hold);
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(holder.currentState.targetTransform.get(), hold->targetTransform.get()) << "the new hold pose";
    EXPECT_TRUE(holder.canUpdate);
    const Platform::SceneObject& arms = Hands().gameObject();
    EXPECT_EQ(MaterialName(RendererOf(arms, "Hands")), "Glove Black");

    // No arm skin: the arms keep what they wear.
    Weapons().SetCurrentArmSkin("no such skin");
    ASSERT_FALSE(Weapons().currentArmSkin);
    spawner.OnStoreClosed();
    Frames(1);
    EXPECT_EQ(MaterialName(RendererOf(arms, "Hands")), "Glove Black");
}

}  // namespace
}  // namespace RatTest
