/*
 * Drives the screens by calling their button handlers directly and checks the visible panel, the
 * current state, the time scale, the title texts and the log. Play boots and leaves the first
 * level running; tests then step frames by hand, because a panel that follows a state appears only
 * in the next frame. The offer tests add an advertisement whose result stays pending until
 * DeliverAds runs, so the offer, the level or its rig can change in between.
 */
#include <gtest/gtest.h>

#include "framework/ui/screens_fixture.hpp"

namespace FrameworkTest {
namespace {

using namespace Vantor::Core::States;
using Platform::AdOutcome;
using Vantor::Core::PrefsBrain;
using Vantor::Core::Level::Enum_LevelType;
using Vantor::Core::UI::Enum_Tutorials;
using Strings = std::vector<std::string>;

class Screens : public ScreensFixture {
  protected:
    // The order matters: Cellar is position 0, Attic 1 and Barn 2, and the tests pick levels by
    // these positions.
    Screens() {
        AddRigLevel("Cellar");
        AddRigLevel("Attic", LevelType::Bonus);
        AddRigLevel("Barn");
    }
    // Boots and plays until the first level has started.
    void Play() {
        Boot();
        Frames(2);
        ASSERT_EQ(CurrentState(), GamePlayState::Instance());
    }
};

TEST_F(Screens, OnePanelAtATimeFollowsTheStates) {
    Boot();
    // Subscribed between the boot and the first frame, so that the very first entry into gameplay
    // is counted too.
    int gameplayEntered = 0;
    auto counter =
        GamePlayState::Instance()->Gameplay_OnEntered.Add(&trace, &trace, [&] { ++gameplayEntered; });
    EXPECT_TRUE(ShownPanels().empty()) << "nothing before the first state is entered";
    Frame();
    EXPECT_EQ(ShownPanels(), Strings{"MainMenu"});
    Frame();  // the level started at the end of the first frame
    EXPECT_EQ(ShownPanels(), Strings{"Gameplay"});
    // Hidden by hand, so that finding it active after the resume proves that ResumeButton switched
    // it on.
    ui->gameplayStoreButton->SetActive(false);

    screens->PauseButton();
    Frame();
    EXPECT_EQ(ShownPanels(), Strings{"Pause"});
    EXPECT_EQ(Platform::Time::timeScale(), 0.0f);

    // Resuming does not enter gameplay again, so the button shows the panel itself.
    screens->ResumeButton();
    EXPECT_EQ(ShownPanels(), Strings{"Gameplay"});
    EXPECT_TRUE(ui->gameplayStoreButton->activeSelf());
    Frames(2);
    EXPECT_EQ(gameplayEntered, 1);
    EXPECT_EQ(Platform::Time::timeScale(), 1.0f);

    screens->PauseButton();
    Frame();
    screens->ResumeButton();
    EXPECT_EQ(ShownPanels(), Strings{"Gameplay"});

    // The level fails before the resume has had a frame of its own, and the fail panel must still
    // be the only one left showing.
    gameBrain->FailLevel();
    Frame();
    EXPECT_EQ(ShownPanels(), Strings{"Fail"});
    EXPECT_EQ(screens->LastLoadedUI(), Child("Fail"));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(Screens, TheStoreButtonKeepsItsStateOnABonusLevel) {
    // Index 1 selects Attic, the bonus level. It is saved before Play because the boot picks the
    // level from it.
    PrefsBrain::SetLevelIndex(1);
    Play();
    EXPECT_FALSE(ui->gameplayStoreButton->activeSelf());
    screens->PauseButton();
    Frame();
    // Play left the button hidden on this level. Switching it on by hand shows that a resume
    // leaves it alone here: one that applied the bonus level's hidden state again would fail the
    // check.
    ui->gameplayStoreButton->SetActive(true);
    screens->ResumeButton();
    EXPECT_TRUE(ui->gameplayStoreButton->activeSelf());
}

TEST_F(Screens, TheLaserDotFollowsTheAttachment) {
    Play();
    EXPECT_FALSE(ui->laserPoint->gameObject().activeSelf());
    laser.SetIsUsing(true);
    screens->PauseButton();
    Frame();
    screens->ResumeButton();
    EXPECT_TRUE(ui->laserPoint->gameObject().activeSelf());
}

TEST_F(Screens, TheTitleFollowsTheLevelsTitleStyle) {
    struct Case {
        Enum_LevelType style;
        std::string title;
    };
    const Case cases[] = {
        {Enum_LevelType::Name, "Level Cellar"},
        {Enum_LevelType::Bonus, "Cellar"},
        {Enum_LevelType::Id, "Level 4"},
    };
    // The number shows in the Id style only. Reloading the same level does not raise it, so the
    // third case still reads "Level 4", and LoadNextLevel later makes it 5.
    PrefsBrain::SetLevelNumber(4);
    Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        levelAssets[0]->levelNameType = c.style;
        levelBrain->LoadSameLevel(true, false);
        for (const auto& text : screens->levelTexts) EXPECT_EQ(text->text(), c.title);
    }

    // The title changes as soon as the next level is set up.
    levelAssets[2]->levelNameType = Enum_LevelType::Id;
    levelBrain->currentLevel = levelAssets[2].get();
    levelBrain->LoadNextLevel(false);
    EXPECT_EQ(screens->levelTexts[1]->text(), "Level 5");

    // A style outside the three is an error and leaves the texts alone.
    levelAssets[2]->levelNameType = static_cast<Enum_LevelType>(7);
    levelBrain->LoadSameLevel(true, false);
    EXPECT_EQ(screens->levelTexts[0]->text(), "Level 5");
    // The count covers the whole test, so it also shows that the three valid styles logged no
    // error.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
}

TEST_F(Screens, RestartRebuildsTheLevelAndStartsItAgain) {
    Play();
    for (bool useUI : {false, true}) {
        SCOPED_TRACE(useUI);
        screens->PauseButton();
        Frame();
        // Cleared so that the comparison holds this restart's lines only. No frame runs before it,
        // so the old level must be gone and the new one built, in that order, by the time
        // RestartButton returns.
        trace.lines.clear();
        screens->RestartButton(useUI);
        EXPECT_EQ(trace.lines, (Strings{"level destroyed: Cellar", "level created: Cellar"}));
        EXPECT_EQ(CurrentState(),
                  useUI ? static_cast<State*>(MainMenuState::Instance()) : PauseState::Instance())
            << "the rebuilt level starts itself at the end of the frame";
        Frames(2);
        EXPECT_EQ(CurrentState(), GamePlayState::Instance());
        EXPECT_EQ(ShownPanels(), Strings{"Gameplay"});
        EXPECT_EQ(Platform::Time::timeScale(), 1.0f);
    }
    EXPECT_EQ(PrefsBrain::LevelNumber(), 1);
    screens->StartLevelButton();  // already started: no second start
    // The start made by Play and one for each of the two restarts make three.
    EXPECT_EQ(Progressions().size(), 3u);
}

// The offer after a bonus level: shown with the cut-scene state by the next level's spawner.
class UnlimitedAmmoOffer : public Screens {
  protected:
    // Both steps are needed: a claim is ignored while the offer's parent is inactive, and the
    // cut-scene state is the one that a granted claim or a refusal must lead out of.
    void ShowOffer() {
        screens->unlimitedAmmoOfferParent->SetActive(true);
        gameBrain->SetState(CutSceneState::Instance());
        Frame();
    }
    // Looks the rig up at each call, since reloading the level replaces it and a pointer kept from
    // before would be stale.
    CameraMove* Rig() const { return CameraMove::Instance().get(); }
};

TEST_F(UnlimitedAmmoOffer, AWatchedAdvertisementGivesUnlimitedAmmunition) {
    Play();
    ShowOffer();
    screens->ClaimedUnlimitedAmmo();
    screens->ClaimedUnlimitedAmmo();  // a second press while the first is pending asks nothing more
    // The request and its event are counted at the press, while the reward waits for the result.
    EXPECT_EQ(services.ads.ShownCount(), 1);
    EXPECT_EQ(events.CountDesign("Rewarded_UnlimitedAmmo_AfterBonusLevel"), 1);
    EXPECT_FALSE(Rig()->unlimitedAmmo) << "nothing before the advertisement is watched";
    DeliverAds();
    EXPECT_TRUE(Rig()->unlimitedAmmo);
    EXPECT_FALSE(screens->unlimitedAmmoOfferParent->activeSelf());
    EXPECT_EQ(CurrentState(), GamePlayState::Instance());
}

TEST_F(UnlimitedAmmoOffer, ARefusedAdvertisementLeavesTheOfferOnScreen) {
    Play();
    ShowOffer();
    services.ads.SetPolicy(AdOutcome::Refuse);
    screens->ClaimedUnlimitedAmmo();
    DeliverAds();
    EXPECT_FALSE(Rig()->unlimitedAmmo);
    EXPECT_TRUE(screens->unlimitedAmmoOfferParent->activeSelf());
    EXPECT_EQ(CurrentState(), CutSceneState::Instance());
}

TEST_F(UnlimitedAmmoOffer, ALateResultChangesNothing) {
    Play();
    // Refused while the advertisement was showing.
    ShowOffer();
    screens->ClaimedUnlimitedAmmo();
    screens->RejectedUnlimitedAmmo();
    DeliverAds();
    EXPECT_FALSE(Rig()->unlimitedAmmo);

    // The level, and its rig, replaced while the advertisement was showing.
    ShowOffer();
    screens->ClaimedUnlimitedAmmo();
    levelBrain->LoadSameLevel(true, false);
    // The offer is put back so that its being hidden cannot be why the old result is dropped. That
    // result belongs to the previous rig, so neither the new rig's flag nor the offer may change.
    screens->unlimitedAmmoOfferParent->SetActive(true);
    DeliverAds();
    EXPECT_FALSE(Rig()->unlimitedAmmo);
    EXPECT_TRUE(screens->unlimitedAmmoOfferParent->activeSelf());

    // Without its offer on screen the claim asks for nothing.
    screens->unlimitedAmmoOfferParent->SetActive(false);
    const int shown = services.ads.ShownCount();
    screens->ClaimedUnlimitedAmmo();
    EXPECT_EQ(services.ads.ShownCount(), shown);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(UnlimitedAmmoOffer, RefusingClearsAFlagSetBefore) {
    Play();
    ShowOffer();
    Rig()->unlimitedAmmo = true;
    screens->RejectedUnlimitedAmmo();
    EXPECT_FALSE(Rig()->unlimitedAmmo);
    EXPECT_FALSE(screens->unlimitedAmmoOfferParent->activeSelf());
    EXPECT_EQ(CurrentState(), GamePlayState::Instance());
}

TEST_F(Screens, TheConfiguredTutorialOverlayIsSwitchedOn) {
    uiSettings.TutorialType = Enum_Tutorials::Swerve;
    Play();
    EXPECT_TRUE(Child("Tutorial Swerve")->activeSelf());
    EXPECT_FALSE(Child("Tutorial Tap")->activeSelf());
    EXPECT_EQ(Messages(Platform::LogLevel::Warning), Strings{});
}

// What the screens use but authoring may have left out is reported and passed over.
class ScreensWithout : public Screens {
  protected:
    void Prepare(Platform::SceneObject&, UITemplate& t) override { t.tutorialReferences.clear(); }
};

TEST_F(ScreensWithout, MissingTutorialReferencesAndLaserAttachmentAreWarnings) {
    Boot();
    WeaponsBrain::Instance()->attachments.clear();
    // Switched on by hand, so that finding it off later proves that the missing attachment turns
    // it off.
    ui->laserPoint->gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(ShownPanels(), Strings{"Gameplay"});
    EXPECT_FALSE(ui->laserPoint->gameObject().activeSelf());
    // Comparing the whole list fixes order and count: the tutorial warning comes first, then the
    // laser one, each once.
    EXPECT_EQ(Messages(Platform::LogLevel::Warning),
              (Strings{"[UITemplate] No tutorial reference of type TapToPlay",
                       "[UITemplate] No attachment named \"lazer\": the laser dot stays off"}));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

}  // namespace
}  // namespace FrameworkTest
