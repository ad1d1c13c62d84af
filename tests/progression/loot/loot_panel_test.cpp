/*
 * Tests the loot chest from opening to prize, over a small catalogue built in memory. Execute
 * picks a prize from the stored index, stores the next index and starts a timed reveal; after
 * that, Claim asks for a rewarded advertisement, and its reward grants the prize and writes a
 * lootRewarded marker. ClosePanel(false) is the decline. Tests move time with Run or Open and call
 * DeliverAds after Claim, because the reward does not arrive within the call.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_brain.hpp"
#include "framework/level/level_brain.hpp"
#include "framework/ui/ui_template.hpp"
#include "platform/animation/animation_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "progression/coins/money_brain.hpp"
#include "progression/loot/loot_panel.hpp"
#include "progression/map/map_brain.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "support/memory_services.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// The reveal: 2 s before the prize clip, then the clip.
constexpr double kRevealSeconds = 2.0 + 0.5 + 0.1;

LootPanelPrizes Prize(const std::string& name, StoreAssetTypes type) {
    LootPanelPrizes p;
    p.prizeName = name;
    p.prizeSprite = "sprite " + name;
    p.prizeType = type;
    return p;
}
// The gun's name doubles as the prize's name, so its marker key is, for example,
// sniper_lootRewarded.
LootPanelPrizes WeaponPrize(const std::string& gun) {
    LootPanelPrizes p = Prize(gun, StoreAssetTypes::Weapon);
    p.gunName = gun;
    return p;
}
// The prize is called winter arms but the skin winter: the marker is looked up as winter
// arms_lootRewarded, while ownership is stored as winter_isBuyed.
LootPanelPrizes ArmPrize(const std::string& arm) {
    LootPanelPrizes p = Prize(arm + " arms", StoreAssetTypes::ArmSkin);
    p.armSkinName = arm;
    return p;
}
LootPanelPrizes AttachmentPrize(const std::string& attachment) {
    LootPanelPrizes p = Prize(attachment, StoreAssetTypes::Attachment);
    p.attachmentName = attachment;
    return p;
}
LootPanelPrizes CoinPrize(const std::string& name, int coins) {
    LootPanelPrizes p = Prize(name, StoreAssetTypes::Coin);
    p.targetValue = coins;
    return p;
}

// A chest whose rotation is sniper, winter arms, lazer, with 250 coins as the fallback, over a
// catalogue of pistol (the starter) and sniper, arm skins classic and winter, attachment lazer.
struct LootFixture : ::testing::Test {
    Platform::MemorySink log;
    Platform::ScopedLogSink logScope{log};
    TestSupport::MemoryEngine game;
    // Owns the catalogue's assets. Make hands out raw pointers to them, which stay valid as the
    // vector grows because only the unique pointers move.
    std::vector<std::unique_ptr<Platform::Asset>> assets;
    // These initialisers run in declaration order and create scene objects, so the engine must
    // stay the earlier member.
    MoneyBrain* money = Platform::SceneObject::Create("MoneyBrain")->AddComponent<MoneyBrain>();
    AdsBrain* ads = Platform::SceneObject::Create("AdsBrain")->AddComponent<AdsBrain>();
    WeaponsBrain* weapons = Platform::SceneObject::Create("WeaponsBrain")->AddComponent<WeaponsBrain>();
    LootPanel* loot = nullptr;
    Platform::SceneObject* panel = nullptr;

    template <class T>
    T* Make() {
        assets.push_back(std::make_unique<T>());
        return static_cast<T*>(assets.back().get());
    }

    LootFixture() {
        for (const char* name : {"pistol", "sniper"}) {
            auto* gun = Make<GunData>();
            gun->gunName = name;
            weapons->allGuns.push_back(gun);
        }
        for (const char* name : {"classic", "winter"}) {
            auto* arm = Make<ArmSkinData>();
            arm->skinName = name;
            weapons->armSkins.push_back(arm);
        }
        auto* lazer = Make<AttachmentData>();
        lazer->attachmentName = "lazer";
        weapons->attachments.push_back(lazer);
        // The catalogue lists are complete by the time the brain is initialised; keep new entries
        // above this call.
        weapons->InitializeBrain();

        Platform::SceneObject* root = Platform::SceneObject::Create("Loot");
        loot = root->AddComponent<LootPanel>();
        panel = Platform::SceneObject::Create("Panel", root);
        panel->SetActive(false);
        loot->parent = panel;
        loot->prizes = {WeaponPrize("sniper"), ArmPrize("winter"), AttachmentPrize("lazer")};
        loot->coinPrize = CoinPrize("250 coins", 250);
        Platform::SceneObject* prize = Platform::SceneObject::Create("Prize", panel);
        loot->prizeImage = prize->AddComponent<Platform::Image>();
        loot->prizeImageAnimator = prize->AddComponent<Platform::AnimationPlayer>();
        prize->AddComponent<Platform::AnimationController>()->SetEnabled(false);
        Platform::SceneObject* chest = Platform::SceneObject::Create("Chest", panel);
        loot->chestAnimator = chest->AddComponent<Platform::AnimationPlayer>();
        auto* prizeClip = Make<Platform::AnimationClip>();
        // This is the 0.5 s term of kRevealSeconds; the two must change together, or a longer clip
        // would leave Open returning too early.
        prizeClip->length = 0.5f;
        loot->prizeClip = prizeClip;
        loot->openChestClip = Make<Platform::AnimationClip>();
        loot->percentText = Platform::SceneObject::Create("Percent", panel)->AddComponent<Platform::Text>();
        loot->claimButton = Platform::SceneObject::Create("Claim", panel)->AddComponent<Platform::Button>();
        loot->closeButton = Platform::SceneObject::Create("Decline", panel)->AddComponent<Platform::Image>();
        loot->particle =
            Platform::SceneObject::Create("Particle", panel)->AddComponent<Platform::UIParticle>();
    }

    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) game.Frame(kFrame);
    }
    // Opens a chest and waits until the prize may be claimed; returns the prize's name.
    std::string Open() {
        loot->Execute(nullptr);
        EXPECT_TRUE(loot->currentPrize.has_value());
        // The name is copied before the reveal runs, with an empty string when no prize was
        // chosen, so a failed expectation above does not lead to reading an empty optional.
        const std::string name = loot->currentPrize ? loot->currentPrize->prizeName : "";
        Run(kRevealSeconds);
        EXPECT_TRUE(loot->isAnimCompleted);
        return name;
    }
    // The advertisement's completion arrives on a later frame.
    void DeliverAds() {
        game.ads.Tick();
        game.Frame();
    }
    // -99 stands for a missing key and cannot be confused with the negative index -1 that a test
    // stores.
    int Stored() const { return game.prefs.GetInt("targetPrizeIndex", -99); }
    bool Marked(const std::string& name) const { return game.prefs.HasKey(name + "_lootRewarded"); }
};

TEST_F(LootFixture, TheRotationMovesOnPerChestAndKeepsDeclinedPrizes) {
    EXPECT_EQ(Open(), "sniper");
    // The index moves when the chest opens, not when the prize is claimed, so declining does not
    // hold the rotation back.
    EXPECT_EQ(Stored(), 1);
    loot->ClosePanel(false);
    EXPECT_FALSE(Marked("sniper"));

    EXPECT_EQ(Open(), "winter arms");
    EXPECT_EQ(Stored(), 2);
    loot->Claim();
    DeliverAds();
    EXPECT_TRUE(Marked("winter arms"));
    EXPECT_EQ(weapons->CurrentArmSkinName(), "winter");
    EXPECT_FALSE(panel->activeSelf());  // a claimed chest hides its own panel

    EXPECT_EQ(Open(), "lazer");
    EXPECT_EQ(Stored(), 3);
    loot->ClosePanel(false);
    // Index 3 wraps to the start: the declined weapon comes round again.
    EXPECT_EQ(Open(), "sniper");
    EXPECT_EQ(Stored(), 1);
}

TEST_F(LootFixture, TheStoredIndexIsTakenIntoTheRotation) {
    struct Case {
        int stored;
        std::string shown;
        int after;
    };
    // A negative position means nothing: the rotation starts at the beginning.
    const Case cases[] = {{-1, "sniper", 1}, {INT_MIN, "sniper", 1}, {7, "winter arms", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        game.prefs.SetInt("targetPrizeIndex", c.stored);
        loot->Execute(nullptr);
        ASSERT_TRUE(loot->currentPrize.has_value());
        EXPECT_EQ(loot->currentPrize->prizeName, c.shown);
        // 7 is taken modulo the three prizes: 7 % 3 = 1 shows the winter arms, and 2 is stored as
        // the next index.
        EXPECT_EQ(Stored(), c.after);
        loot->ClosePanel(false);
    }
}

TEST_F(LootFixture, OwnedPrizesAreSkippedAndTheCoinPrizeComesLast) {
    game.prefs.SetInt("sniper_isBuyed", 1);  // bought in the store before its turn
    EXPECT_EQ(Open(), "winter arms");
    loot->ClosePanel(false);

    game.prefs.SetInt("winter_isBuyed", 1);
    // The keys show two ways for a prize to drop out: isBuyed for one owned already, lootRewarded
    // for one won from a chest. With the sniper owned too, nothing but the coin prize is left.
    game.prefs.SetInt("lazer_lootRewarded", 1);
    money->SetCurrentMoney(100);
    EXPECT_EQ(Open(), "250 coins");
    loot->Claim();
    DeliverAds();
    // Added at once: no count-up on the counters.
    EXPECT_EQ(money->CurrentMoney(), 350);
    EXPECT_EQ(money->DisplayedMoney(), 350);
    EXPECT_EQ(game.prefs.GetInt("money"), 350);
}

TEST_F(LootFixture, ClaimWaitsForTheRevealAndAsksForOneAdvertisementAtATime) {
    loot->Execute(nullptr);
    EXPECT_FALSE(loot->claimButton->interactable());
    Run(1.9);
    // At 1.9 s the reveal is still running, so Claim is ignored even when called directly rather
    // than through the disabled button.
    loot->Claim();
    EXPECT_EQ(game.ads.ShownCount(), 0);

    Run(kRevealSeconds - 1.9);
    EXPECT_TRUE(loot->claimButton->interactable());
    loot->Claim();
    loot->Claim();  // pressed again while the first is pending
    EXPECT_EQ(game.ads.ShownCount(), 1);
    DeliverAds();
    EXPECT_TRUE(weapons->GetGunData("sniper")->IsBuyed());
    EXPECT_EQ(weapons->currentGun->gunName, "sniper");
    EXPECT_TRUE(Marked("sniper"));
}

TEST_F(LootFixture, ARefusedOrLateAdvertisementGrantsNothing) {
    game.ads.SetPolicy(Platform::AdOutcome::Refuse);
    Open();
    loot->Claim();
    DeliverAds();
    EXPECT_FALSE(Marked("sniper"));
    EXPECT_FALSE(weapons->GetGunData("sniper")->IsBuyed());
    EXPECT_TRUE(panel->activeSelf());  // declined: the screen controller hides it

    // Declined while the advertisement plays: its late reward pays nothing.
    game.ads.SetPolicy(Platform::AdOutcome::Reward);
    // A refused claim leaves the panel up, so the test hides it itself, in place of the screen
    // controller, before opening the next chest.
    loot->DisablePanel();
    EXPECT_EQ(Open(), "winter arms");
    loot->Claim();
    // Closing between the claim and the delivery is the point of this part: the reward still
    // comes, but finds its chest closed.
    loot->ClosePanel(false);
    DeliverAds();
    EXPECT_FALSE(Marked("winter arms"));
    EXPECT_NE(weapons->CurrentArmSkinName(), "winter");
}

TEST_F(LootFixture, APrizeThatCannotBeGrantedIsNotMarked) {
    // No gun called bazooka is in the catalogue, so the advertisement pays but the grant fails.
    // Without a marker the prize does not count as won.
    loot->prizes = {WeaponPrize("bazooka")};
    Open();
    loot->Claim();
    DeliverAds();
    EXPECT_FALSE(Marked("bazooka"));
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Error, "[StoreBrain] Target Weapon Doesn't Exist : bazooka"));
    // The chest still closes, so the way to the map stays open.
    loot->Claim();
    // Still the one from before: a claim on a closed chest asks for nothing.
    EXPECT_EQ(game.ads.ShownCount(), 1);
}

TEST_F(LootFixture, TheRevealCountsToAHundredThenNamesThePrize) {
    loot->Execute(nullptr);
    EXPECT_EQ(loot->percentText->text(), "75%");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(loot->prizeImage->sprite(), "sprite sniper");
    EXPECT_EQ(loot->closeButton->color().a, 0.0f);
    EXPECT_FALSE(loot->prizeImage->GetComponent<Platform::AnimationController>()->enabled());
    Run(0.4);
    // std::stoi reads the digits and stops at the percent sign. At 0.4 s the count from 75 is
    // under way; by 0.85 s it stands at 100 and the prize's controller is on.
    const int midway = std::stoi(loot->percentText->text());
    EXPECT_GT(midway, 75);
    EXPECT_LT(midway, 100);
    Run(0.45);
    EXPECT_EQ(loot->percentText->text(), "100%");
    EXPECT_TRUE(loot->prizeImage->GetComponent<Platform::AnimationController>()->enabled());
    EXPECT_EQ(loot->chestAnimator->GetState(*loot->openChestClip)->speed(), 1.0f);
    Run(2.2);
    EXPECT_EQ(loot->percentText->text(), "sniper");
    EXPECT_EQ(loot->closeButton->color().a, 1.0f);

    loot->DisablePanel();
    EXPECT_FALSE(panel->activeSelf());
    // Hiding the panel also shrinks the prize and turns its controller off, so the next opening
    // does not begin with the last prize in full view.
    EXPECT_EQ(loot->prizeImage->transform().localScale().x, 0.0f);
    EXPECT_FALSE(loot->prizeImage->GetComponent<Platform::AnimationController>()->enabled());
}

TEST_F(LootFixture, ClosingEarlyFinishesTheReveal) {
    loot->Execute(nullptr);
    Run(0.3);
    // Closed at 0.3 s, long before the 2.6 s are up: the label must jump to its final name and
    // full scale rather than stay at a percentage.
    loot->ClosePanel(false);
    EXPECT_EQ(loot->percentText->text(), "sniper");
    EXPECT_EQ(loot->percentText->transform().localScale().x, 1.0f);
    EXPECT_FALSE(loot->currentPrize.has_value());
}

TEST_F(LootFixture, AWeaponWonAfterABonusLevelStaysEquippedWhenTheLevelEnds) {
    using Vantor::Core::Level::LevelBrain;
    using Vantor::Core::Level::LevelData;
    auto* levelBrain = Platform::SceneObject::Create("LevelBrain")->AddComponent<LevelBrain>();
    auto* bonus = Make<LevelData>();
    bonus->levelType = Vantor::Core::Level::LevelType::Bonus;
    bonus->bonusWeaponName = "sniper";
    levelBrain->currentLevel = bonus;
    // The order matters: the level puts its bonus weapon in hand, the same gun is then won, and
    // only after that does the level end. The win has to outlast the level and reach the
    // currentGun preference.
    weapons->OnLevelBeforeInitialized();
    ASSERT_EQ(weapons->currentGun->gunName, "sniper");

    loot->prizes = {WeaponPrize("sniper")};
    Open();
    loot->Claim();
    DeliverAds();
    weapons->OnLevelBeforeDestroy();
    EXPECT_EQ(weapons->currentGun->gunName, "sniper");
    EXPECT_EQ(game.prefs.GetString("currentGun"), "sniper");
}

TEST_F(LootFixture, ADeclinedChestHandsOverToTheMapOnce) {
    auto* screen = Platform::SceneObject::Create("Screens")->AddComponent<Vantor::Core::UI::UITemplate>();
    screen->mapBrain = Platform::SceneObject::Create("Map")->AddComponent<MapBrain>();
    // From a balance of 0, one hand-over gives exactly one kMapBonus, and a second would give two.
    money->SetCurrentMoney(0);
    loot->Execute(screen);
    Run(kRevealSeconds);
    loot->ClosePanel(false);
    loot->ClosePanel(false);  // a second press of decline
    EXPECT_EQ(money->CurrentMoney(), MapBrain::kMapBonus);
}

}  // namespace
