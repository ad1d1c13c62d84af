// The default pack's loot chest, opened by a full chest after a win and pressed as a player would.
#include <gtest/gtest.h>

#include "framework/level/level_brain.hpp"
#include "framework/startup/game_brain.hpp"
#include "framework/states/states.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/services/rewarded_ads.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "progression/coins/money_brain.hpp"
#include "progression/loot/loot_panel.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "support/default_pack_game.hpp"

namespace {

struct DefaultChest : TestSupport::DefaultPackScene {
    DefaultChest() : DefaultPackScene(3) {}

    // Wins with the chest one step from full and leaves the win screen.
    void WinWithAFullChest() {
        // An ASSERT in a helper returns from the helper only; without a scene the test body still
        // goes on to its own checks.
        ASSERT_NE(scene, nullptr);
        Frames(3);
        // The value is set before SuccessLevel so that the win's own step, not the test, fills the
        // chest.
        Platform::PreferenceStore::Current().SetFloat("chestProgress", 0.95f);
        Vantor::Core::GameBrain::Instance()->SuccessLevel();
        Frames(90);
        Press("Canvas/Success/Body/ContinueButton");
        Frames(30);
    }
    void ExpectNoErrors() const {
        for (const auto& e : log.Entries()) EXPECT_NE(e.level, Platform::LogLevel::Error) << e.message;
    }
};

TEST_F(DefaultChest, AClaimedPrizeIsGrantedAndTheMapFollows) {
    WinWithAFullChest();
    ASSERT_TRUE(Shown("Canvas/Loot/Panel"));
    EXPECT_FALSE(Shown("Canvas/Map/Screen"));
    Frames(200);  // the reveal
    Press("Canvas/Loot/Panel/Claim");
    Frames(150);
    EXPECT_TRUE(WeaponsBrain::Instance()->GetGunData("sniper")->IsBuyed()) << "the rotation's first prize";
    EXPECT_TRUE(WeaponsBrain::Instance()->GetGunData("sniper")->defaultSkin->IsBuyed())
        << "won with its skin";
    EXPECT_EQ(WeaponsBrain::Instance()->currentGun->gunName, "sniper");
    EXPECT_FALSE(Shown("Canvas/Loot/Panel"));
    EXPECT_TRUE(Shown("Canvas/Map/Screen"));
    // The default of -1 keeps a missing key from passing as the 0 that is stored when the chest is
    // emptied.
    EXPECT_EQ(Platform::PreferenceStore::Current().GetFloat("chestProgress", -1.0f), 0.0f);
    ExpectNoErrors();
}

TEST_F(DefaultChest, ADeclinedPrizeStaysInTheRotation) {
    WinWithAFullChest();
    // The balance already includes the map's 100, so the counters are expected at before - 100
    // until the map counts it up.
    const int before = MoneyBrain::Instance()->CurrentMoney();
    Frames(200);
    EXPECT_EQ(MoneyBrain::Instance()->DisplayedMoney(), before - 100)
        << "the map's bonus is held for the map";
    Press("Canvas/Loot/Panel/Decline");
    Frames(90);
    EXPECT_FALSE(Shown("Canvas/Loot/Panel"));
    EXPECT_TRUE(Shown("Canvas/Map/Screen"));
    EXPECT_EQ(MoneyBrain::Instance()->CurrentMoney(), before) << "the map's bonus came with the payout, once";
    EXPECT_EQ(MoneyBrain::Instance()->DisplayedMoney(), before) << "counted up on the map";
    EXPECT_FALSE(WeaponsBrain::Instance()->GetGunData("sniper")->IsBuyed());
    // No marker is written for a declined prize, yet the stored index has moved to 1: the sniper
    // is offered again only when the rotation comes back round to it.
    EXPECT_FALSE(Platform::PreferenceStore::Current().HasKey("sniper_lootRewarded"));
    EXPECT_EQ(Platform::PreferenceStore::Current().GetInt("targetPrizeIndex", 0), 1);
    ExpectNoErrors();
}

TEST_F(DefaultChest, AChestClosedBeforeTheBarHasFilledStaysEmpty) {
    // Every way off the win screen that works at once, then the decline while it is transparent,
    // all within the bar's 0.8 s fill: the bar's end must not store the full chest again.
    struct Case {
        const char* name;
        const char* button;
        Platform::AdOutcome ad;
    };
    const Case cases[] = {
        {"continue", "Canvas/Success/Body/ContinueButton", Platform::AdOutcome::Reward},
        {"claim, advertisement watched", "Canvas/Success/Body/Claim2xButton", Platform::AdOutcome::Reward},
        {"claim, advertisement refused", "Canvas/Success/Body/Claim2xButton", Platform::AdOutcome::Refuse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        scene = runtime->LoadScene("SampleScene");
        ASSERT_NE(scene, nullptr);
        // The advertisement policy has to be in place before the win screen's button asks for an
        // advertisement, so it is set ahead of the win.
        runtime->ads().SetPolicy(c.ad);
        Frames(3);
        Platform::PreferenceStore::Current().SetFloat("chestProgress", 0.95f);
        Vantor::Core::GameBrain::Instance()->SuccessLevel();
        Frames(1);
        Press(c.button);
        // Starts at 2 for the frame run after the win and one for the press. At 60 frames a second
        // the 0.8 s fill is 48 frames, so the loop gives up when the bar would be done.
        int frames = 2;
        for (; frames < 48 && !Shown("Canvas/Loot/Panel"); ++frames) Frames(1);
        ASSERT_TRUE(Shown("Canvas/Loot/Panel"));
        EXPECT_LT(LootPanel::Instance()->closeButton->color().a, 1.0f) << "the decline still fading in";
        Press("Canvas/Loot/Panel/Decline");
        // If the panel opened only after the fill, the decline would come too late to meet the
        // bar's end and the case would prove nothing.
        ASSERT_LT(frames, 48) << "closed within the fill";
        // Sixty more frames carry the run past the end of the fill, when a late write of the full
        // chest would show in the preference.
        Frames(60);
        EXPECT_TRUE(Shown("Canvas/Map/Screen"));
        EXPECT_EQ(Platform::PreferenceStore::Current().GetFloat("chestProgress", -1.0f), 0.0f);
        ExpectNoErrors();
    }
}

}  // namespace
