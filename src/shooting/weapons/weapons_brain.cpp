/*
 * Keeps the equipped weapon and arm skin in step with the preference store and the running level.
 * Awake only subscribes to level events; InitializeBrain grants the starting look and turns the
 * saved names into catalogue records, so it has to run before anything relies on currentGun or
 * currentArmSkin. The unlock methods write ownership flags and equip nothing. Around a bonus level
 * the two level callbacks swap currentGun, and a non-null _lastGunData marks that a swap is in
 * force.
 */
#include "shooting/weapons/weapons_brain.hpp"

#include <string>

#include "framework/level/level_brain.hpp"
#include "platform/core/errors.hpp"
#include "platform/prefs/preferences.hpp"
#include "shooting/saved_keys.hpp"

using Vantor::Core::Level::LevelBrain;
using Vantor::Core::Level::LevelType;

namespace {

Platform::PreferenceStore& Prefs() {
    return Platform::PreferenceStore::Current();
}

// A null first entry counts as an empty list, because the callers dereference the result at once.
template <class T>
T* FirstOrThrow(const std::vector<Platform::Ref<T>>& list, const char* what) {
    if (list.empty() || !list.front())
        throw Platform::ArgumentOutOfRangeError(std::string("[WeaponsBrain] ") + what + " is empty");
    return list.front().get();
}

}  // namespace

// Loading builds the whole scene before any creation callback, so the level manager is found
// here whatever the order of the managers. The subscriptions end with this component.
void WeaponsBrain::Awake() {
    LevelBrain* level = LevelBrain::Instance().get();
    if (!level) return;  // no levels to follow (a catalogue on its own)
    level->OnLevelBeforeInitialize.Add<&WeaponsBrain::OnLevelBeforeInitialized>(this);
    level->OnLevelBeforeDestroy.Add<&WeaponsBrain::OnLevelBeforeDestroy>(this);
}

void WeaponsBrain::InitializeBrain() {
    // Both lists are tested before the first write, so a broken catalogue throws with the save
    // untouched.
    GunData* starter = FirstOrThrow(allGuns, "allGuns");
    ArmSkinData* defaultArms = FirstOrThrow(armSkins, "armSkins");
    // The starting look is the player's own: the store never sells what a fresh save wears. A
    // save from before weapons came with their default skins gets those skins here.
    UnlockWeapon(starter->gunName);
    // The starter is left out because UnlockWeapon has just unlocked its default skin.
    for (const auto& gun : allGuns)
        if (gun && gun.get() != starter && gun->IsBuyed()) UnlockDefaultSkin(*gun);
    UnlockArmSkin(defaultArms->skinName);

    const std::string savedGun = Prefs().GetString(currentGunKey, "");
    GunData* gun = GetGunData(savedGun);
    // The fallback is not saved here. If the saved weapon is missing from the catalogue and later
    // returns, the next start equips it again.
    currentGun = gun ? gun : allGuns.front().get();
    if (!gun) Prefs().WarnUnknownName(currentGunKey, "weapon", currentGun->gunName);

    const std::string savedArm = Prefs().GetString(currentArmSkinKey, "");
    ArmSkinData* arm = nullptr;
    for (const auto& skin : armSkins)
        if (skin && skin->skinName == savedArm) {
            arm = skin.get();
            break;
        }
    // As with the weapon, the saved name stays. If it says "red" and no such skin exists,
    // CurrentArmSkinName() still returns "red" while the default is worn.
    currentArmSkin = arm ? arm : defaultArms;
    if (!arm) Prefs().WarnUnknownName(currentArmSkinKey, "arm skin", defaultArms->skinName);
}

void WeaponsBrain::UnlockWeapon(std::string_view weaponName) {
    GunData* gun = GetGunData(weaponName);
    if (!gun)
        throw Platform::MissingMemberError("[StoreBrain] Target Weapon Doesn't Exist : " +
                                           std::string(weaponName));
    Prefs().SetInt(gun->buyedKey(), 1);
    UnlockDefaultSkin(*gun);
}

void WeaponsBrain::UnlockDefaultSkin(const GunData& gun) {
    if (gun.defaultSkin) UnlockSkin(gun.gunName, gun.defaultSkin->skinName);
}

// Writes the flag without a catalogue lookup, so callers must pass both names exactly as authored.
void WeaponsBrain::UnlockSkin(std::string_view gunname, std::string_view skinName) {
    Prefs().SetInt(ShootingKeys::GunSkinBought(gunname, skinName), 1);
}

void WeaponsBrain::UnlockArmSkin(std::string_view skinName) {
    Prefs().SetInt(ShootingKeys::ArmSkinBought(skinName), 1);
}

// For "extrabullet" this flag is also the bonus that MagazineSize() reads, so the magazines of all
// weapons grow by one at once.
void WeaponsBrain::UnlockAttachment(std::string_view attachmentName) {
    Prefs().SetInt(ShootingKeys::AttachmentBought(attachmentName), 1);
}

void WeaponsBrain::SetCurrentWeapon(std::string_view gunName) {
    GunData* gun = GetGunData(gunName);
    if (!gun) return;
    // Takes effect immediately, even in a bonus level, where it replaces the bonus weapon.
    currentGun = gun;
    // Equipped during a bonus level (a prize, the store): the level's end restores this one.
    if (_lastGunData) _lastGunData = gun;
    Prefs().SetString(currentGunKey, gun->gunName);
}

// The skin name is saved unchecked; GunData::GetCurrentSkin falls back to the default skin when it
// matches none.
void WeaponsBrain::SetCurrentWeaponSkin(std::string_view gunName, std::string_view skinName) {
    if (GunData* gun = GetGunData(gunName)) gun->SetCurrentSkinName(skinName);
}

void WeaponsBrain::SetCurrentArmSkin(std::string_view skinName) {
    SetCurrentArmSkinName(skinName);
    // Cleared first so that an unknown name does not leave the previous skin equipped. Unlike
    // start-up, there is no fallback to the default here.
    currentArmSkin = nullptr;
    for (const auto& skin : armSkins)
        if (skin && skin->skinName == skinName) {
            currentArmSkin = skin;
            break;
        }
}

GunData* WeaponsBrain::GetGunData(std::string_view gunName) const {
    for (const auto& gun : allGuns)
        if (gun && gun->gunName == gunName) return gun.get();
    return nullptr;
}

std::string WeaponsBrain::CurrentArmSkinName() const {
    return Prefs().GetString(currentArmSkinKey, "null");
}

void WeaponsBrain::SetCurrentArmSkinName(std::string_view skinName) {
    Prefs().SetString(currentArmSkinKey, skinName);
}

void WeaponsBrain::OnLevelBeforeInitialized() {
    const auto& level = LevelBrain::Instance()->currentLevel;
    if (level->levelType != LevelType::Bonus) return;
    // Must come before the swap, or the bonus weapon would be remembered as the one to restore. It
    // also needs a weapon to be equipped already: a null stored here reads as no swap.
    _lastGunData = currentGun;
    currentGun = GetGunData(level->bonusWeaponName);
}

void WeaponsBrain::OnLevelBeforeDestroy() {
    if (!_lastGunData) return;
    currentGun = _lastGunData;
    // Ends the swap, so a later SetCurrentWeapon no longer touches the remembered weapon.
    _lastGunData = nullptr;
}
