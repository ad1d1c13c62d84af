// Badges of what can be bought now, the store button's attention animation, and the swipe menu
// choosing the card the screen shows.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/transform.hpp"
#include "platform/ui/scrollbar.hpp"
#include "shooting/saved_keys.hpp"
#include "store/badges/store_button_notification.hpp"
#include "store/screen/store_screen_fixture.hpp"

namespace StoreTest {
namespace {

struct BadgeScene : ScreenFixture {
    // GoogleTest leaves this method pure virtual. Defining it lets a test create the scene as a
    // local variable, so that each table row starts from a fresh store.
    void TestBody() override {}
    bool Badge(std::size_t panel) const { return store->storePanels[panel].panelBadgeObject->activeSelf(); }
    static void Own(const std::string& key) { Platform::PreferenceStore::Current().SetInt(key, 1); }
    // Takes the attachments out of the running, so that a row with a higher balance can show what
    // a dearer item does on its own.
    static void OwnAttachments() {
        Own(ShootingKeys::AttachmentBought("lazer"));
        Own(ShootingKeys::AttachmentBought("extrabullet"));
    }
};

TEST(StoreBadges, WhatTheBalanceBuysLightsTheStoreAndItsTab) {
    struct Case {
        const char* what;
        int balance;
        std::function<void(BadgeScene&)> setUp;
        bool store, weapons, skins, attachments, coins;
    };
    // Balances sit on the edges: 99 is one coin short of an attachment at 100. Later rows mark the
    // cheaper items as owned, so that 200 lights only the skins tab and 500 only the weapons tab.
    // The last row can afford plenty, but entries already shown light nothing.
    const Case cases[] = {
        {"nothing affordable", 99, [](BadgeScene&) {}, false, false, false, false, false},
        {"an attachment", 100, [](BadgeScene&) {}, true, false, false, true, false},
        {"an arm skin lights the skins tab", 200, [](BadgeScene&) { BadgeScene::OwnAttachments(); }, true,
         false, true, false, false},
        {"a weapon above the level number", 500,
         [](BadgeScene&) {
             BadgeScene::OwnAttachments();
             BadgeScene::Own(ShootingKeys::ArmSkinBought("winter"));
         },
         true, true, false, false, false},
        {"a coin pack priced in coins lights no tab", 100,
         [](BadgeScene& f) {
             BadgeScene::OwnAttachments();
             f.At("coins_small").coinPrice = 50;
         },
         true, false, false, false, false},
        {"everything shown already", 5000,
         [](BadgeScene& f) {
             for (auto& e : f.store->StoreAssets) e.SetIsShowed(true);
         },
         false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BadgeScene f;
        // Starts from the opposite of the expected state, so the check has to switch the badge
        // both on and off and cannot pass by leaving it alone.
        f.store->storeBadge->SetActive(!c.store);
        f.money->SetCurrentMoney(c.balance);
        c.setUp(f);
        // Comes after the balance and the row's set-up, because badges are worked out only when
        // this is called.
        f.store->CanBuyAnything();
        EXPECT_EQ(f.store->storeBadge->activeSelf(), c.store);
        EXPECT_EQ(f.store->CheckBuyAnything(), c.store);
        EXPECT_EQ(f.Badge(0), c.weapons);
        EXPECT_EQ(f.Badge(1), c.skins);
        EXPECT_EQ(f.Badge(2), c.attachments);
        EXPECT_EQ(f.Badge(3), c.coins);
    }
}

TEST(StoreBadges, SpendingLeavesTheBadgesUntilTheNextCheck) {
    BadgeScene f;
    f.money->SetCurrentMoney(100);
    f.store->CanBuyAnything();
    f.money->SetCurrentMoney(0);
    EXPECT_TRUE(f.Badge(2));
    // The new check with no coins turns the store badge off but leaves the tab's badge lit.
    f.store->CanBuyAnything();
    EXPECT_FALSE(f.store->storeBadge->activeSelf());
    EXPECT_TRUE(f.Badge(2));  // only opening the tab hides a tab badge
    f.store->OpenStore(false);
    f.store->ChangePanel("attachments");
    EXPECT_FALSE(f.Badge(2));
}

TEST(StoreBadges, ShowingTheMapRecomputesThem) {
    BadgeScene f;
    auto* map = Platform::SceneObject::Create("MapBrain")->AddComponent<MapBrain>();
    f.money->SetCurrentMoney(0);  // the map's own bonus makes the lazer affordable
    // The bonus has to be added before the badges are worked out; a check made first would see a
    // balance of 0.
    map->SetEnableMap();
    EXPECT_TRUE(f.store->storeBadge->activeSelf());
    EXPECT_TRUE(f.Badge(2));
}

struct Button : BadgeScene {
    Platform::SceneObject* button = Child("StoreButton");
    StoreButtonNotification* notification = nullptr;
    Button() {
        button->transform().SetLocalScale({2, 2, 2});
        // Inactive while the component is added, so its cycle begins only when a test shows the
        // button, after the balance is set. The scale of 2 is already in place by then and becomes
        // the original scale.
        button->SetActive(false);
        notification = button->AddComponent<StoreButtonNotification>();
    }
    float Scale() const { return button->transform().localScale().x; }
    float Roll() const { return button->transform().localRotation().eulerAngles().z; }
    // Runs the time as frames at 60 per second. Adding 0.5 rounds to the nearest frame: 0.2 s
    // gives 12.5, cut to 12 frames.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) game.Frame();
    }
};

TEST(StoreButtonAttention, PopsEveryFifteenSecondsWhileSomethingCanBeBought) {
    Button f;
    f.money->SetCurrentMoney(100);
    f.button->SetActive(true);
    EXPECT_EQ(f.notification->originalScale, (Platform::Vector3{2, 2, 2}));
    f.Seconds(0.2f);
    // The peak is 1.3 times the original scale: 2 becomes 2.6.
    EXPECT_NEAR(f.Scale(), 2.6f, 1e-3f);
    f.Seconds(0.6f);
    EXPECT_NEAR(f.Scale(), 2.0f, 1e-3f);
    f.Seconds(14.0f);
    EXPECT_NEAR(f.Scale(), 2.0f, 1e-3f);
    // The steps add up to 0.2 + 0.6 + 14.0 + 0.4 = 15.2 s, so the second pop is 0.2 s old.
    f.Seconds(0.4f);  // 15 s after the first pop
    EXPECT_GT(f.Scale(), 2.1f);
}

TEST(StoreButtonAttention, StaysStillWithNothingToBuyAndSnapsBackWhenHidden) {
    Button f;
    f.button->SetActive(true);
    f.Seconds(16.0f);
    EXPECT_EQ(f.Scale(), 2.0f);

    f.money->SetCurrentMoney(100);
    // Time now stands at 16 + 14.5 = 30.5 s. The coins arrived after the check at 15 s, so the one
    // at 30 s is the first to see them.
    f.Seconds(14.5f);  // the next check finds something
    EXPECT_GT(f.Scale(), 2.0f);
    f.Seconds(0.1f);  // in the wiggle
    // Hiding in the middle of the animation must restore scale and rotation and end the timer, or
    // the button would come back enlarged or tilted.
    f.button->SetActive(false);
    EXPECT_EQ(f.Scale(), 2.0f);
    EXPECT_NEAR(f.Roll(), 0.0f, 1e-3f);
    EXPECT_FALSE(f.notification->timerRoutine.IsValid());
    f.button->SetActive(true);  // a new cycle with an immediate check
    f.Seconds(0.2f);
    EXPECT_NEAR(f.Scale(), 2.6f, 1e-3f);
}

TEST(StoreSwipeSelection, TheCardUnderTheScrollPositionIsSelectedAgainAfterARefresh) {
    BadgeScene f;
    StoreUIPanel& panel = f.store->storePanels[0];
    Platform::SceneObject* content = f.Child("Content", panel.panelScrollParent.get());
    // Kept inactive while the pages and the scroll bar are put in place, so the swipe menu starts
    // with everything it needs.
    content->SetActive(false);
    for (const char* name : {"pistol", "sniper", "winter"})
        f.Child(std::string("Page ") + name, content)->AddComponent<StoreAssetSetter>()->assetName = name;
    panel.panelSwipe = content->AddComponent<SwipeMenu>();
    panel.panelSwipe->scrollBar = f.Child("Bar")->AddComponent<Platform::Scrollbar>();
    content->SetActive(true);

    f.store->OpenStore(false);
    // The selection is made by the menu during a frame, so it is read only after one has run.
    f.game.Frame();
    ASSERT_NE(f.store->lastAsset, nullptr);
    EXPECT_EQ(f.store->lastAsset->assetName, "pistol");
    f.store->SwipeSlide(false);
    // Ten frames give the scroll position time to reach the second card.
    for (int i = 0; i < 10; ++i) f.game.Frame();
    EXPECT_EQ(f.store->lastAsset->assetName, "sniper");
    // The refresh drops the selected card. The next frame finds it again from the scroll position,
    // which is why the sniper returns and not the first card.
    f.store->OnBuyComplete();
    EXPECT_EQ(f.store->lastAsset, nullptr);
    f.game.Frame();
    EXPECT_EQ(f.store->lastAsset->assetName, "sniper");
}

}  // namespace
}  // namespace StoreTest
