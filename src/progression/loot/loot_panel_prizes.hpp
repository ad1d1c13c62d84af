#pragma once
// One prize of the loot chest: a weapon, a weapon skin, an arm skin, an attachment or coins.
#include <string>

#include "store/catalogue/store_asset_types.hpp"

struct LootPanelPrizes {
    std::string prizeName;  // shown on reveal; the stem of its saved flag
    std::string prizeSprite;
    StoreAssetTypes prizeType = StoreAssetTypes::Coin;
    int targetValue = 0;  // coins of a Coin prize
    std::string gunName;  // the weapon of a Weapon prize, and the weapon a WeaponSkin belongs to
    std::string gunSkinName;
    std::string armSkinName;
    std::string attachmentName;

    // Given by an earlier chest, or owned another way (a prize bought in the store is skipped).
    bool IsRewarded() const;
    void SetIsRewarded(bool value) const;
    bool IsBuyed() const;
    // Grants the prize through the weapon catalogue, or adds its coins at once.
    void Reward() const;

    template <class V>
    void Reflect(V& v) {
        v("prizeName", prizeName);
        v("prizeSprite", prizeSprite);
        v("prizeType", prizeType);
        v("targetValue", targetValue);
        v("gunName", gunName);
        v("gunSkinName", gunSkinName);
        v("armSkinName", armSkinName);
        v("attachmentName", attachmentName);
    }
};
