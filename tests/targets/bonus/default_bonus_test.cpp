// The default pack's bonus levels: the countdown and the offer wired through the real screens, and
// the level after a bonus level opening on the unlimited-ammunition offer.
#include <gtest/gtest.h>

#include "framework/startup/game_brain.hpp"
#include "framework/ui/ui_brain.hpp"
#include "framework/ui/ui_template.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "targets/bonus/bonus_level_contoller.hpp"
#include "targets/rats/default_level_fixture.hpp"

namespace RatTest {
namespace {

using namespace Vantor::Core::States;

// Plays the shipped bonus levels on the real screens, pressing the panels' own buttons. The
// helpers look up the screens and the game state on each call and keep no pointers, because
// Restart() replaces the runtime and the state singletons. Both tests step frames until the offer
// appears, then decline it to win; the second goes on into the following level and declines the
// offer there as well.
struct DefaultBonus : DefaultLevel {
    static Vantor::Core::UI::UITemplate& Screens() {
        return *Vantor::Core::UI::UIBrain::Instance()->currentTemplate;
    }
    static State* Current() { return Vantor::Core::GameBrain::Instance()->CurrentState(); }
    // The level was declared won: the success state, or the cut-scene the win screen holds it in.
    static bool LevelWon() {
        using namespace Vantor::Core::States;
        auto* game = Vantor::Core::GameBrain::Instance().get();
        return game->CurrentState() == LevelSuccessState::Instance() ||
               (game->CurrentState() == CutSceneState::Instance() &&
                game->PreviousState() == LevelSuccessState::Instance());
    }
    static void Press(Platform::SceneObject& panel, const char* button) {
        ASSERT_TRUE(panel.FindChild(button)->GetComponent<Platform::Button>()->Click()) << button;
    }
};

TEST_F(DefaultBonus, EveryBonusLevelRunsItsCountdownAndEndsAsAWinThroughTheOffer) {
    // Every fifth index. The level type is asserted after each boot, so a reordered pack fails
    // there and not in the countdown.
    for (int index : {4, 9, 14}) {
        SCOPED_TRACE(index);
        // Gives each level a fresh save and new states, so the win just reached cannot satisfy the
        // next round's checks. Everything taken from the old game is looked up again below.
        Restart();
        Boot(index);
        ASSERT_EQ(Level().currentLevel->levelType, Vantor::Core::Level::LevelType::Bonus);
        auto* bonus = Level().currentLevelObject->GetComponentInChildren<BonusLevelContoller>();
        ASSERT_NE(bonus, nullptr);
        auto* fill =
            dynamic_cast<Platform::Image*>(Vantor::Core::UI::UIBrain::Instance()->timerFillImage.get());
        ASSERT_NE(fill, nullptr);
        EXPECT_TRUE(fill->transform().parent()->gameObject().activeSelf());

        Platform::SceneObject& offer = *Screens().outOfAmmoPanel;
        // Allows one second more than the level's own time: for 20 seconds, 60 * 21 = 1260 frames.
        // It stops on the frame the offer appears, while the bar still shows where the countdown
        // ended.
        for (int i = 0; i < 60 * (bonus->bonusLevelTime + 1) && !offer.activeSelf(); ++i) Frames(1);
        ASSERT_TRUE(offer.activeSelf());
        EXPECT_EQ(Current(), CutSceneState::Instance());
        EXPECT_NEAR(fill->fillAmount(), 0.5f, 1e-4);

        Press(offer, "NoThanksButton");
        EXPECT_FALSE(offer.activeSelf());
        EXPECT_TRUE(LevelWon());
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
    }
}

TEST_F(DefaultBonus, TheLevelAfterABonusLevelOpensOnTheUnlimitedAmmunitionOffer) {
    Boot(4);
    Platform::SceneObject& outOfTime = *Screens().outOfAmmoPanel;
    // At most 40 seconds of frames.
    for (int i = 0; i < 60 * 40 && !outOfTime.activeSelf(); ++i) Frames(1);
    Press(outOfTime, "NoThanksButton");
    ASSERT_TRUE(LevelWon());
    // From here the log holds only what the next level writes, so both log checks below speak for
    // that level alone.
    log.Clear();

    Level().LoadNextLevel(true);
    Frames(3);
    Platform::SceneObject& offer = *Screens().unlimitedAmmoOfferParent;
    EXPECT_TRUE(offer.activeSelf());
    EXPECT_EQ(Current(), CutSceneState::Instance());
    EXPECT_TRUE(log.Contains("BEFORE BONUS : Vantor.Core.States.CutSceneState"));

    Press(offer, "NoThanksButton");
    EXPECT_FALSE(offer.activeSelf());
    EXPECT_EQ(Current(), GamePlayState::Instance());
    // Declining returns the game to play without granting the unlimited ammunition.
    EXPECT_FALSE(Camera().unlimitedAmmo);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

}  // namespace
}  // namespace RatTest
