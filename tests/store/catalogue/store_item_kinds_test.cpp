// The item kinds' table as the content checks see it: each kind asks the pack for its own item,
// by its own field, and for nothing else.
#include <gtest/gtest.h>

#include <string>

#include "shooting/weapons/weapon_checks.hpp"
#include "store/catalogue/store_item_kinds.hpp"

namespace {

TEST(StoreItemKinds, EachKindAsksThePackForItsOwnItem) {
    PackItemNames pack;
    pack.guns = {"pistol"};
    pack.gunSkins = {"pistol_gold"};
    pack.armSkins = {"winter"};
    pack.attachments = {"lazer"};
    const StoreItemNames held{"pistol", "gold", "winter", "lazer"};
    struct Case {
        StoreAssetTypes type;
        StoreItemNames missing;  // `held` with only this kind's own name changed
        std::string_view field;
    };
    const Case cases[] = {
        {StoreAssetTypes::Weapon, {"sniper", "gold", "winter", "lazer"}, "gunName"},
        {StoreAssetTypes::WeaponSkin, {"pistol", "camo", "winter", "lazer"}, "gunSkinName"},
        {StoreAssetTypes::ArmSkin, {"pistol", "gold", "desert", "lazer"}, "armSkinName"},
        {StoreAssetTypes::Attachment, {"pistol", "gold", "winter", "scope"}, "attachmentName"},
    };
    for (const Case& c : cases) {
        const StoreItemKind& kind = StoreItemKindOf(c.type);
        EXPECT_EQ(kind.type, c.type);
        EXPECT_TRUE(kind.inPack(pack, held)) << kind.grantField;
        EXPECT_FALSE(kind.inPack(pack, c.missing)) << kind.grantField;
        EXPECT_EQ(kind.grantField, c.field);
        EXPECT_FALSE(kind.ownershipKey(held).empty());
        EXPECT_FALSE(kind.tab.empty());
    }
    // A skin belongs to its weapon: another weapon's skin of the same name is not held.
    EXPECT_FALSE(StoreItemKindOf(StoreAssetTypes::WeaponSkin).inPack(pack, {"sniper", "gold", "", ""}));
    // Coins are granted by the balance: always held, never owned, on no tab.
    const StoreItemKind& coins = StoreItemKindOf(StoreAssetTypes::Coin);
    EXPECT_TRUE(coins.inPack(PackItemNames{}, {}));
    EXPECT_TRUE(coins.ownershipKey(held).empty());
    EXPECT_TRUE(coins.tab.empty());
    EXPECT_FALSE(coins.boughtWithCoins);
    EXPECT_FALSE(coins.owned);
    EXPECT_EQ(StoreItemKinds().size(), 5u);
}

}  // namespace
