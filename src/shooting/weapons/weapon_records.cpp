/*
 * Answers what the player owns, has chosen and has switched on by asking the preference store at
 * each call. The records hold no copy of that state, so what WeaponsBrain writes shows in the next
 * query. Keys are built from authored names, so renaming an item cuts it off from its saved state.
 */
#include "platform/core/saturating.hpp"
#include "platform/prefs/preferences.hpp"
#include "shooting/saved_keys.hpp"
#include "shooting/weapons/arm_skin_data.hpp"
#include "shooting/weapons/attachment_data.hpp"
#include "shooting/weapons/gun_data.hpp"
#include "shooting/weapons/gun_skin_data.hpp"

namespace {

Platform::PreferenceStore& Prefs() {
    return Platform::PreferenceStore::Current();
}

}  // namespace

// ---- GunData

std::string GunData::buyedKey() const {
    return ShootingKeys::GunBought(gunName);
}

// Storing 0 under the key would not take the weapon away; the key itself would have to go.
bool GunData::IsBuyed() const {
    return Prefs().HasKey(buyedKey());
}

std::string GunData::CurrentSkinName() const {
    return Prefs().GetString(ShootingKeys::GunSkin(gunName), "null");
}

void GunData::SetCurrentSkinName(std::string_view skinName) {
    Prefs().SetString(ShootingKeys::GunSkin(gunName), skinName);
}

// A magazine authored as 12 gives 13 to an owner of the extra bullet and 12 to anyone else.
int GunData::MagazineSize() const {
    // The extra-bullet attachment is owned (1) or not (0).
    return Platform::SaturatingAdd(
        magazineSize, Prefs().GetIntIn(ShootingKeys::ExtraBulletBought(), 0, 1, 0, "count of extra bullets"));
}

GunSkinData* GunData::GetSkinData(std::string_view skinName) const {
    for (const auto& skin : skins)
        if (skin && skin->skinName == skinName) return skin.get();
    return nullptr;
}

GunSkinData* GunData::GetCurrentSkin() const {
    const std::string chosen = CurrentSkinName();
    if (GunSkinData* skin = GetSkinData(chosen)) return skin;
    // The default skin need not be listed in skins. A save that names it fails the lookup above
    // but is still valid, so only other names are reported.
    if (defaultSkin && chosen != defaultSkin->skinName)
        Prefs().WarnUnknownName(ShootingKeys::GunSkin(gunName), "skin of " + gunName, defaultSkin->skinName);
    // Null when the weapon has no default skin either, so callers must allow for that.
    return defaultSkin.get();
}

// ---- GunSkinData

std::string GunSkinData::buyedKey() const {
    return ShootingKeys::GunSkinBought(gunName, skinName);
}

bool GunSkinData::IsBuyed() const {
    return Prefs().HasKey(buyedKey());
}

// ---- ArmSkinData

std::string ArmSkinData::buyedKey() const {
    return ShootingKeys::ArmSkinBought(skinName);
}

bool ArmSkinData::IsBuyed() const {
    return Prefs().HasKey(buyedKey());
}

// ---- AttachmentData

std::string AttachmentData::buyedKey() const {
    return ShootingKeys::AttachmentBought(attachmentName);
}

bool AttachmentData::IsBuyed() const {
    return Prefs().GetInt(buyedKey(), 0) == 1;
}

bool AttachmentData::IsUsing() const {
    return Prefs().GetInt(ShootingKeys::AttachmentInUse(attachmentName), 0) == 1;
}

// Switching off stores 0 and leaves ownership alone.
void AttachmentData::SetIsUsing(bool value) {
    Prefs().SetInt(ShootingKeys::AttachmentInUse(attachmentName), value ? 1 : 0);
}
