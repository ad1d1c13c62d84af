// The store screen: opening and closing, what a selected card offers, buying with coins and with
// counted views, selecting and toggling.
#include <gtest/gtest.h>

#include "platform/prefs/preferences.hpp"
#include "platform/services/rewarded_ads.hpp"
#include "shooting/saved_keys.hpp"
#include "store/screen/store_screen_fixture.hpp"

namespace StoreTest {
namespace {

using Vantor::Core::PrefsBrain;

// Every test starts from the default entries at level 5, above the level 3 the sniper needs, so
// level locks stay out of the way unless a test lowers the level itself.
struct StoreScreen : ScreenFixture {
    // Member initialisers run before the constructor body and the test body, so the map is there
    // before any test opens the store and can be checked for its isStore flag.
    MapBrain* map = Platform::SceneObject::Create("MapBrain")->AddComponent<MapBrain>();
    StoreScreen() { PrefsBrain::SetLevelNumber(5); }
    void Open(bool fromLevel = false) { store->OpenStore(fromLevel); }
};

// Both calls are made twice: the repeat of each has to leave the screen, the remembered panel and
// the event log as they were.
TEST_F(StoreScreen, OpeningAndClosingShowTheStoreAndRestoreTheScreenOnce) {
    Open();
    EXPECT_TRUE(store->IsOpen());
    EXPECT_TRUE(map->isStore);
    EXPECT_TRUE(Shown(store->parent.get()));
    EXPECT_FALSE(Shown(store->vantorCanvas.get()));
    EXPECT_FALSE(Shown(store->storeBadge.get()));
    EXPECT_TRUE(Shown(store->storePanels[0].panelScrollParent.get()));
    // With no panel chosen yet, opening falls back to the first one; its tab image carries the
    // "active" sprite.
    EXPECT_EQ(store->storePanels[0].panelNameImage->sprite(), "active");

    // A second open must not forget the panel nor send the event twice.
    store->ChangePanel("coins");
    // This passes true where the first open passed false, so IsGamePlay() still being false below
    // shows that a repeated open does not take over its argument.
    Open(true);
    EXPECT_EQ(store->lastPanel->panelName, "coins");
    EXPECT_FALSE(store->IsGamePlay());

    // The open panel is now "coins" at index 3, so closing has to reset that one and not just the
    // default panel at index 0.
    store->CloseStore();
    EXPECT_FALSE(store->IsOpen());
    EXPECT_FALSE(map->isStore);
    EXPECT_FALSE(Shown(store->parent.get()));
    EXPECT_TRUE(Shown(store->vantorCanvas.get()));
    EXPECT_FALSE(Shown(store->storePanels[3].panelScrollParent.get()));
    EXPECT_EQ(store->storePanels[3].panelNameImage->sprite(), "passive");
    store->CloseStore();

    // Comparing the whole list checks both order and count: two opens and two closes leave exactly
    // one event of each kind.
    const std::vector<std::string> expected{"Button_OpenStore", "Button_CloseStore"};
    EXPECT_EQ(Designs(), expected);
}

// The unknown name is tried first, while the default "weapons" panel is open, so a lookup that
// fails must leave lastPanel pointing at it.
TEST_F(StoreScreen, PanelsSwitchByNameAndAnUnknownNameChangesNothing) {
    Open();
    store->ChangePanel("nothing");
    EXPECT_EQ(store->lastPanel->panelName, "weapons");
    store->ChangePanel("attachments");
    EXPECT_EQ(store->lastPanel->panelName, "attachments");
    EXPECT_FALSE(Shown(store->storePanels[0].panelScrollParent.get()));
    EXPECT_TRUE(Shown(store->storePanels[2].panelScrollParent.get()));
    // The open tab's image stops taking pointer hits and the tab left behind takes them again, so
    // the open tab cannot be pressed a second time.
    EXPECT_FALSE(store->storePanels[2].panelSwitchImage->raycastTarget());
    EXPECT_TRUE(store->storePanels[0].panelSwitchImage->raycastTarget());
}

TEST_F(StoreScreen, CardsShowTheirLevelLockOnOpening) {
    // The level is set before opening because the lock is drawn then: 2 is below the sniper's 3,
    // which gives a full black fill and the requirement in place of the name.
    PrefsBrain::SetLevelNumber(2);
    Open();
    EXPECT_EQ(At("sniper").blackFillImage->fillAmount(), 1.0f);
    EXPECT_EQ(At("sniper").assetNameText->text(), "Required Level 3");
    PrefsBrain::SetLevelNumber(3);
    // Opening an already open store is ignored, so the store must be closed first for the new
    // level to reach the cards.
    store->CloseStore();
    Open();
    EXPECT_EQ(At("sniper").blackFillImage->fillAmount(), 0.0f);
    EXPECT_EQ(At("sniper").assetNameText->text(), "Sniper");
}

// The sniper and the pistol's gold skin unlock at level 3: a level below offers no button, the
// level itself offers them.
TEST_F(StoreScreen, ACardOffersItsButtonsFromItsLevelOn) {
    // 1000 coins cover both the sniper at 500 and the skin at 150, so the level alone decides what
    // is offered.
    money->SetCurrentMoney(1000);
    // The level goes on the pistol_gold skin entry, not on the skins_gold card: the skin buttons
    // follow the entry being previewed.
    store->WeaponSkinAssets[0].minLevel = 3;
    for (const int level : {2, 3}) {
        SCOPED_TRACE(level);
        const bool unlocked = level >= 3;
        PrefsBrain::SetLevelNumber(level);
        Open();
        store->ChangeAsset("sniper");
        EXPECT_EQ(Shown(store->buyButtonsParent.get()), unlocked);
        EXPECT_FALSE(Shown(store->soloBuyButton.get()));
        EXPECT_FALSE(Shown(store->choiceButton.get()));
        // The preview does not depend on the lock; a card below its level can still be looked at.
        EXPECT_TRUE(Shown(At("sniper").assetRenderer.get()));
        store->ChangeAsset("skins_gold");
        EXPECT_EQ(Shown(store->skinsBuyButtonsParent.get()), unlocked);
        // Closing ends the round, so the next Open() draws the cards for the next level.
        store->CloseStore();
    }
}

TEST_F(StoreScreen, AnUnownedCardShowsItsPricesAndTheCoinButtonFollowsTheBalance) {
    // One coin short of the sniper's 500: the coin button is still shown with its price but cannot
    // be pressed.
    money->SetCurrentMoney(499);
    Open();
    store->ChangeAsset("sniper");
    EXPECT_TRUE(Shown(store->buyButtonsParent.get()));
    EXPECT_FALSE(Shown(store->soloBuyButton.get()));
    EXPECT_TRUE(Shown(store->downPanelArrows.get()));
    EXPECT_FALSE(Shown(store->scenePanelArrows.get()));
    EXPECT_EQ(store->buyWithCoinButtonText->text(), "<sprite name=\"BTC\"> 500");
    EXPECT_EQ(store->buyWithRewardedButtonText->text(), "FREE <sprite name=\"Ads\"> 0/3");
    EXPECT_FALSE(store->buyWithCoinButton->interactable());
    // Paying with views does not depend on the balance, so this button works while the coin button
    // beside it is disabled.
    EXPECT_TRUE(store->buyWithRewardedButton->interactable());
    EXPECT_EQ(ColorOf(store->buyWithCoinButton.get()), StoreUIBrain::kBuyColor);

    // The solo button of a coins-only entry.
    store->ChangeAsset("winter");
    // With only one way to pay, the pair of buttons gives way to the solo button, which is enabled
    // because 499 covers the price of 200.
    EXPECT_FALSE(Shown(store->buyButtonsParent.get()));
    EXPECT_TRUE(Shown(store->soloBuyButton.get()));
    EXPECT_EQ(store->soloBuyButtonText->text(), "<sprite name=\"BTC\"> 200");
    EXPECT_TRUE(store->soloBuyButton->interactable());
    EXPECT_FALSE(Shown(At("sniper").assetRenderer.get()));
    EXPECT_TRUE(Shown(At("winter").assetRenderer.get()));
}

// With the balance exactly the price: the last coin buys too.
TEST_F(StoreScreen, BuyingWithCoinsGrantsEquipsAndRefreshesTheCard) {
    // 500 against a price of 500 pins the comparison as "at least", not "more than"; the balance
    // then ends at exactly 0.
    money->SetCurrentMoney(500);
    Open();
    store->ChangeAsset("sniper");
    EXPECT_TRUE(store->buyWithCoinButton->interactable());
    store->BuyButtonClicked(false);
    EXPECT_EQ(money->CurrentMoney(), 0);
    EXPECT_TRUE(At("sniper").IsBuyed());
    EXPECT_EQ(weapons->currentGun->gunName, "sniper");
    EXPECT_EQ(store->lastAsset, nullptr);  // the swipe menu's next selection redraws the card
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Debug, "Buy Button : sniper"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Debug, "Buy Complete"));

    // No swipe menu runs in this test, so the card is selected again by hand to have it drawn as
    // owned.
    store->ChangeAsset("sniper");
    EXPECT_FALSE(Shown(store->buyButtonsParent.get()));
    EXPECT_TRUE(Shown(store->choiceButton.get()));
    EXPECT_EQ(store->choiceButtonText->text(), "SELECTED");
    // A gun in use cannot be deselected, only replaced by choosing another, so its button is
    // disabled.
    EXPECT_FALSE(store->choiceButton->interactable());
    EXPECT_TRUE(Shown(Marker(At("sniper"))));
    EXPECT_EQ(ColorOf(store->choiceButton.get()), StoreUIBrain::kInUseColor);

    // The pistol is owned from the start but no longer in the hand, which gives the other state of
    // the choice button.
    store->ChangeAsset("pistol");
    EXPECT_EQ(store->choiceButtonText->text(), "SELECT");
    EXPECT_TRUE(store->choiceButton->interactable());
    EXPECT_EQ(ColorOf(store->choiceButton.get()), StoreUIBrain::kNotInUseColor);
    EXPECT_FALSE(Shown(Marker(At("sniper"))));
    store->ChoiceButtonClicked();
    EXPECT_EQ(weapons->currentGun->gunName, "pistol");
}

// Round 2, for example: after the click the label reads FREE with 1/3, after delivery it reads
// "Buy With AD" with 2/3. Round 3 completes the purchase instead.
TEST_F(StoreScreen, CountedViewsRelabelTheButtonAndTheLastOneBuys) {
    game.ads.SetPolicy(Platform::AdOutcome::Reward);
    Open();
    for (int view = 1; view <= 3; ++view) {
        SCOPED_TRACE(view);
        store->ChangeAsset("sniper");
        store->BuyButtonClicked(true);
        EXPECT_EQ(store->buyWithRewardedButtonText->text(),
                  "FREE <sprite name=\"Ads\"> " + std::to_string(view - 1) + "/3");
        // The click only asks for the ad; its outcome arrives here, which is why the label above
        // still shows the count before this view.
        DeliverAds();
        EXPECT_EQ(At("sniper").WatchedRewardedCount(), view);
        if (view < 3) {
            EXPECT_EQ(store->buyWithRewardedButtonText->text(),
                      "Buy With AD <sprite name='BTC'>" + std::to_string(view) + "/3");
        }
        EXPECT_EQ(At("sniper").IsBuyed(), view == 3);
    }
    EXPECT_EQ(weapons->currentGun->gunName, "sniper");
    EXPECT_EQ(money->CurrentMoney(), 0);
}

TEST_F(StoreScreen, ARefusedViewChangesNothingOnScreen) {
    game.ads.SetPolicy(Platform::AdOutcome::Refuse);
    Open();
    store->ChangeAsset("sniper");
    store->BuyButtonClicked(true);
    // The refusal has to be delivered before the checks, or they would pass merely because nothing
    // had come back yet.
    DeliverAds();
    // The selection is kept, unlike after a purchase, which sets lastAsset to null.
    EXPECT_EQ(store->lastAsset, &At("sniper"));
    EXPECT_EQ(store->buyWithRewardedButtonText->text(), "FREE <sprite name=\"Ads\"> 0/3");
    EXPECT_FALSE(log.Contains("Video Complete"));
}

// A coin pack is sold only for views: its coin button takes no coin and buys only through a view.
TEST_F(StoreScreen, TheCoinButtonOfACoinPackTakesNothingAndGrantsOnlyWithAView) {
    struct Case {
        Platform::AdOutcome view;
        int after;
    };
    // Both rounds start from 100 coins: a refused view leaves 100, a rewarded one adds the pack's
    // 300 and gives 400.
    for (const Case& c : {Case{Platform::AdOutcome::Refuse, 100}, Case{Platform::AdOutcome::Reward, 400}}) {
        SCOPED_TRACE(c.after);
        game.ads.SetPolicy(c.view);
        money->SetCurrentMoney(100);
        Open();
        store->ChangeAsset("coins_small");
        EXPECT_EQ(store->buyWithCoinButtonText->text(), "<sprite name=\"BTC\"> 0");
        // The argument false means the coin button, yet the result still depends on the ad
        // delivered on the next line.
        store->BuyButtonClicked(false);
        DeliverAds();
        EXPECT_EQ(money->CurrentMoney(), c.after);
        // This only bites in the refused round; in the rewarded one the second half is false
        // whatever the log holds. The refused case must stay first, since a purchase logged
        // earlier would make it fail.
        EXPECT_FALSE(log.Contains("Buy Complete") && c.view == Platform::AdOutcome::Refuse);
        store->CloseStore();
    }
}

// Opening alone selects no card, so both handlers run with lastAsset null. The coins are there so
// that an unchanged balance cannot be put down to a lack of money.
TEST_F(StoreScreen, ClicksWithNothingSelectedDoNothing) {
    money->SetCurrentMoney(1000);
    Open();
    store->BuyButtonClicked(false);
    store->ChoiceButtonClicked();
    EXPECT_EQ(money->CurrentMoney(), 1000);
    EXPECT_FALSE(log.Contains("Buy Button"));
}

TEST_F(StoreScreen, AttachmentsToggleExceptTheExtraMagazine) {
    // Ownership is written straight to the saved keys before opening, so no purchase is needed and
    // the laser starts owned but switched off.
    Platform::PreferenceStore::Current().SetInt(ShootingKeys::AttachmentBought("lazer"), 1);
    Platform::PreferenceStore::Current().SetInt(ShootingKeys::AttachmentBought("extrabullet"), 1);
    Open();
    store->ChangeAsset("lazer");
    // The label names what a press will do, not the present state: "Set On" while the attachment
    // is off.
    EXPECT_EQ(store->choiceButtonText->text(), "Set On");
    store->ChoiceButtonClicked();
    EXPECT_TRUE(weapons->attachments[0]->IsUsing());
    store->ChangeAsset("lazer");
    EXPECT_EQ(store->choiceButtonText->text(), "Set Off");
    // Unlike a gun in use, an attachment in use keeps its button enabled, because pressing it
    // again switches it off.
    EXPECT_TRUE(store->choiceButton->interactable());
    EXPECT_TRUE(Shown(Marker(At("lazer"))));

    store->ChangeAsset("extrabullet");
    EXPECT_FALSE(Shown(store->choiceButton.get()));
    EXPECT_FALSE(Shown(Marker(At("extrabullet"))));
    const bool before = weapons->attachments[1]->IsUsing();
    // The handler is called directly although its button is hidden, so the handler itself has to
    // refuse. The state is compared with the one read just before, whichever that was.
    store->ChoiceButtonClicked();
    EXPECT_EQ(weapons->attachments[1]->IsUsing(), before);
}

// A choice forgets the selection so that the card is drawn again; the card left next still loses
// its in-use mark, which only the selected card shows.
TEST_F(StoreScreen, TheInUseMarkLeavesWithItsCardAfterAChoice) {
    Platform::PreferenceStore::Current().SetInt(ShootingKeys::AttachmentBought("lazer"), 1);
    Open();
    store->ChangeAsset("lazer");
    store->ChoiceButtonClicked();
    // This is the condition the test is about: with lastAsset null, the next selection cannot
    // learn from it which card still carries a mark.
    ASSERT_EQ(store->lastAsset, nullptr);
    store->ChangeAsset("lazer");
    EXPECT_TRUE(Shown(Marker(At("lazer"))));
    // The second choice drops the selection while the mark is showing, so selecting another card
    // has to find and hide it without lastAsset.
    store->ChoiceButtonClicked();
    store->ChangeAsset("extrabullet");
    EXPECT_FALSE(Shown(Marker(At("lazer"))));
}

TEST_F(StoreScreen, ASkinCardPreviewsEachWeaponAndOffersOnlyOwnedWeapons) {
    money->SetCurrentMoney(1000);
    Open();
    store->ChangeAsset("skins_gold");
    EXPECT_TRUE(Shown(store->scenePanelArrows.get()));
    EXPECT_FALSE(Shown(store->downPanelArrows.get()));
    EXPECT_FALSE(Shown(store->buyButtonsParent.get()));
    // The card has a model of its own, but it stays hidden; the model shown belongs to the skin
    // entry the card lists first.
    EXPECT_FALSE(Shown(At("skins_gold").assetRenderer.get()));
    ASSERT_NE(store->weaponSkinAsset, nullptr);
    EXPECT_EQ(store->weaponSkinAsset->assetName, "pistol_gold");
    EXPECT_TRUE(Shown(store->WeaponSkinAssets[0].assetRenderer.get()));
    EXPECT_TRUE(Shown(store->skinsBuyButtonsParent.get()));  // the pistol is owned
    EXPECT_EQ(store->skinsBuyWithCoinButtonText->text(), "<sprite name=\"BTC\"> 150");

    store->SwipeSceneSlice(true);  // already at the first weapon
    // The card lists two skins, so the index stays within 0 and 1: a swipe past either end is
    // ignored and does not wrap round.
    EXPECT_EQ(store->currentWeaponSkinIndex, 0);
    store->SwipeSceneSlice(false);
    EXPECT_EQ(store->currentWeaponSkinIndex, 1);
    EXPECT_EQ(store->weaponSkinAsset->assetName, "sniper_gold");
    EXPECT_FALSE(Shown(store->WeaponSkinAssets[0].assetRenderer.get()));
    EXPECT_TRUE(Shown(store->WeaponSkinAssets[1].assetRenderer.get()));
    // The sniper is not owned: its skin cannot be bought, however affordable.
    EXPECT_FALSE(Shown(store->skinsBuyButtonsParent.get()));
    EXPECT_FALSE(Shown(store->skinsSoloBuyButton.get()));
    EXPECT_FALSE(Shown(store->skinsChoiceButton.get()));
    store->SwipeSceneSlice(false);
    EXPECT_EQ(store->currentWeaponSkinIndex, 1);

    // Back to the pistol's skin, so the purchase applies to that one: 1000 less 150 leaves 850.
    store->SwipeSceneSlice(true);
    store->BuyButtonClicked(false);
    EXPECT_EQ(money->CurrentMoney(), 850);
    EXPECT_TRUE(store->WeaponSkinAssets[0].IsBuyed());
    // No card is selected again here: buying a skin redraws the skin buttons at once, and the new
    // skin is already worn.
    EXPECT_TRUE(Shown(store->skinsChoiceButton.get()));
    EXPECT_EQ(store->skinsChoiceButtonText->text(), "SELECTED");
    EXPECT_FALSE(store->skinsChoiceButton->interactable());
}

// A fresh save wears the pistol's default skin and the first arms, and owns them: their cards
// offer them as selected, never for coins or views, and a buy press takes nothing.
TEST(StoreScreenStartingLook, TheStartingLookIsOwnedAndWornNotSold) {
    std::vector<StoreAssets> entries = ScreenFixture::DefaultEntries();
    StoreAssets classic = ScreenFixture::Entry(StoreAssetTypes::ArmSkin, "classic", 200);
    classic.armSkinName = "classic";
    StoreAssets card = ScreenFixture::Entry(StoreAssetTypes::WeaponSkin, "skins_standard", 150);
    card.gunName = "pistol";
    card.gunSkinName = "standard";
    // A skin card only lists names; each is looked up among the skin entries, so pistol_standard
    // must also go into the second list below.
    card.weaponSkinAssets = {"pistol_standard"};
    // The vectors store copies, so every field has to be set before the entry is pushed.
    entries.push_back(classic);
    entries.push_back(card);
    std::vector<StoreAssets> skins = ScreenFixture::DefaultSkins();
    StoreAssets standard = ScreenFixture::Entry(StoreAssetTypes::WeaponSkin, "pistol_standard", 150);
    standard.gunName = "pistol";
    standard.gunSkinName = "standard";
    skins.push_back(standard);
    // The fixture is built by hand because its lists go through the constructor, which TEST_F
    // cannot do. TestBody is pure virtual in gtest and needs this empty override; gtest does not
    // call SetUp or TearDown on such an object.
    struct F : ScreenFixture {
        using ScreenFixture::ScreenFixture;
        void TestBody() override {}
    } f(entries, skins);
    // Enough for the arms at 200 or the skin at 150, so only ownership can stop a sale.
    f.money->SetCurrentMoney(1000);
    f.store->OpenStore(false);

    f.store->ChangeAsset("classic");
    EXPECT_TRUE(f.At("classic").IsBuyed());
    EXPECT_FALSE(ScreenFixture::Shown(f.store->buyButtonsParent.get()));
    EXPECT_FALSE(ScreenFixture::Shown(f.store->soloBuyButton.get()));
    EXPECT_TRUE(ScreenFixture::Shown(f.store->choiceButton.get()));
    EXPECT_EQ(f.store->choiceButtonText->text(), "SELECTED");
    EXPECT_TRUE(ScreenFixture::Shown(f.Marker(f.At("classic"))));
    // The buy buttons are hidden, so the handler is called directly: a sale would leave 800 here,
    // and 850 for the skin below.
    f.store->BuyButtonClicked(false);
    EXPECT_EQ(f.money->CurrentMoney(), 1000);

    f.store->ChangeAsset("skins_standard");
    ASSERT_NE(f.store->weaponSkinAsset, nullptr);
    EXPECT_TRUE(f.store->weaponSkinAsset->IsBuyed());
    EXPECT_FALSE(ScreenFixture::Shown(f.store->skinsBuyButtonsParent.get()));
    EXPECT_FALSE(ScreenFixture::Shown(f.store->skinsSoloBuyButton.get()));
    EXPECT_TRUE(ScreenFixture::Shown(f.store->skinsChoiceButton.get()));
    EXPECT_EQ(f.store->skinsChoiceButtonText->text(), "SELECTED");
    EXPECT_FALSE(f.store->skinsChoiceButton->interactable());
    f.store->BuyButtonClicked(false);
    EXPECT_EQ(f.money->CurrentMoney(), 1000);
}

TEST(StoreScreenSkins, AnEmptyOrUnknownSkinListOrAMissingWeaponHidesTheSkinButtons) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::string gun;
    };
    // The cases break the chain from card to weapon at different links: no names listed, a name
    // with no entry, and an entry whose gun does not exist.
    const Case cases[] = {
        {"no skin entries", {}, "pistol"},
        {"an unknown skin entry", {"nothing"}, "pistol"},
        {"a weapon missing from the catalogue", {"pistol_gold"}, "laser cannon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<StoreAssets> entries = ScreenFixture::DefaultEntries();
        // The edits go by position while the test selects by name: index 2 must be the skins_gold
        // card and index 0 of the skins the pistol_gold entry. Reordering the defaults would break
        // the cases.
        entries[2].weaponSkinAssets = c.names;
        std::vector<StoreAssets> skins = ScreenFixture::DefaultSkins();
        skins[0].gunName = c.gun;
        // Declared inside the loop, so each case gets a new store and nothing carries over from
        // the one before.
        struct F : ScreenFixture {
            using ScreenFixture::ScreenFixture;
            void TestBody() override {}
        } f(entries, skins);
        f.money->SetCurrentMoney(1000);
        f.store->OpenStore(false);
        f.store->ChangeAsset("skins_gold");
        EXPECT_FALSE(ScreenFixture::Shown(f.store->skinsBuyButtonsParent.get()));
        EXPECT_FALSE(ScreenFixture::Shown(f.store->skinsSoloBuyButton.get()));
        EXPECT_FALSE(ScreenFixture::Shown(f.store->skinsChoiceButton.get()));
        // Swiping and buying must also cope when there is no usable skin: the index has nowhere to
        // go and the balance stays at 1000.
        f.store->SwipeSceneSlice(false);
        f.store->BuyButtonClicked(false);
        EXPECT_EQ(f.money->CurrentMoney(), 1000);
    }
}

}  // namespace
}  // namespace StoreTest
