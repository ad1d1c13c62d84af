// A bonus level through a booted game: the countdown, the extra-time offer refused and watched,
// the end from every cause, and nothing acting once it has ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_brain.hpp"
#include "framework/startup/game_brain.hpp"
#include "framework/states/states.hpp"
#include "framework/ui/ui_template.hpp"
#include "shooting/aim/rig_fixture.hpp"
#include "targets/bonus/bonus_level_contoller.hpp"

namespace {

using namespace RigTest;
using namespace Vantor::Core::States;
using Platform::AdOutcome;
using Platform::Color;

// Plays a bonus level built by hand on the rig fixture through each way it can end. Start() lays
// out the interface, timer bar, offer panel and advertisement gateway, then boots the level and
// stops as the countdown begins; the other helpers and the tests use the pointers it fills in.
// From there a test moves on by running frames, by calling the controller's claim and decline
// methods directly, and by DeliverAds(), which lets a pending advertisement's result through.
// Outcomes are read from the game state, the bar, the two panels and the number of "complete"
// progression events.
constexpr Color kGreen{0, 1, 0, 1};
// Not pure yellow: the green is about 0.922 and the blue about 0.016, so comparing with {1, 1, 0}
// would fail.
constexpr Color kYellow{1, 235 / 255.0f, 4 / 255.0f, 1};

// Alpha is not compared.
void ExpectColor(Color actual, Color expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
}

struct BonusTest : RigFixture {
    Rig rig;
    BonusLevelContoller* bonus = nullptr;
    Platform::Image* fill = nullptr;
    Platform::SceneObject* timer = nullptr;
    Platform::SceneObject* outOfTime = nullptr;
    AdsBrain* ads = nullptr;

    // A bonus level of two groups with a 20-second first countdown, the timer bar, the screen
    // controller with its out-of-time panel, and the advertisement gateway.
    void Start(std::vector<int> groups = {2, 1}) {
        BuildInterface();
        timer = Platform::SceneObject::Create("BonusTimer");
        // Hidden before the boot, because the wait that ends Start() takes the bar becoming active
        // as the sign that the countdown began.
        timer->SetActive(false);
        fill = Platform::SceneObject::Create("Fill", timer)->AddComponent<Platform::Image>();
        uiBrain->timerFillImage = fill;
        auto* screens =
            Platform::SceneObject::Create("Screens")->AddComponent<Vantor::Core::UI::UITemplate>();
        outOfTime = Platform::SceneObject::Create("OutOfTime");
        // Hidden for the same reason: TimeOut() waits for this panel to become active.
        outOfTime->SetActive(false);
        screens->outOfAmmoPanel = outOfTime;
        uiBrain->currentTemplate = screens;
        ads = Platform::SceneObject::Create("Ads")->AddComponent<AdsBrain>();

        BuildLevel(groups, 0.5f, LevelType::Bonus);
        // The controller is set up on the template before Boot(). The one the tests drive is
        // fetched afterwards from the booted level.
        auto* controller = templates.back()->AddComponent<BonusLevelContoller>();
        controller->bonusLevelTime = 20;
        templates.back()->GetComponentInChildren<LevelScenario>()->bonusLevelContoller = controller;
        rig = Boot();
        bonus = rig.level->GetComponent<BonusLevelContoller>();
        // Stops on the frame the countdown starts.
        ASSERT_TRUE(RunUntil([&] { return timer->activeSelf(); }));
    }
    State* Current() const { return gameBrain->CurrentState(); }
    // Declared won: the success state, or the cut-scene the win screen holds it in.
    bool Won() const {
        return Current() == LevelSuccessState::Instance() ||
               (Current() == CutSceneState::Instance() &&
                gameBrain->PreviousState() == LevelSuccessState::Instance());
    }
    void Run(double seconds) {
        // Adding kFrame over and over gathers rounding error. Without the small margin, a sum
        // ending a hair below `seconds` would run one frame too many.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) Frame(kFrame);
    }
    // Runs out the first countdown.
    void TimeOut() {
        // The limit leaves 5 seconds to spare over the 20-second countdown.
        ASSERT_TRUE(RunUntil([&] { return outOfTime->activeSelf(); }, 25.0));
    }
    // Ticks the advertisement service, then runs one frame so that the game can act on the result.
    // A test makes a result late by doing other things between the claim and this call.
    void DeliverAds() {
        services.ads.Tick();
        Frame(kFrame);
    }
    // Counts the wins reported to analytics. A level won twice would still be in the success
    // state, so only this number shows the repeat.
    int Wins() const {
        int n = 0;
        for (const std::string& p : Progressions()) n += p.starts_with("complete") ? 1 : 0;
        return n;
    }
    // A bullet entering a rat's head volume, then its body volume, as the physics step reports it.
    void Shoot(Platform::SceneObject* rat) {
        Platform::SceneObject* bullet = Platform::SceneObject::Create("Bullet");
        bullet->SetTag("Bullet");
        auto* volume = bullet->AddComponent<Platform::SphereCollider>();
        auto* body = rat->FindChild("Body")->GetComponent<RatKillTrigger>();
        auto* head = Platform::SceneObject::Create("Head", rat)->AddComponent<HeadShoot>();
        head->ratKillTrigger = body;
        head->OnTriggerEnter(*volume);
        body->OnTriggerEnter(*volume);
    }
    // Clears a one-rat level, in the first countdown or five seconds into the extra time.
    void ClearDuring(bool extraTime) {
        // One group of one rat, so a single shot clears the level.
        Start({1});
        ASSERT_TRUE(RunUntil([&] { return rig.camera->zoomProgress == ZP::ZoomOut; }));
        if (extraTime) {
            TimeOut();
            bonus->OutOfAmmoClaimed();
            DeliverAds();
            Run(5.0);
            ASSERT_EQ(Current(), GamePlayState::Instance());
        }
        Shoot(rig.rats[0][0]);
        EXPECT_EQ(levelBrain->headshootCountInLevel, 1);
        EXPECT_TRUE(Won()) << "no pause before a bonus level's win";
        EXPECT_FALSE(timer->activeSelf());
        EXPECT_EQ(Wins(), 1);
        // Outlasts whichever countdown was stopped: less than 20 seconds were left of the first,
        // or 45 - 5 = 40 of the extra time. One still running would end in here and raise Wins()
        // to 2.
        Run(50.0);
        EXPECT_EQ(Wins(), 1) << "the stopped timer ended the level again";
        EXPECT_TRUE(Won());
    }
};

TEST_F(BonusTest, TheFirstCountdownDrainsToHalfInGameTimeThenHoldsTheGameForTheOffer) {
    Start();
    EXPECT_TRUE(timer->activeSelf());
    ExpectColor(fill->color(), kGreen);
    Run(10.0);
    // The first countdown drains only half the bar: 1 - 0.5 * 10 / 20 = 0.75. After 15 seconds of
    // play it is 1 - 0.5 * 15 / 20 = 0.625.
    EXPECT_NEAR(fill->fillAmount(), 0.75f, 0.01f);

    // Paused: the bar stands still, and resuming neither restarts nor skips the countdown.
    gameBrain->SetState(PauseState::Instance());
    Run(5.0);
    EXPECT_NEAR(fill->fillAmount(), 0.75f, 0.01f);
    gameBrain->SetState(GamePlayState::Instance());
    Run(5.0);
    EXPECT_NEAR(fill->fillAmount(), 0.625f, 0.01f);
    // Still 20 after 15 seconds of play, so this value is not the time left.
    EXPECT_EQ(bonus->currCountdownValue, 20);

    // Read after 10 + 5 seconds of play, so 5 of the 20 remain. Had the 5 paused seconds counted,
    // the panel would be up already and the difference near 0.
    const double resumedAt = Platform::Time::time();
    TimeOut();
    EXPECT_NEAR(Platform::Time::time() - resumedAt, 5.0, 0.05) << "the countdown took the pause as game time";
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 1e-4);
    EXPECT_EQ(Current(), CutSceneState::Instance());
    EXPECT_TRUE(timer->activeSelf());
    EXPECT_EQ(Wins(), 0);
}

TEST_F(BonusTest, TheOfferRefusedThenDeclinedWinsAtOnce) {
    Start();
    TimeOut();
    services.ads.SetPolicy(AdOutcome::Refuse);
    bonus->OutOfAmmoClaimed();
    DeliverAds();
    // The claim is recorded even though the advertisement was refused.
    EXPECT_EQ(events.CountDesign("Rewarded_BonusExtraTime_Level:1"), 1);
    EXPECT_TRUE(outOfTime->activeSelf()) << "a refused advertisement leaves the offer up";
    EXPECT_EQ(Current(), CutSceneState::Instance());
    EXPECT_EQ(Wins(), 0);

    bonus->OutOfAmmoRejected();
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Debug, "rejected"));
    EXPECT_FALSE(outOfTime->activeSelf());
    EXPECT_FALSE(timer->activeSelf());
    EXPECT_TRUE(Won());
    EXPECT_EQ(Wins(), 1);
    ExpectColor(fill->color(), kGreen);
}

TEST_F(BonusTest, TheOfferWatchedGivesFortyFiveYellowSecondsThenWins) {
    Start();
    TimeOut();
    bonus->OutOfAmmoClaimed();
    bonus->OutOfAmmoClaimed();  // pressed again while the advertisement is showing
    EXPECT_EQ(services.ads.ShownCount(AdsBrain::kPlacement), 1);
    DeliverAds();
    EXPECT_EQ(Current(), GamePlayState::Instance());
    EXPECT_FALSE(outOfTime->activeSelf());
    ExpectColor(fill->color(), kYellow);
    EXPECT_EQ(bonus->leftCountDown, 45);
    Run(22.5);
    // Unlike the first countdown, the extra time drains the whole bar: 1 - 22.5 / 45 = 0.5.
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.01f);
    EXPECT_EQ(Wins(), 0);
    // Brings the total to 45.5 seconds, just past the 45 granted.
    Run(23.0);
    EXPECT_TRUE(Won());
    EXPECT_FALSE(timer->activeSelf());
    ExpectColor(fill->color(), kGreen);
    EXPECT_EQ(Wins(), 1);
}

TEST_F(BonusTest, ClearingEveryRatDuringTheFirstCountdownWinsAtOnce) {
    ClearDuring(false);
}

TEST_F(BonusTest, ClearingEveryRatDuringTheExtraTimeWinsAtOnce) {
    ClearDuring(true);
}

TEST_F(BonusTest, NothingActsOnceTheLevelHasEnded) {
    Start();
    TimeOut();
    bonus->OutOfAmmoClaimed();  // its result arrives after the decline
    bonus->OutOfAmmoRejected();
    ASSERT_TRUE(Won());
    // Taken after the win and before the late calls, so any change below comes from those calls.
    const int kills = levelBrain->killedRatCountInLevel;
    const int headshots = levelBrain->headshootCountInLevel;

    DeliverAds();
    Shoot(rig.rats[0][0]);  // a bullet still in flight
    bonus->OutOfAmmoRejected();
    bonus->LevelEndOffer();
    bonus->OnAmmoOut();
    bonus->AfterClaimAds();
    bonus->StartX();
    // Longer than the 45 seconds of extra time, so a countdown restarted by any of the calls above
    // would run out here and show as a second win.
    Run(60.0);

    EXPECT_EQ(levelBrain->killedRatCountInLevel, kills);
    EXPECT_EQ(levelBrain->headshootCountInLevel, headshots);
    EXPECT_TRUE(rig.rats[0][0]->activeSelf()) << "the late bullet killed a rat";
    EXPECT_TRUE(Won());
    EXPECT_FALSE(timer->activeSelf());
    EXPECT_FALSE(outOfTime->activeSelf());
    EXPECT_EQ(Wins(), 1);
}

TEST_F(BonusTest, APendingAdvertisementDiesWithTheLevel) {
    Start();
    TimeOut();
    bonus->OutOfAmmoClaimed();
    // `bonus` points into the destroyed level from here on and must not be used.
    Platform::DestroyImmediate(rig.level);
    DeliverAds();
    EXPECT_EQ(Current(), CutSceneState::Instance()) << "the result reached a controller that is gone";
    // The panel and the bar were created outside the level, so destroying it does not remove them;
    // they have to be hidden as it goes.
    EXPECT_FALSE(outOfTime->activeSelf());
    EXPECT_FALSE(timer->activeSelf());
}

TEST_F(BonusTest, TheCountdownDiesWithTheLevel) {
    Start();
    Platform::DestroyImmediate(rig.level);
    // Passes the 20-second mark. A surviving countdown would raise the offer and put the game in
    // the cut-scene state.
    Run(30.0);
    EXPECT_EQ(Current(), GamePlayState::Instance()) << "the countdown outlived its level";
    EXPECT_FALSE(outOfTime->activeSelf());
    EXPECT_FALSE(timer->activeSelf());
}

}  // namespace
