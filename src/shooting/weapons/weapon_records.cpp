#include "platform/prefs/preferences.hpp"
#include "shooting/weapons/arm_skin_data.hpp"
#include "shooting/weapons/attachment_data.hpp"
#include "shooting/weapons/gun_data.hpp"
#include "shooting/weapons/gun_skin_data.hpp"

namespace {

Platform::PreferenceStore& Prefs() {
    return Platform::PreferenceStore::Current();
}

// The extra-bullet attachment's ownership key; its stored value is added to every magazine.
constexpr std::string_view kExtraBulletKey = "extrabullet_isBuyed";

}  // namespace

// ---- GunData

std::string GunData::buyedKey() const {
    return gunName + "_isBuyed";
}

bool GunData::IsBuyed() const {
    return Prefs().HasKey(buyedKey());
}

std::string GunData::CurrentSkinName() const {
    return Prefs().GetString(gunName + "_skin", "null");
}

void GunData::SetCurrentSkinName(std::string_view skinName) {
    Prefs().SetString(gunName + "_skin", skinName);
}

int GunData::MagazineSize() const {
    return magazineSize + Prefs().GetInt(kExtraBulletKey, 0);
}

GunSkinData* GunData::GetSkinData(std::string_view skinName) const {
    for (const auto& skin : skins)
        if (skin && skin->skinName == skinName) return skin.get();
    return nullptr;
}

GunSkinData* GunData::GetCurrentSkin() const {
    if (GunSkinData* chosen = GetSkinData(CurrentSkinName())) return chosen;
    return defaultSkin.get();
}

// ---- GunSkinData

std::string GunSkinData::buyedKey() const {
    return gunName + "_" + skinName + "_isBuyed";
}

bool GunSkinData::IsBuyed() const {
    return Prefs().HasKey(buyedKey());
}

// ---- ArmSkinData

std::string ArmSkinData::buyedKey() const {
    return skinName + "_isBuyed";
}

bool ArmSkinData::IsBuyed() const {
    return Prefs().HasKey(buyedKey());
}

// ---- AttachmentData

std::string AttachmentData::buyedKey() const {
    return attachmentName + "_isBuyed";
}

bool AttachmentData::IsBuyed() const {
    return Prefs().GetInt(buyedKey(), 0) == 1;
}

bool AttachmentData::IsUsing() const {
    return Prefs().GetInt(attachmentName + "_isUsing", 0) == 1;
}

void AttachmentData::SetIsUsing(bool value) {
    Prefs().SetInt(attachmentName + "_isUsing", value ? 1 : 0);
}
