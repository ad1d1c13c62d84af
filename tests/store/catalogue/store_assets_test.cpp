/*
 * Runs store entries through their ways of being obtained and checks what each leaves in the saved
 * keys, the coin balance, the equipped item and the event log. A coin purchase finishes inside
 * Buy, so its results are read straight after the call. A purchase by views only starts there: the
 * outcome arrives with DeliverAds, and nothing is counted before it. The cases of a table share
 * one fixture, so each loop resets the state that an earlier case could have changed.
 */
#include <string>
#include <vector>

#include "store/catalogue/store_fixture.hpp"

namespace {

using StoreTest::Fixture;

struct StoreAssetsTest : Fixture {};

// Has no behaviour of its own; it gives a view an owner that can be destroyed before the view is
// delivered.
class StoreScreen : public Platform::Component {};

TEST_F(StoreAssetsTest, ACoinPurchaseTakesThePriceGrantsAndEquips) {
    struct Case {
        const char* what;
        int balance;
        int after;
    };
    // The second row is the boundary: 300 coins against a price of 300 still buys and leaves 0,
    // while 299 is refused in the next test.
    const Case cases[] = {{"coins to spare", 500, 200}, {"the balance exactly the price", 300, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.events.Clear();
        // The first case leaves the sniper owned and equipped. An owned entry refuses a second
        // purchase, so without this reset the second case would take no coins, and without the
        // pistol back in hand the equip check would pass on the old state.
        game.prefs.DeleteKey("sniper_isBuyed");
        weapons->SetCurrentWeapon("pistol");
        money->SetCurrentMoney(c.balance);
        StoreAssets sniper = Weapon("sniper", 300);
        std::vector<std::string> order;
        const Platform::Connection listening =
            sniper.OnBuyComplete.Add(this, nullptr, [&] { order.push_back("listeners"); });
        sniper.Buy(false, [&] { order.push_back("onBuyed"); });

        EXPECT_EQ(money->CurrentMoney(), c.after);
        EXPECT_EQ(game.prefs.GetInt("money"), c.after);
        EXPECT_TRUE(sniper.IsBuyed());
        EXPECT_EQ(weapons->currentGun->gunName, "sniper");
        EXPECT_EQ(game.prefs.GetString("currentGun"), "sniper");
        // Listeners on the entry run before the callback of this one purchase, and each runs once.
        EXPECT_EQ(order, (std::vector<std::string>{"listeners", "onBuyed"}));
        EXPECT_EQ(Designs(), std::vector<std::string>{"Store_BuyedWithMoney_Product:sniper"});
    }
}

TEST_F(StoreAssetsTest, ACoinPurchaseThatCannotCompleteTakesAndGrantsNothing) {
    struct Case {
        const char* what;
        StoreAssets entry;
        int balance;
    };
    // The three ghost entries cost 100 against a balance of 1000, so the price cannot be what
    // stops them; the only obstacle is that the weapon catalogue lacks the item. The skin names a
    // real weapon, which shows that the weapon alone is not enough.
    StoreAssets ghost = Weapon("ghost", 100);
    StoreAssets ghostSkin = Entry(StoreAssetTypes::WeaponSkin, "pistol_camo", 100);
    ghostSkin.gunName = "pistol";
    ghostSkin.gunSkinName = "camo";
    StoreAssets ghostArm = Entry(StoreAssetTypes::ArmSkin, "scales", 100);
    ghostArm.armSkinName = "scales";
    const Case cases[] = {
        {"not sold for coins", Weapon("sniper", 0), 1000}, {"negative price", Weapon("sniper", -50), 1000},
        {"unaffordable", Weapon("sniper", 300), 299},      {"already owned", Weapon("pistol", 100), 1000},
        {"weapon not in the catalogue", ghost, 1000},      {"skin not in the catalogue", ghostSkin, 1000},
        {"arm skin not in the catalogue", ghostArm, 1000},
    };
    // Taken by value because the table is const and the purchase works on the entry itself.
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        game.events.Clear();
        money->SetCurrentMoney(c.balance);
        // Compared with its earlier value rather than with false, because the pistol row is owned
        // from the start and must stay so.
        const bool ownedBefore = c.entry.IsBuyed();
        bool completed = false;
        c.entry.Buy(false, [&] { completed = true; });
        EXPECT_EQ(money->CurrentMoney(), c.balance);
        EXPECT_EQ(c.entry.IsBuyed(), ownedBefore);
        EXPECT_FALSE(completed);
        EXPECT_TRUE(Designs().empty());
        EXPECT_EQ(weapons->currentGun->gunName, "pistol");
    }
    // A refused purchase must not leave a key behind either, since a later release of the item
    // would then find it already owned.
    EXPECT_FALSE(game.prefs.HasKey("ghost_isBuyed"));
    EXPECT_FALSE(game.prefs.HasKey("pistol_camo_isBuyed"));
}

TEST_F(StoreAssetsTest, EachTypeGrantsAndEquipsItsItem) {
    StoreAssets skin = Entry(StoreAssetTypes::WeaponSkin, "pistol_gold");
    skin.gunName = "pistol";
    skin.gunSkinName = "gold";
    StoreAssets arm = Entry(StoreAssetTypes::ArmSkin, "winter");
    arm.armSkinName = "winter";
    StoreAssets lazer = Entry(StoreAssetTypes::Attachment, "lazer");
    lazer.attachmentName = "lazer";
    StoreAssets sniper = Weapon("sniper");

    // A weapon's own key does not make its skins owned.
    EXPECT_TRUE(weapons->GetGunData("pistol")->IsBuyed());
    EXPECT_FALSE(skin.IsBuyed());
    // Ownership compares with exactly 1 and does not accept just any non-zero value. The grant
    // below has to overwrite this 2 for the skin to become owned.
    game.prefs.SetInt("pistol_gold_isBuyed", 2);
    EXPECT_FALSE(skin.IsBuyed()) << "only the value 1 owns";

    // Grants directly, with no price or view in between. The sniper comes last, so the pistol must
    // keep its gold skin even though it is no longer the weapon in hand.
    for (StoreAssets* e : {&skin, &arm, &lazer, &sniper}) e->BuyComplete(true);
    EXPECT_TRUE(skin.IsBuyed());
    EXPECT_EQ(weapons->GetGunData("pistol")->CurrentSkinName(), "gold");
    EXPECT_TRUE(arm.IsBuyed());
    EXPECT_EQ(weapons->currentArmSkin->skinName, "winter");
    EXPECT_TRUE(lazer.IsBuyed());
    EXPECT_TRUE(weapons->attachments[0]->IsUsing());
    EXPECT_FALSE(weapons->attachments[1]->IsUsing());
    EXPECT_TRUE(sniper.IsBuyed());
    EXPECT_EQ(weapons->currentGun->gunName, "sniper");
}

TEST_F(StoreAssetsTest, ACoinPackGrantsItsCoinsWithABurstEveryTimeAndIsNeverOwned) {
    std::vector<int> bursts;
    // The hook belongs to the type rather than to one entry, so it is set before the first view
    // can complete.
    StoreAssets::coinBurst = [&](int count) { bursts.push_back(count); };
    StoreAssets pack = Entry(StoreAssetTypes::Coin, "coins_small");
    pack.targetValue = 250;
    pack.needRewardCount = 2;
    money->SetCurrentMoney(10);
    for (int view = 1; view <= 4; ++view) {
        pack.Buy(true);
        DeliverAds();
    }
    // The second view completes; the counter is never reset, so every later view completes again.
    EXPECT_EQ(pack.WatchedRewardedCount(), 4);
    // With two views needed, view 1 only counts and views 2, 3 and 4 each pay 250: 10 + 750 = 760.
    // The burst stays at 10 whatever the pack is worth.
    EXPECT_EQ(money->CurrentMoney(), 10 + 3 * 250);
    EXPECT_EQ(bursts, (std::vector<int>{10, 10, 10}));
    EXPECT_FALSE(pack.IsBuyed());
}

TEST_F(StoreAssetsTest, ViewsAreCountedAndTheNeededOneCompletesThePurchase) {
    StoreAssets sniper = Weapon("sniper");
    sniper.needRewardCount = 3;
    int watched = 0;
    int bought = 0;
    // One full view: queue a single outcome, ask for the purchase, then deliver. The outcome must
    // be queued before Buy asks for the ad.
    const auto view = [&](Platform::AdOutcome outcome) {
        game.ads.QueueOutcomes({outcome});
        sniper.Buy(
            true, [&] { ++bought; }, [&] { ++watched; });
        DeliverAds();
    };
    view(Platform::AdOutcome::Reward);
    view(Platform::AdOutcome::Refuse);  // changes nothing
    view(Platform::AdOutcome::Unavailable);
    view(Platform::AdOutcome::Reward);
    EXPECT_EQ(sniper.WatchedRewardedCount(), 2);
    EXPECT_EQ(watched, 2);
    EXPECT_FALSE(sniper.IsBuyed());
    EXPECT_EQ(bought, 0);
    view(Platform::AdOutcome::Reward);
    EXPECT_TRUE(sniper.IsBuyed());
    EXPECT_EQ(weapons->currentGun->gunName, "sniper");
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(game.prefs.GetInt("sniper_rewardedCount"), 3) << "kept after the purchase";
    // The count in each event already includes the view being reported, so the first reads 1/3.
    // The refused and unavailable views log nothing, and the purchase event follows the third
    // count.
    EXPECT_EQ(Designs(),
              (std::vector<std::string>{
                  "Store_Rewarded_Product:sniper_Count:1/3", "Store_Rewarded_Product:sniper_Count:2/3",
                  "Store_Rewarded_Product:sniper_Count:3/3", "Store_BuyedWithRewarded_Product:sniper"}));
    EXPECT_EQ(game.events.Events()[0].value, 0.0f);
}

TEST_F(StoreAssetsTest, ANeededCountBelowOneCompletesOnTheFirstView) {
    StoreAssets sniper = Weapon("sniper");
    // The first view brings the count to 1, which is already past 0, so completion has to mean
    // reaching or passing the needed number; a test for equality would never complete here.
    sniper.needRewardCount = 0;
    sniper.Buy(true);
    DeliverAds();
    EXPECT_TRUE(sniper.IsBuyed());
}

TEST_F(StoreAssetsTest, AViewClaimedAfterItsStoreClosedCountsNothing) {
    auto* screen = Platform::SceneObject::Create("StoreScreen");
    StoreAssets sniper = Weapon("sniper");
    sniper.Buy(true, nullptr, nullptr, screen->AddComponent<StoreScreen>());
    // Destroyed at once, so the owner is gone by the time the reward is delivered. The view then
    // neither counts nor grants.
    Platform::DestroyImmediate(screen);
    DeliverAds();
    EXPECT_EQ(sniper.WatchedRewardedCount(), 0);
    EXPECT_FALSE(sniper.IsBuyed());
}

TEST_F(StoreAssetsTest, BuyabilityAndTheRewardedOnlyRoute) {
    struct Case {
        const char* what;
        bool rewarded;
        int price;
        bool owned;
        int balance;
        bool onlyRewarded;
        bool canBuy;
    };
    // A price of 0 means not for sale for coins, so even 1000 coins do not make the first row
    // buyable. Owning the item ends the views-only route but does not affect the coin answer, as
    // the last row shows: CanBuyable compares only price and balance, 100 against 100.
    const Case cases[] = {
        {"views only", true, 0, false, 1000, true, false},
        {"views only, owned", true, 0, true, 1000, false, false},
        {"coins covered", true, 100, false, 100, false, true},
        {"coins short", false, 100, false, 99, false, false},
        {"owned, still covered", false, 100, true, 100, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreAssets e = Weapon("sniper", c.price);
        e.canBuyWithRewarded = c.rewarded;
        // Written in every case, as 0 too, so that ownership from the row before does not carry
        // over.
        game.prefs.SetInt("sniper_isBuyed", c.owned ? 1 : 0);
        money->SetCurrentMoney(c.balance);
        EXPECT_EQ(e.IsCanBuyOnlyRewarded(), c.onlyRewarded);
        EXPECT_EQ(e.CanBuyable(), c.canBuy);
    }
}

}  // namespace
