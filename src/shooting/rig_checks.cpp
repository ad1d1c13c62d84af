/*
 * Connects the check functions of the weapon rig and its screen elements to the content checker.
 * Most adapters here take one object and file the messages its check returns under a field name,
 * so that a problem points at a place in the authored data. CheckBulletsAndModels works on the
 * whole pack instead and files its messages under an asset name and a path. RegisterRigChecks
 * hands all of them over.
 */
#include "shooting/rig_checks.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_checks.hpp"
#include "shooting/aim/gun_positions.hpp"
#include "shooting/bullets/lerp_example.hpp"
#include "shooting/crosshair/crosshair_reticle.hpp"
#include "shooting/firing/bullet_ui.hpp"
#include "shooting/firing/hand_animation.hpp"
#include "shooting/model/weapon.hpp"
#include "shooting/model/weapon_spawner.hpp"
#include "shooting/nightvision/nightvision.hpp"
#include "shooting/weapons/gun_data.hpp"

namespace {

using Platform::FieldProblems;

void CheckPoints(const GunPointsHolder& holder, FieldProblems& p) {
    p.FailAll("gunPositions", CheckGunPoints(holder));
}
// The images are the object's children, not a field: the rule is filed under the component.
void CheckCrosshair(const CrosshairReticle& crosshair, FieldProblems& p) {
    p.FailAll("images", CheckCrosshairReticle(crosshair));
}
void CheckMagazineDisplay(const BulletUI& ui, FieldProblems& p) {
    p.FailAll("startPositions", CheckBulletUI(ui));
}
void CheckReload(const GunData& gun, FieldProblems& p) {
    p.FailAll("gunReloadAnim", CheckReloadClip(gun));
}
void CheckSpawner(const WeaponSpawner& spawner, FieldProblems& p) {
    // Each problem brings its own field, so one spawner can get messages under both gunSpawnPoint
    // and armskinChanger, where the other adapters use one fixed name.
    for (const RigPlacementProblem& problem : CheckRigPlacement(spawner))
        p.Fail(problem.field, problem.message);
}
void CheckNightvisionSwitch(const Nightvision& nightvision, FieldProblems& p) {
    // Messages about a missing Toggle or binding land under backGround too, because the Toggle is
    // a component beside Nightvision and not one of its fields.
    p.FailAll("backGround", CheckNightvision(nightvision));
}

// The bullet's body and the model's renderers are objects of other templates, joined only once the
// whole pack is read.
void CheckBulletsAndModels(Platform::PackProblems& p) {
    for (const auto& [name, gun] : p.AssetsUnder<GunData>("")) {
        if (gun->bullet)
            for (const std::string& m : CheckLerpBullet(*gun->bullet))
                p.Fail(name, "/bullet", "GunData.bullet: " + m);
        // The model is null both for an unset prefab and for a prefab without a Weapon; only the
        // second is reported here. A Weapon with no shoot point and two unset renderers gives
        // three messages, all under /gunPrefab.
        const Weapon* model = gun->gunPrefab ? gun->gunPrefab->GetComponent<Weapon>() : nullptr;
        if (gun->gunPrefab && !model)
            p.Fail(name, "/gunPrefab", "GunData.gunPrefab: the model has no Weapon");
        if (model)
            for (const std::string& m : CheckWeaponModel(*model))
                p.Fail(name, "/gunPrefab", "GunData.gunPrefab: " + m);
    }
}

}  // namespace

void RegisterRigChecks() {
    using Platform::ContentChecks;
    ContentChecks::ForType<GunPointsHolder>(&CheckPoints);
    ContentChecks::ForType<CrosshairReticle>(&CheckCrosshair);
    ContentChecks::ForType<BulletUI>(&CheckMagazineDisplay);
    ContentChecks::ForType<GunData>(&CheckReload);
    ContentChecks::ForType<Nightvision>(&CheckNightvisionSwitch);
    ContentChecks::ForType<WeaponSpawner>(&CheckSpawner);
    // GunData is covered twice: its reload clip by the per-type check above, its bullet and model
    // by this one.
    ContentChecks::ForPack(&CheckBulletsAndModels);
}
