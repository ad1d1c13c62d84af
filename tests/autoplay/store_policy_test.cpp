// The bot's choices in the store: what a purchase takes and what an advertisement goes to, over
// small catalogues.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/store_policy.hpp"
#include "store/catalogue/store_assets.hpp"
#include "support/memory_services.hpp"

namespace {

using Autoplay::StoreOffer;
using Autoplay::StorePolicy;
using T = StoreAssetTypes;

// A row fills this by position: {"sniper", T::Weapon, 1600, 8, 6} costs 1600 coins and needs 8
// views, of which 6 are claimed. A row that stops after the price is sold for one view with none
// claimed, so only the rows about views spell out the rest.
struct Item {
    const char* name;
    StoreAssetTypes type;
    int price;
    int views = 1;        // needed
    int watched = 0;      // already claimed
    bool byViews = true;  // sold for views
};

// The offers of a catalogue, in its order.
struct Shop {
    // The offers hold pointers into this vector, so it must not grow once they are made, and a
    // copy of a Shop would still point into the original. The tests build each Shop in place and
    // keep it const.
    std::vector<StoreAssets> entries;
    std::vector<StoreOffer> offers;

    explicit Shop(const std::vector<Item>& items) {
        entries.reserve(items.size());
        for (const Item& item : items) {
            StoreAssets& e = entries.emplace_back();
            e.assetName = item.name;
            e.assetType = item.type;
            e.coinPrice = item.price;
            e.needRewardCount = item.views;
            e.canBuyWithRewarded = item.byViews;
            // Written even when it is 0, so that a name used again by a later row starts from that
            // row's count: coins_big has 0 views claimed in one case and 5 in the next.
            e.SetWatchedRewardedCount(item.watched);
        }
        // Runs after the last emplace_back, when no reallocation can move the entries the offers
        // point to.
        for (StoreAssets& e : entries) offers.push_back({&e, &e, nullptr, 0});
    }
    // A null offer, the policy's answer when it picks nothing, becomes "none", so a table row can
    // expect either outcome as a plain string.
    static std::string Name(const StoreOffer* offer) { return offer ? offer->entry->assetName : "none"; }
};

struct StorePolicyTest : ::testing::Test {
    TestSupport::MemoryEngine game;  // the saved view counts
};

struct PurchaseCase {
    const char* what;
    std::vector<Item> items;
    int balance;
    const char* bought;
};

TEST_F(StorePolicyTest, APurchaseTakesAnAffordableWeaponFirstThenTheCheapestItem) {
    // The prices sit on the edges of the rule. With 1000 coins the sniper at 1600 is out, and of
    // the skins at 700 and 600 the cheaper wins; 500 coins buy the suppressor at 500; 699 coins
    // miss the skin at 700 by one. A price of 0 means not for sale for coins, not free.
    const PurchaseCase cases[] = {
        {"a weapon before a cheaper skin",
         {{"tactical", T::ArmSkin, 100}, {"shotgun", T::Weapon, 900}, {"lazer", T::Attachment, 50}},
         1000,
         "shotgun"},
        {"the cheapest weapon of several",
         {{"sniper", T::Weapon, 1600}, {"shotgun", T::Weapon, 900}},
         5000,
         "shotgun"},
        {"a weapon out of reach gives way to what the coins cover",
         {{"sniper", T::Weapon, 1600}, {"winter", T::ArmSkin, 700}, {"pistol_gold", T::WeaponSkin, 600}},
         1000,
         "pistol_gold"},
        {"a price equal to the balance is affordable",
         {{"suppressor", T::Attachment, 500}},
         500,
         "suppressor"},
        {"among equal prices the earlier offer",
         {{"airrifle_forest", T::WeaponSkin, 250}, {"pistol_desert", T::WeaponSkin, 250}},
         300,
         "airrifle_forest"},
        {"items sold only for views and coin packs are not bought with coins",
         {{"classic", T::ArmSkin, 0}, {"coins_small", T::Coin, 0}, {"pistol", T::Weapon, 0}},
         1000,
         "none"},
        {"nothing affordable", {{"minigun", T::Weapon, 3000}, {"winter", T::ArmSkin, 700}}, 699, "none"},
    };
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Shop shop(c.items);
        EXPECT_EQ(Shop::Name(StorePolicy::Cheapest(shop.offers, c.balance)), c.bought);
    }
}

struct RuleCase {
    const char* what;
    const char* rule;
    std::vector<Item> items;
    int balance;
    const char* bought;
};

TEST_F(StorePolicyTest, AShoppingRuleDecidesWhatComesFirstAndWhatIsLeftInTheBalance) {
    // The same three items serve two rules at 1000 coins, so the different answers, winter and
    // shotgun, come from the rule alone.
    const std::vector<Item> shop{
        {"shotgun", T::Weapon, 900}, {"lazer", T::Attachment, 50}, {"winter", T::ArmSkin, 300}};
    // The saver buys only when the balance is at least twice the price: 2 x 900 = 1800, so 1799
    // buys nothing and 1800 buys the shotgun. Under cosmetics first, 299 coins are one short of
    // the arm skin at 300, and the choice falls to the attachment at 50.
    const RuleCase cases[] = {
        {"cosmetics first: an arm skin before a weapon and a cheaper attachment", "cosmetics first", shop,
         1000, "winter"},
        {"cosmetics first: a weapon skin as much as an arm skin, the cheaper",
         "cosmetics first",
         {{"winter", T::ArmSkin, 300}, {"pistol_gold", T::WeaponSkin, 250}},
         1000,
         "pistol_gold"},
        {"cosmetics first, none affordable: the cheapest, weapons no longer first", "cosmetics first", shop,
         299, "lazer"},
        {"a saver keeps twice the price", "saver", {{"shotgun", T::Weapon, 900}}, 1799, "none"},
        {"a saver buys once the balance covers it twice",
         "saver",
         {{"shotgun", T::Weapon, 900}},
         1800,
         "shotgun"},
        {"cheapest: weapons first", "cheapest", shop, 1000, "shotgun"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Shop offers(c.items);
        EXPECT_EQ(Shop::Name(StorePolicy::Choose(offers.offers, c.balance, c.rule)), c.bought);
    }
}

struct ViewCase {
    const char* what;
    std::vector<Item> items;
    const char* watched;
};

TEST_F(StorePolicyTest, AnAdvertisementGoesToTheFewestViewsLeftAndToACoinPackOnlyWhenNothingElseIs) {
    // Views left are the needed count less the claimed one: the sniper has 8 - 6 = 2 against 3 for
    // the arm skin. The minigun's 12 still beat a coin pack's 1, since packs rank behind
    // everything else sold for views. A pack claimed 5 times out of 3 stays a candidate and counts
    // as having fewer left than one that needs 1.
    const ViewCase cases[] = {
        {"fewest views still needed",
         {{"sniper", T::Weapon, 1600, 8, 6}, {"tactical", T::ArmSkin, 350, 3, 0}},
         "sniper"},
        {"an item before a coin pack that needs fewer",
         {{"coins_small", T::Coin, 0, 1, 0}, {"minigun", T::Weapon, 3000, 12, 0}},
         "minigun"},
        {"a coin pack once nothing else is sold for views",
         {{"winter", T::ArmSkin, 700, 5, 0, false},
          {"coins_big", T::Coin, 0, 3, 0},
          {"coins_small", T::Coin, 0, 1, 0}},
         "coins_small"},
        {"a coin pack past its count still pays: the one with fewest left",
         {{"coins_big", T::Coin, 0, 3, 5}, {"coins_small", T::Coin, 0, 1, 0}},
         "coins_big"},
        {"nothing sold for views", {{"winter", T::ArmSkin, 700, 5, 0, false}}, "none"},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Shop shop(c.items);
        EXPECT_EQ(Shop::Name(StorePolicy::FewestViews(shop.offers)), c.watched);
    }
}

}  // namespace
