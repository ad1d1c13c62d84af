#include "shooting/model/weapon_spawner.hpp"

#include "framework/level/level_brain.hpp"
#include "framework/settings/ui_brain.hpp"
#include "framework/states/states.hpp"
#include "platform/core/log.hpp"
#include "shooting/aim/camera_move.hpp"
#include "shooting/aim/gun_positions.hpp"
#include "shooting/crosshair/crosshair_reticle.hpp"
#include "shooting/firing/bullet_ui.hpp"
#include "shooting/firing/hand_animation.hpp"
#include "shooting/firing/shoot_controller.hpp"
#include "shooting/weapons/weapons_brain.hpp"

using Vantor::Core::Level::LevelBrain;

namespace {

void ResetLaserPoint() {
    auto* ui = Vantor::Core::UI::UIBrain::Instance().get();
    if (ui && ui->laserPoint) ui->laserPoint->SetPosition({0, 0, 0});
}

void RefreshMagazineDisplay() {
    auto* ui = Vantor::Core::UI::UIBrain::Instance().get();
    if (ui && ui->bulletController) ui->bulletController->OnLevelChanged();
}

}  // namespace

void WeaponSpawner::Awake() {
    InitializeWeapon();
    InitializeLevel();
    LevelBrain* level = LevelBrain::Instance().get();
    if (!level) return;
    // After a bonus level the screen controller offers unlimited ammunition before the level goes
    // on; until there is one to answer the offer, the level starts as any other.
    level->ForceStartLevel(true);
    RefreshMagazineDisplay();
}

void WeaponSpawner::InitializeWeapon() {
    _currentGunObjects.clear();
    WeaponsBrain* weapons = WeaponsBrain::Instance().get();
    if (!weapons || !weapons->currentGun) {
        Platform::Log::Error("[WeaponSpawner] No weapon is equipped.");
        return;
    }
    currentGun = weapons->currentGun;
    currentArmSkinData = weapons->currentArmSkin;
    GunData& gun = *currentGun;
    currentGunSkinData = gun.GetSkinData(gun.CurrentSkinName());
    const GunSkinData* skin = currentGunSkinData ? currentGunSkinData.get() : gun.defaultSkin.get();

    Platform::SceneObject* model = Platform::Instantiate(*gun.gunPrefab, gunSpawnPoint.get());
    model->SetName(gun.gunPrefab->name());
    _spawnedWeapon = model->GetComponent<Weapon>();

    Platform::SceneObject* points = Platform::Instantiate(*gun.gunPointsPrefab, &transform());
    CameraMove* camera = CameraMove::Instance().get();
    if (camera) {
        camera->gunPositions = points->GetComponent<GunPointsHolder>()->gunPositions;
        // The crosshair lives in the main scene, which a level template cannot point into.
        if (!camera->crosshair) camera->crosshair = CrosshairReticle::Instance();
    }
    if (HandAnimation) {
        HandAnimation->reloadClip = gun.gunReloadAnim;
        HandAnimation->shootClip = gun.gunShootAnim;
        HandAnimation->idleClip = gun.gunIdleAnim;
        HandAnimation->walkClip = gun.gunWalkAnim;
    }
    _currentGunObjects.push_back(model);
    _currentGunObjects.push_back(points);

    if (_spawnedWeapon) {
        if (skin)
            _spawnedWeapon->SetSkin(skin, true);
        else
            _spawnedWeapon->SetAttachments();
    }
    // With no arm skin the arms keep what they wear.
    if (armskinChanger && weapons->currentArmSkin) armskinChanger->SetSkin(weapons->currentArmSkin.get());
    if (shootController && _spawnedWeapon) shootController->shootPoint = _spawnedWeapon->shootPoint;
}

void WeaponSpawner::InitializeLevel() {
    if (CameraMove* camera = CameraMove::Instance().get()) camera->Initialize();
    if (shootController) shootController->Initialie();
    if (HandAnimation) HandAnimation->Initialize();
}

void WeaponSpawner::OnStoreClosed() {
    WeaponsBrain* weapons = WeaponsBrain::Instance().get();
    if (!weapons) return;
    const bool unchanged = currentGun && currentGun == weapons->currentGun &&
                           currentArmSkinData == weapons->currentArmSkin &&
                           currentGunSkinData.get() == currentGun->GetCurrentSkin();
    if (unchanged) {
        if (_spawnedWeapon) _spawnedWeapon->SetAttachments();
        ResetLaserPoint();
        return;
    }
    for (const auto& object : _currentGunObjects)
        if (object) Platform::Destroy(object.get());
    if (HandAnimation) HandAnimation->DestroyAllClips();
    InitializeWeapon();
    RefreshMagazineDisplay();
    if (HandAnimation) HandAnimation->IdleAnim();
    if (shootController) shootController->OnWeaponChange();
    if (CameraMove* camera = CameraMove::Instance().get(); camera && camera->GunController) {
        // A move that was running aims at a pose point of the old weapon: fetch the new one.
        camera->GunController->canUpdate = false;
        camera->GunController->GoToState(GunPositionState::Hold);
    }
    if (_spawnedWeapon) _spawnedWeapon->SetAttachments();
    ResetLaserPoint();
}
