/*
 * Checks the rules for store content at two levels. The first test builds a catalogue in memory
 * and compares the complete list of problems, order included. The second writes small JSON packs
 * to disk, runs the whole validation over them and looks for the expected lines in its report, so
 * it also covers how a problem is traced to a file and a field. Both depend on list positions,
 * because the messages name entries by index.
 */
#include <sstream>
#include <string>
#include <vector>

#include "game_types.hpp"
#include "platform/content/content_checks.hpp"
#include "platform/content/validate.hpp"
#include "store/catalogue/store_catalogue.hpp"
#include "store/catalogue/store_checks.hpp"
#include "store/catalogue/store_fixture.hpp"
#include "support/temp_pack.hpp"

namespace {

using StoreTest::Fixture;

struct CatalogueCheck : Fixture {};

TEST_F(CatalogueCheck, NamesEveryEntryTheGameCouldNotSellOrGrant) {
    StoreCatalogue catalogue;
    StoreAssets skinCard = Entry(StoreAssetTypes::WeaponSkin, "skins_gold", 100);
    skinCard.gunName = "pistol";
    skinCard.gunSkinName = "gold";
    // The first name resolves to the entry placed in the skin list below and the second does not,
    // so the problem is reported at index 1 of this list.
    skinCard.weaponSkinAssets = {"pistol_gold", "sniper_gold"};
    StoreAssets pistolGold = skinCard;
    pistolGold.assetName = "pistol_gold";
    // The copy would otherwise carry the card's own list, including the name that does not
    // resolve.
    pistolGold.weaponSkinAssets.clear();
    StoreAssets free = Weapon("sniper");
    // With no coin price given and views switched off, no way of obtaining the entry is left.
    free.canBuyWithRewarded = false;
    StoreAssets noViews = Weapon("pistol");
    // Renamed because the first entry already uses 'pistol'. The weapon it grants stays the
    // pistol, so the needed count is the only thing wrong with it.
    noViews.assetName = "pistol_again";
    noViews.needRewardCount = 0;
    // Its targetValue is left unset, so buying the pack would add no coins.
    StoreAssets emptyPack = Entry(StoreAssetTypes::Coin, "coins");
    StoreAssets twice = Weapon("pistol", 10);
    // Clashes with the coin pack just before it. The later of the two entries is the one reported,
    // so the problem appears at index 6 and not at 5.
    twice.assetName = "coins";
    StoreAssets negative = Weapon("pistol", -5);
    negative.assetName = "pistol_negative";
    // Together with the price of -5 this gives one entry two problems, which shows that checking
    // does not stop at the first.
    negative.minLevel = -1;
    // The order is part of the test: every expected message carries an index into this list. Entry
    // 0 is the valid one and must not be mentioned.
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

    // Problems with fields come first, in entry order, and the missing grants follow in a second
    // run over the entries. That is why index 2 appears after index 8, and why the entry with the
    // empty name is listed in both parts.
    EXPECT_EQ(StoreCatalogueProblems(catalogue, *weapons),
              (std::vector<std::string>{
                  "storeAssets/1/weaponSkinAssets/1: the skin list has no entry 'sniper_gold'",
                  "storeAssets/3/coinPrice: an entry sold neither for coins nor for views cannot be obtained",
                  "storeAssets/4/needRewardCount: must be at least 1",
                  "storeAssets/5/targetValue: a coin entry must grant coins",
                  "storeAssets/6/assetName: 'coins' is used by an earlier entry",
                  "storeAssets/7/coinPrice: must not be negative",
                  "storeAssets/7/minLevel: must not be negative",
                  "storeAssets/8/assetName: must not be empty; it names the entry's saved keys",
                  "storeAssets/2: grants an item the weapon catalogue does not have",
                  "storeAssets/8: grants an item the weapon catalogue does not have",
              }));
}

TEST(StoreCatalogueValidate, NamesTheFileAndFieldOfABrokenEntry) {
    // Has to come before validation, because the pack's files name game types in their $type
    // members.
    ratshot::RegisterGameTypes();
    // Held for the whole test, so the pack-wide checks are limited to the store's own and these
    // tiny packs need not satisfy the others.
    const Platform::ContentChecks::ScopedPackChecks onlyTheStore({&CheckStoreGrants});
    // The only attachment in each pack, which makes 'lazer' a valid grant and 'rocket' a missing
    // one.
    const std::string lazer = R"({"$type": "AttachmentData", "attachmentName": "lazer"})";
    struct Case {
        const char* what;
        std::string catalogue;
        std::string remote;
        // Pieces of the report that must be present. After the first line of a case the file name
        // is left out, since a piece may start anywhere within a report line.
        std::vector<std::string> expected;
    };
    // In the second case 'rocket' fails twice, for its missing item and for its missing default.
    // In the third, six defaults give seven lines, because the one at index 3 has both a negative
    // price and a negative level. The unreadable default at index 0 still claims the name 'lazer',
    // so the one at index 1 counts as a repeat.
    const Case cases[] = {
        {"an entry the game could not sell",
         R"({"$type": "StoreCatalogue", "storeAssets": [
              {"assetName": "coins", "assetType": "Coin", "needRewardCount": 0}]})",
         R"({"$type": "RemoteConfigSettings"})",
         {"Store/Catalogue.json: /storeAssets/0/needRewardCount: "
          "StoreCatalogue.storeAssets[0].needRewardCount: "
          "must be at least 1",
          "Store/Catalogue.json: /storeAssets/0/targetValue: StoreCatalogue.storeAssets[0].targetValue: "
          "a coin entry must grant coins"}},
        {"grants and defaults the pack lacks",
         R"({"$type": "StoreCatalogue", "remoteConfigs": {"$asset": "Store/Remote"}, "storeAssets": [
              {"assetName": "lazer", "assetType": "Attachment", "attachmentName": "lazer", "coinPrice": 10},
              {"assetName": "rocket", "assetType": "Attachment", "attachmentName": "rocket", "coinPrice": 10}]})",
         R"({"$type": "RemoteConfigSettings", "defaultValues": [
              {"name": "lazer", "value": "{\"assetName\":\"lazer\",\"coinPrice\":10}"}]})",
         {"Store/Catalogue.json: /storeAssets/1: StoreAssets 'rocket' grants an item the pack does not have",
          "Store/Catalogue.json: /storeAssets/1: StoreAssets 'rocket' has no remote-configuration default"}},
        // The store takes an entry's first value by its name: every other reading is refused.
        {"defaults that would reprice an entry",
         R"({"$type": "StoreCatalogue", "remoteConfigs": {"$asset": "Store/Remote"}, "storeAssets": [
              {"assetName": "lazer", "assetType": "Attachment", "attachmentName": "lazer", "coinPrice": 10}]})",
         R"({"$type": "RemoteConfigSettings", "defaultValues": [
              {"name": "lazer", "value": "{\"coinPrice\":\"free\"}"},
              {"name": "lazer", "value": "{\"assetName\":\"lazer\",\"coinPrice\":5}"},
              {"name": "lazer", "value": "{\"assetName\":\"rocket\",\"coinPrice\":10}"},
              {"name": "lazer", "value": "{\"assetName\":\"lazer\",\"coinPrice\":-1,\"minLevel\":-2}"},
              {"name": "lazer", "value": "{\"assetName\":\"lazer\",\"canBuyWithRewarded\":true,\"needRewardCount\":0,\"coinPrice\":1}"},
              {"name": "lazer", "value": "{\"assetName\":\"lazer\",\"canBuyWithRewarded\":false,\"coinPrice\":0}"}]})",
         {"Store/Remote.json: /defaultValues/0/value: RemoteConfigSettings.defaultValues[0].value: does not "
          "read: "
          "member 'coinPrice': expected an integer, got string",
          "/defaultValues/1/name: RemoteConfigSettings.defaultValues[1].name: 'lazer' is also the name of "
          "defaultValues/0",
          "/defaultValues/2/value: RemoteConfigSettings.defaultValues[2].value: names the entry 'rocket', "
          "not its "
          "own 'lazer'",
          "/defaultValues/3/value: RemoteConfigSettings.defaultValues[3].value: coinPrice: must not be "
          "negative",
          "/defaultValues/3/value: RemoteConfigSettings.defaultValues[3].value: minLevel: must not be "
          "negative",
          "/defaultValues/4/value: RemoteConfigSettings.defaultValues[4].value: needRewardCount: must be at "
          "least 1",
          "/defaultValues/5/value: RemoteConfigSettings.defaultValues[5].value: coinPrice: an entry sold "
          "neither "
          "for coins nor for views cannot be obtained"}},
        {"a default of no entry",
         R"({"$type": "StoreCatalogue", "remoteConfigs": {"$asset": "Store/Remote"}, "storeAssets": [
              {"assetName": "lazer", "assetType": "Attachment", "attachmentName": "lazer", "coinPrice": 10}]})",
         R"({"$type": "RemoteConfigSettings", "defaultValues": [
              {"name": "lazer", "value": "{\"assetName\":\"lazer\",\"coinPrice\":10}"},
              {"name": "lazr", "value": "{\"assetName\":\"lazr\",\"coinPrice\":10}"}]})",
         {"Store/Remote.json: /defaultValues/1/name: RemoteConfigSettings.defaultValues[1].name: 'lazr' "
          "names no "
          "entry of Store/Catalogue"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The remote settings are written in every case, but the first catalogue does not refer to
        // them, so only its own fields are at issue there.
        TestSupport::TempPack pack({{"Attachments/lazer.json", lazer},
                                    {"Store/Remote.json", c.remote},
                                    {"Store/Catalogue.json", c.catalogue}});
        std::ostringstream out;
        // A non-zero result means the pack was refused; the reasons are read from the stream.
        EXPECT_NE(Platform::RunValidate(pack.dir().string(), out), 0);
        const std::string report = out.str();
        // Searches for each piece separately, so neither the order of the lines nor additional
        // ones matter. The whole report is printed on a miss.
        for (const std::string& line : c.expected)
            EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    }
}

}  // namespace
