#include "progression/loot/loot_panel_prizes.hpp"

#include "framework/ui/coin_burst.hpp"
#include "platform/prefs/preferences.hpp"
#include "progression/coins/money_brain.hpp"
#include "progression/saved_keys.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "store/catalogue/store_item_kinds.hpp"

namespace {

Platform::PreferenceStore& Prefs() {
    return Platform::PreferenceStore::Current();
}

// An absent key or a value other than 1 counts as not owned.
bool StoredOne(const std::string& key) {
    return Prefs().GetInt(key, 0) == 1;
}

// Passed to the coin effect whatever the prize is worth: 500 coins still give 10 here.
constexpr int kPrizeCoinBurst = 10;

StoreItemNames NamesOf(const LootPanelPrizes& prize) {
    return {prize.gunName, prize.gunSkinName, prize.armSkinName, prize.attachmentName};
}

}  // namespace

bool LootPanelPrizes::IsRewarded() const {
    return Prefs().HasKey(ProgressionKeys::LootRewarded(prizeName)) || IsBuyed();
}

void LootPanelPrizes::SetIsRewarded(bool value) const {
    // The flag counts by its presence: false removes it rather than storing a 0 that reads as given.
    const std::string key = ProgressionKeys::LootRewarded(prizeName);
    // Clearing the flag does not make an owned item available again, as IsRewarded also asks
    // IsBuyed.
    if (value)
        Prefs().SetInt(key, 1);
    else
        Prefs().DeleteKey(key);
}

// A weapon counts as owned by its key's presence, as the weapon catalogue reads it; the other
// kinds by the value 1.
bool LootPanelPrizes::IsBuyed() const {
    if (prizeType == StoreAssetTypes::Coin) return false;
    const std::string key = StoreItemKindOf(prizeType).ownershipKey(NamesOf(*this));
    return prizeType == StoreAssetTypes::Weapon ? Prefs().HasKey(key) : StoredOne(key);
}

// The prize is put in use at once, except an attachment, which the player switches on in the store.
void LootPanelPrizes::Reward() const {
    if (prizeType == StoreAssetTypes::Coin) {
        MoneyBrain::Instance()->IncraseMoney(targetValue, false, "prize");
        Vantor::Core::UI::PlayCoinBurst(kPrizeCoinBurst);
        return;
    }
    const StoreItemKind& kind = StoreItemKindOf(prizeType);
    WeaponsBrain& weapons = *WeaponsBrain::Instance();
    kind.unlock(weapons, NamesOf(*this));
    if (prizeType != StoreAssetTypes::Attachment) kind.putInUse(weapons, NamesOf(*this));
}
