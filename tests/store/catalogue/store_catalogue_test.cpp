#include <string>
#include <vector>

#include "store/catalogue/store_catalogue.hpp"
#include "store/catalogue/store_fixture.hpp"

namespace {

using StoreTest::Fixture;

struct CatalogueCheck : Fixture {};

TEST_F(CatalogueCheck, NamesEveryEntryTheGameCouldNotSellOrGrant) {
    StoreCatalogue catalogue;
    StoreAssets skinCard = Entry(StoreAssetTypes::WeaponSkin, "skins_gold", 100);
    skinCard.gunName = "pistol";
    skinCard.gunSkinName = "gold";
    skinCard.weaponSkinAssets = {"pistol_gold", "sniper_gold"};
    StoreAssets pistolGold = skinCard;
    pistolGold.assetName = "pistol_gold";
    pistolGold.weaponSkinAssets.clear();
    StoreAssets free = Weapon("sniper");
    free.canBuyWithRewarded = false;
    StoreAssets noViews = Weapon("pistol");
    noViews.assetName = "pistol_again";
    noViews.needRewardCount = 0;
    StoreAssets emptyPack = Entry(StoreAssetTypes::Coin, "coins");
    StoreAssets twice = Weapon("pistol", 10);
    twice.assetName = "coins";
    StoreAssets negative = Weapon("pistol", -5);
    negative.assetName = "pistol_negative";
    negative.minLevel = -1;
    catalogue.storeAssets = {Weapon("pistol", 10),
                             skinCard,
                             Weapon("rocket", 10),
                             free,
                             noViews,
                             emptyPack,
                             twice,
                             negative,
                             Entry(StoreAssetTypes::Weapon, "")};
    catalogue.weaponSkinAssets = {pistolGold};

    EXPECT_EQ(StoreCatalogueProblems(catalogue, *weapons),
              (std::vector<std::string>{
                  "storeAssets[1] 'skins_gold': names the skin entry 'sniper_gold', which the skin list does "
                  "not have",
                  "storeAssets[2] 'rocket': grants an item the weapon catalogue does not have",
                  "storeAssets[3] 'sniper': can be obtained neither with coins nor with views",
                  "storeAssets[4] 'pistol_again': needRewardCount is below 1",
                  "storeAssets[5] 'coins': grants no coins",
                  "storeAssets[6] 'coins': its assetName is used twice",
                  "storeAssets[7] 'pistol_negative': coinPrice is negative",
                  "storeAssets[7] 'pistol_negative': minLevel is negative",
                  "storeAssets[8] '': has no assetName",
                  "storeAssets[8] '': grants an item the weapon catalogue does not have",
              }));
}

}  // namespace
