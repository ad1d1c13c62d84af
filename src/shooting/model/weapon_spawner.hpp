#pragma once
// Builds the equipped weapon in the player's hands and starts the level: the model with its skin
// and attachments, the arms' skin, the pose points for the aim camera, the hands' clips and the
// muzzle for the firing code. Part of every level's rig; its creation is what starts the level.
// Rebuilds the weapon when the equipment changed while the store was open.
#include <string>
#include <vector>

#include "framework/core/singleton.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "shooting/model/weapon.hpp"

class ShootController;
class HandAnimation;
class GunData;
class GunSkinData;
class ArmSkinData;

class WeaponSpawner;

// An authoring problem of the rig, under the field it concerns.
struct RigPlacementProblem {
    std::string field;
    std::string message;
};
// The weapon's pose points (built on the spawner's object), the weapon's parent and the arms must
// sit at or under the aim camera's object: the travel between groups turns it and moves its
// parent, and the look turns both, so anything outside stays behind where the rig started.
std::vector<RigPlacementProblem> CheckRigPlacement(const WeaponSpawner& spawner);

class WeaponSpawner : public Vantor::Helpers::Singleton<WeaponSpawner> {
  private:
    Platform::Ref<Platform::Transform> gunSpawnPoint;
    Platform::Ref<ArmSkinChanger> armskinChanger;

  public:
    Platform::Ref<ShootController> shootController;

  private:
    Platform::Ref<::HandAnimation> HandAnimation;

  public:
    Platform::Ref<GunData> currentGun;
    // None when the weapon's saved skin name matched none of its skins.
    Platform::Ref<GunSkinData> currentGunSkinData;
    Platform::Ref<ArmSkinData> currentArmSkinData;

  private:
    Platform::Ref<Weapon> _spawnedWeapon;
    std::vector<Platform::Ref<Platform::SceneObject>> _currentGunObjects;

  public:
    void InitializeWeapon();
    // The camera, the firing component and the hands, in that order.
    void InitializeLevel();
    // Keeps the model when nothing it was built from changed, else rebuilds it with a full magazine.
    void OnStoreClosed();

    Weapon* SpawnedWeapon() const { return _spawnedWeapon.get(); }
    const std::vector<Platform::Ref<Platform::SceneObject>>& CurrentGunObjects() const {
        return _currentGunObjects;
    }

    void Awake() override;
    friend std::vector<RigPlacementProblem> CheckRigPlacement(const WeaponSpawner& spawner);
    void Reflect(Platform::FieldVisitor& v) override;
};
