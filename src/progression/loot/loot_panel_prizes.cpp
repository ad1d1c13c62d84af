#include "progression/loot/loot_panel_prizes.hpp"

#include "framework/ui/coin_burst.hpp"
#include "platform/prefs/preferences.hpp"
#include "progression/coins/money_brain.hpp"
#include "progression/saved_keys.hpp"
#include "shooting/saved_keys.hpp"
#include "shooting/weapons/weapons_brain.hpp"

namespace {

Platform::PreferenceStore& Prefs() {
    return Platform::PreferenceStore::Current();
}

bool StoredOne(const std::string& key) {
    return Prefs().GetInt(key, 0) == 1;
}

constexpr int kPrizeCoinBurst = 10;

}  // namespace

bool LootPanelPrizes::IsRewarded() const {
    return Prefs().HasKey(ProgressionKeys::LootRewarded(prizeName)) || IsBuyed();
}

void LootPanelPrizes::SetIsRewarded(bool value) const {
    // The flag counts by its presence: false removes it rather than storing a 0 that reads as given.
    const std::string key = ProgressionKeys::LootRewarded(prizeName);
    if (value)
        Prefs().SetInt(key, 1);
    else
        Prefs().DeleteKey(key);
}

bool LootPanelPrizes::IsBuyed() const {
    switch (prizeType) {
        case StoreAssetTypes::Weapon:
            return Prefs().HasKey(ShootingKeys::GunBought(gunName));
        case StoreAssetTypes::WeaponSkin:
            return StoredOne(ShootingKeys::GunSkinBought(gunName, gunSkinName));
        case StoreAssetTypes::ArmSkin:
            return StoredOne(ShootingKeys::ArmSkinBought(armSkinName));
        case StoreAssetTypes::Attachment:
            return StoredOne(ShootingKeys::AttachmentBought(attachmentName));
        case StoreAssetTypes::Coin:
            return false;
    }
    return false;
}

void LootPanelPrizes::Reward() const {
    if (prizeType == StoreAssetTypes::Coin) {
        MoneyBrain::Instance()->IncraseMoney(targetValue, false, "prize");
        Vantor::Core::UI::PlayCoinBurst(kPrizeCoinBurst);
        return;
    }
    const Platform::Ref<WeaponsBrain> weapons = WeaponsBrain::Instance();
    switch (prizeType) {
        case StoreAssetTypes::Weapon:
            weapons->UnlockWeapon(gunName);
            weapons->SetCurrentWeapon(gunName);
            break;
        case StoreAssetTypes::WeaponSkin:
            weapons->UnlockSkin(gunName, gunSkinName);
            weapons->SetCurrentWeaponSkin(gunName, gunSkinName);
            break;
        case StoreAssetTypes::ArmSkin:
            weapons->UnlockArmSkin(armSkinName);
            weapons->SetCurrentArmSkin(armSkinName);
            break;
        case StoreAssetTypes::Attachment:
            weapons->UnlockAttachment(attachmentName);
            break;
        case StoreAssetTypes::Coin:
            break;
    }
}
