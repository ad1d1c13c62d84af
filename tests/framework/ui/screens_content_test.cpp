// The default pack's screens, pressed as a player would press them.
#include <gtest/gtest.h>

#include "framework/level/level_brain.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/startup/game_brain.hpp"
#include "framework/states/states.hpp"
#include "framework/ui/ui_brain.hpp"
#include "framework/ui/ui_template.hpp"
#include "platform/services/rewarded_ads.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_particle.hpp"
#include "progression/coins/money_brain.hpp"
#include "progression/map/map_brain.hpp"
#include "progression/missions/missions_brain.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "store/screen/store_ui_brain.hpp"
#include "support/default_pack_game.hpp"

namespace {

using namespace Vantor::Core::States;
using Vantor::Core::GameBrain;
using Vantor::Core::PrefsBrain;
using Vantor::Core::Level::LevelBrain;
using Vantor::Core::UI::UIBrain;
using Vantor::Core::UI::UITemplate;

// Adds to the default pack's scene a shortcut to the current game state, which the tests compare
// by pointer with the state singletons.
struct DefaultScreens : TestSupport::DefaultPackScene {
    DefaultScreens() : DefaultPackScene(3) {}

    State* Current() const { return GameBrain::Instance()->CurrentState(); }
};

TEST_F(DefaultScreens, TheRigSitsInTheGameplayPanelAndThePanelsAreWired) {
    ASSERT_NE(scene, nullptr);
    Frames(3);
    UITemplate* screens = UIBrain::Instance()->currentTemplate.get();
    ASSERT_NE(screens, nullptr);
    EXPECT_EQ(screens->LastLoadedUI(), Find("Canvas/Gameplay"));
    for (const char* part : {"LookPad", "Crosshair", "Magazine"}) {
        SCOPED_TRACE(part);
        EXPECT_TRUE(Shown(std::string("Canvas/Gameplay/") + part));
    }
    EXPECT_FALSE(screens->levelTexts.front()->text().empty());
    // The cast gives null both for an unset reference and for a component of another type, so this
    // one check covers both.
    EXPECT_NE(dynamic_cast<Platform::UIParticle*>(UIBrain::Instance()->goldParticle.get()), nullptr)
        << "a chest's coins burst from it";

    Press("Canvas/Gameplay/PauseButton");
    Frames(1);
    EXPECT_TRUE(Shown("Canvas/Pause"));
    EXPECT_FALSE(Shown("Canvas/Gameplay/LookPad")) << "the look pad takes no touches while paused";
    Press("Canvas/Pause/ResumeButton");
    EXPECT_TRUE(Shown("Canvas/Gameplay/LookPad"));
    EXPECT_EQ(Current(), GamePlayState::Instance());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(DefaultScreens, AWinLeadsThroughTheWinScreenAndTheMapToTheNextLevel) {
    ASSERT_NE(scene, nullptr);
    Frames(3);
    // The kill count is written directly and the level ended by a call, so no rat has to be shot.
    // The payout is read back from TotalEarned rather than fixed as a number here.
    LevelBrain::Instance()->killedRatCountInLevel = 4;
    GameBrain::Instance()->SuccessLevel();
    Frames(90);
    EXPECT_TRUE(Shown("Canvas/Success"));
    EXPECT_TRUE(Shown("Canvas/Success/Body/Claim2xButton")) << "level 1 is odd";
    EXPECT_FALSE(Shown("Canvas/Success/Body/MultiplyBar/Bar"));
    Press("Canvas/Success/Body/ContinueButton");
    const int total = UIBrain::Instance()->currentTemplate->TotalEarned();
    // The win's outcome is saved whole when it is paid: the map's bonus and the next level too.
    EXPECT_EQ(MoneyBrain::Instance()->CurrentMoney(), total + 100);
    EXPECT_EQ(PrefsBrain::LevelNumber(), 2);
    EXPECT_EQ(PrefsBrain::LevelIndex(), 1);
    // The balance and the displayed amount are separate values. The balance already stands at
    // total + 100 while the display is still 0; the display is checked again 150 frames later,
    // when it must have caught up.
    EXPECT_EQ(MoneyBrain::Instance()->DisplayedMoney(), 0) << "the counters count up the payout first";
    Frames(90);
    EXPECT_TRUE(Shown("Canvas/Map/Screen"));
    EXPECT_EQ(MoneyBrain::Instance()->CurrentMoney(), total + 100) << "the map's bonus, once";
    Frames(60);
    EXPECT_EQ(MoneyBrain::Instance()->DisplayedMoney(), total + 100) << "counted up on the map";
    Press("Canvas/Map/Screen/Play");
    Frames(2);
    // Same values as before Play was pressed: progress moved on at the payout, so starting the
    // next level must not advance it a second time.
    EXPECT_EQ(PrefsBrain::LevelNumber(), 2);
    EXPECT_EQ(PrefsBrain::LevelIndex(), 1);
    EXPECT_FALSE(Shown("Canvas/Map/Screen"));
    EXPECT_TRUE(Shown("Canvas/Gameplay"));
    EXPECT_EQ(Current(), GamePlayState::Instance());

    // Level 2 is even: the bar sweeps and its claim costs an advertisement.
    GameBrain::Instance()->SuccessLevel();
    Frames(90);
    EXPECT_TRUE(Shown("Canvas/Success/Body/MultiplyBar/Bar"));
    EXPECT_TRUE(Shown("Canvas/Success/Body/ClaimButton"));
    // Going through the entries, rather than comparing a count with zero, puts the text of an
    // unexpected error in the test's output.
    for (const auto& e : log.Entries()) EXPECT_NE(e.level, Platform::LogLevel::Error) << e.message;
}

// An advertisement service that never answers: the claimed double waits the pack's 30 real
// seconds, then the win pays as without an advertisement and the map follows.
TEST_F(DefaultScreens, AClaimWhoseAdvertisementNeverAnswersGoesOnToTheMap) {
    ASSERT_NE(scene, nullptr);
    Frames(3);
    // Set before the claim is pressed, so that the request the claim makes falls under this
    // policy.
    runtime->ads().SetPolicy(Platform::AdOutcome::NoAnswer);
    LevelBrain::Instance()->killedRatCountInLevel = 4;
    GameBrain::Instance()->SuccessLevel();
    Frames(90);
    Press("Canvas/Success/Body/Claim2xButton");
    // Counting 60 frames to the second, this is 1740 frames or 29 seconds, one short of the 30
    // second limit, so the claim must still be pending. The 120 frames further down bring it to 31
    // seconds, past the limit.
    Frames(60 * 29);
    Press("Canvas/Success/Body/ContinueButton");  // ignored: the claim waits for its answer
    EXPECT_TRUE(Shown("Canvas/Success"));
    // A balance of 0 shows that the plain win is withheld as well while the claim waits, not paid
    // first and topped up later.
    EXPECT_EQ(MoneyBrain::Instance()->CurrentMoney(), 0);
    Frames(60 * 2);
    EXPECT_EQ(MoneyBrain::Instance()->CurrentMoney(),
              UIBrain::Instance()->currentTemplate->TotalEarned() + MapBrain::kMapBonus)
        << "the payout and the map's bonus";
    Frames(90);
    EXPECT_TRUE(Shown("Canvas/Map/Screen"));
    // The request is still held, so it was the time limit that let the win go on and not a late
    // answer.
    EXPECT_EQ(runtime->ads().HeldCount(), 1);
    for (const auto& e : log.Entries()) EXPECT_NE(e.level, Platform::LogLevel::Error) << e.message;
}

TEST_F(DefaultScreens, TheGameplayStoreButtonOpensTheStoreOverTheLevel) {
    ASSERT_NE(scene, nullptr);
    Frames(3);
    ASSERT_TRUE(Shown("Canvas/GameplayStoreButton"));
    Press("Canvas/GameplayStoreButton");
    // The store opens as a state change: gameplay gives way to CutSceneState while it is up, and
    // closing must bring GamePlayState back. It is closed by a direct call, so the store's own
    // close control is not exercised here.
    EXPECT_EQ(Current(), CutSceneState::Instance());
    EXPECT_TRUE(StoreUIBrain::Instance()->IsGamePlay());
    StoreUIBrain::Instance()->CloseStore();
    EXPECT_EQ(Current(), GamePlayState::Instance());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

// The win advances the missions by the level's counters: kills, kills with the weapon, headshots,
// headshots with the weapon, explosions; a weapon without a mission of its own advances nothing more.
// They advance when the win is paid, with the rest of its outcome.
TEST_F(DefaultScreens, AWinAdvancesTheMissionsByTheLevelsCounters) {
    ASSERT_NE(scene, nullptr);
    Frames(3);
    LevelBrain& level = *LevelBrain::Instance();
    // The three counters get different values, so a mission fed from the wrong one shows a wrong
    // number.
    level.killedRatCountInLevel = 5;
    level.headshootCountInLevel = 2;
    level.explosionCountInLevel = 1;
    GameBrain::Instance()->SuccessLevel();
    Frames(90);
    MissionsBrain& missions = *MissionsBrain::Instance();
    EXPECT_EQ(missions.GetMission("killrat")->CurrentValue(), 0) << "not before the payout";
    Press("Canvas/Success/Body/ContinueButton");
    EXPECT_EQ(missions.GetMission("killrat")->CurrentValue(), 5);
    // The 5 kills count twice, for the general mission and for the mission of the weapon in hand.
    // Missions of weapons not in hand stay at 0, as the shotgun's does below.
    EXPECT_EQ(missions.GetMission("killrat-pistol")->CurrentValue(), 5) << "the starter weapon";
    EXPECT_EQ(missions.GetMission("killrat-shotgun")->CurrentValue(), 0);
    EXPECT_EQ(missions.GetMission("headshot")->CurrentValue(), 2);
    EXPECT_EQ(missions.GetMission("headshot-sniper")->CurrentValue(), 0);
    EXPECT_EQ(missions.GetMission("explodebarrel")->CurrentValue(), 1);
    for (const auto& e : log.Entries()) EXPECT_NE(e.level, Platform::LogLevel::Error) << e.message;
}

// A weapon with a headshot mission of its own: that mission counts the headshots, not the kills.
TEST_F(DefaultScreens, AWeaponsHeadshotMissionAdvancesByItsHeadshots) {
    ASSERT_NE(scene, nullptr);
    Frames(3);
    WeaponsBrain& weapons = *WeaponsBrain::Instance();
    weapons.UnlockWeapon("sniper");
    // The switch comes before the win, so the sniper is the weapon in hand when the payout
    // advances the missions.
    weapons.SetCurrentWeapon("sniper");
    LevelBrain& level = *LevelBrain::Instance();
    level.killedRatCountInLevel = 5;
    level.headshootCountInLevel = 2;
    GameBrain::Instance()->SuccessLevel();
    Frames(90);
    Press("Canvas/Success/Body/ContinueButton");
    MissionsBrain& missions = *MissionsBrain::Instance();
    EXPECT_EQ(missions.GetMission("headshot-sniper")->CurrentValue(), 2);
    EXPECT_EQ(missions.GetMission("headshot-airrifle")->CurrentValue(), 0);
    // The 5 kills do not reach the starter weapon's mission, because the pistol is no longer in
    // hand.
    EXPECT_EQ(missions.GetMission("killrat-pistol")->CurrentValue(), 0);
    // The general mission advances by the same 2 headshots: a weapon's own mission counts in
    // addition to it, not in its place.
    EXPECT_EQ(missions.GetMission("headshot")->CurrentValue(), 2);
}

}  // namespace
