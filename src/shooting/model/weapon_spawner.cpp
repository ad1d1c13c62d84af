#include "shooting/model/weapon_spawner.hpp"

#include <string>

#include "framework/level/level_brain.hpp"
#include "framework/startup/game_brain.hpp"
#include "framework/states/states.hpp"
#include "framework/ui/ui_brain.hpp"
#include "framework/ui/ui_template.hpp"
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

// The state's full class name, as the log line after a bonus level names it.
std::string StateName(const Vantor::Core::States::State* state) {
    using namespace Vantor::Core::States;
    if (state == CutSceneState::Instance()) return "Vantor.Core.States.CutSceneState";
    if (state == GamePlayState::Instance()) return "Vantor.Core.States.GamePlayState";
    if (state == MainMenuState::Instance()) return "Vantor.Core.States.MainMenuState";
    if (state == PauseState::Instance()) return "Vantor.Core.States.PauseState";
    if (state == LevelSuccessState::Instance()) return "Vantor.Core.States.LevelSuccessState";
    if (state == LevelFailedState::Instance()) return "Vantor.Core.States.LevelFailedState";
    return "null";
}

// "Cellar/PlayerRig/Arms"
std::string PathOf(const Platform::SceneObject& object) {
    std::string path = object.name();
    for (const Platform::SceneObject* o = object.parent(); o; o = o->parent()) path = o->name() + "/" + path;
    return path;
}

// The unlimited-ammunition offer of the screen controller, none without one.
Platform::SceneObject* UnlimitedAmmoOffer() {
    auto* ui = Vantor::Core::UI::UIBrain::Instance().get();
    auto* screen = ui ? ui->currentTemplate.get() : nullptr;
    return screen ? screen->unlimitedAmmoOfferParent.get() : nullptr;
}

}  // namespace

void WeaponSpawner::Awake() {
    InitializeWeapon();
    InitializeLevel();
    LevelBrain* level = LevelBrain::Instance().get();
    if (!level) return;
    // After a bonus level the level starts at once and holds in the cut-scene state behind the
    // offer of unlimited ammunition; the offer's answers refresh the magazine display. Without a
    // screen to answer it the level starts as any other.
    Platform::SceneObject* offer = level->beforeLevelIsBonus ? UnlimitedAmmoOffer() : nullptr;
    if (offer) {
        level->ForceStartLevel(false);
        offer->SetActive(true);
        auto game = Vantor::Core::GameBrain::Instance();
        game->SetState(Vantor::Core::States::CutSceneState::Instance());
        Platform::Log::Info("BEFORE BONUS : " + StateName(game->CurrentState()));
        return;
    }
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
    // The skin is compared as it was recorded (the chosen one, none on a save that never chose):
    // against the default skin's fallback a weapon never skinned would always read as changed,
    // and closing the store would rebuild it and refill its magazine.
    const bool unchanged = currentGun && currentGun == weapons->currentGun &&
                           currentArmSkinData == weapons->currentArmSkin &&
                           currentGunSkinData.get() == currentGun->GetSkinData(currentGun->CurrentSkinName());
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

std::vector<RigPlacementProblem> CheckRigPlacement(const WeaponSpawner& spawner) {
    const Platform::SceneObject& root = spawner.transform().root()->gameObject();
    const CameraMove* camera = root.GetComponentInChildren<CameraMove>(true);
    if (!camera)
        return {{"transform",
                 "the level " + root.name() + " has no CameraMove to carry the weapon and the arms"}};
    const Platform::Transform& carrier = camera->transform();
    const std::string under = ") is not under " + PathOf(camera->gameObject()) +
                              ", the camera that the travel between groups turns and carries: it would stay "
                              "where the rig starts";
    std::vector<RigPlacementProblem> problems;
    const auto require = [&](const char* field, const Platform::Component* part, const char* what) {
        if (part && !part->transform().IsChildOf(carrier))
            problems.push_back({field, PathOf(part->gameObject()) + " (" + what + under});
    };
    require("transform", &spawner, "the weapon spawner, which builds the pose points beside it");
    require("gunSpawnPoint", spawner.gunSpawnPoint.get(), "the weapon's parent");
    require("armskinChanger", spawner.armskinChanger.get(), "the arms");
    require("HandAnimation", spawner.HandAnimation.get(), "the hands");
    return problems;
}

void WeaponSpawner::Reflect(Platform::FieldVisitor& v) {
    Singleton::Reflect(v);
    v("gunSpawnPoint", gunSpawnPoint);
    v("armskinChanger", armskinChanger);
    v("shootController", shootController);
    v("HandAnimation", HandAnimation);
}
