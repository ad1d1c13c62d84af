#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/ui/screens_fixture.hpp"

namespace FrameworkTest {
namespace {

using namespace Vantor::Core::States;
using Platform::AdOutcome;
using Vantor::Core::PrefsBrain;
using Strings = std::vector<std::string>;

class SuccessFlow : public ScreensFixture {
  protected:
    SuccessFlow() {
        AddRigLevel("Cellar")->earnMoney = 100;
        AddRigLevel("Barn")->earnMoney = 100;
    }
    void Play() {
        Boot();
        Frames(2);
        ASSERT_EQ(CurrentState(), GamePlayState::Instance());
    }
    // Wins the level being played with these counters and lets the win screen settle.
    void Win(int kills = 0, int headshots = 0, int chestCoins = 0) {
        levelBrain->killedRatCountInLevel = kills;
        levelBrain->headshootCountInLevel = headshots;
        levelBrain->earnedMoneyFromChest = chestCoins;
        gameBrain->SuccessLevel();
        Frame();
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product just short of a whole
    // number does not lose one: 0.3 seconds gives 18 frames.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    // From the win screen through the map into the next level, its number one higher.
    void Replay() {
        // The wait lets the fade finish and the map choose the next level before GoNextLevel is
        // called.
        Seconds(1.5);
        screens->GoNextLevel();
        Frames(2);
    }
    bool Shown(const Platform::Ref<Platform::Button>& b) const { return b->gameObject().activeSelf(); }
};

TEST_F(SuccessFlow, PaysTheLevelsCoinsTimesTheClaimedMultiplier) {
    struct Case {
        const char* name;
        int kills, headshots, earnMoney, chestCoins;
        float coeff;
        AdOutcome ad;
        int total, paid;
    };
    const Case cases[] = {
        {"plain", 10, 3, 100, 25, 1.0f, AdOutcome::Reward, 415, 415},
        {"watched 2.5", 10, 3, 100, 25, 2.5f, AdOutcome::Reward, 415, 1037},
        {"refused 2.5", 10, 3, 100, 25, 2.5f, AdOutcome::Refuse, 415, 415},
        {"unavailable 2", 10, 3, 100, 25, 2.0f, AdOutcome::Unavailable, 415, 415},
        {"90 at 1.3", 0, 0, 90, 0, 1.3f, AdOutcome::Reward, 90, 117},
        {"all headshots", 4, 4, 0, 0, 1.0f, AdOutcome::Reward, 200, 200},
        {"below 1 is 1", 5, 0, 0, 0, 0.5f, AdOutcome::Reward, 100, 100},
        {"nothing earned", 0, 0, 0, 0, 2.0f, AdOutcome::Reward, 0, 0},
    };
    Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& level : levelAssets) level->earnMoney = c.earnMoney;
        services.ads.SetPolicy(c.ad);
        const int before = money->CurrentMoney();
        Win(c.kills, c.headshots, c.chestCoins);
        EXPECT_EQ(screens->TotalEarned(), c.total);
        EXPECT_EQ(CurrentState(), CutSceneState::Instance());
        EXPECT_EQ(ShownPanels(), Strings{"Success"});
        screens->NextLevelButton(c.coeff);
        DeliverAds();
        // The map's bonus is saved with the payout; the map only counts it up.
        EXPECT_EQ(money->CurrentMoney() - before, c.paid + MapBrain::kMapBonus);
        EXPECT_EQ(ShownPanels(), Strings{});
        Seconds(1.5);
        EXPECT_FALSE(screens->blackScreen->gameObject().activeSelf());
        EXPECT_EQ(ShownPanels(), Strings{"Map"}) << "the fade ends on the map";
        EXPECT_EQ(events.CountDesign("Rewarded_WinPanelClaim"), services.ads.ShownCount());
        Replay();
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(SuccessFlow, TheWinScreenCountsUpOverTheKillsOrOneSecond) {
    Play();
    // The expected times fit 0.08 seconds a kill with a floor of one second: 10 kills give 0.8,
    // raised to 1, and 30 give 2.4. The text is checked shortly before and after each end.
    Win(10, 3, 25);
    EXPECT_EQ(screens->earnedLevelCoinText->text(), "+100");
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, "Target Time : 1"));
    Seconds(0.5);
    EXPECT_NE(screens->totalEarnedCoinText->text(), "+415");
    Seconds(0.6);
    EXPECT_EQ(screens->totalEarnedCoinText->text(), "+415");

    screens->NextLevelButton(1.0f);
    Replay();
    Win(30, 0, 0);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, "Target Time : 2.4"));
    Seconds(2.3);
    EXPECT_NE(screens->totalEarnedCoinText->text(), "+700");
    Seconds(0.2);
    EXPECT_EQ(screens->totalEarnedCoinText->text(), "+700");
}

TEST_F(SuccessFlow, OneWinPaysOnce) {
    Play();
    // Presses outside a win do nothing.
    screens->NextLevelButton(1.0f);
    EXPECT_EQ(money->CurrentMoney(), 0);

    Win(5);  // 200 coins
    screens->NextLevelButton(2.0f);
    screens->NextLevelButton(2.0f);  // while the advertisement is pending
    screens->NextLevelButton(1.0f);
    EXPECT_EQ(services.ads.ShownCount(), 1);
    DeliverAds();
    screens->NextLevelButton(1.0f);  // after the payout
    EXPECT_EQ(money->CurrentMoney(), 400 + 100) << "with the map's bonus";

    // The next win pays again; opening the map paid no second bonus.
    Replay();
    Win(5);
    screens->NextLevelButton(1.0f);
    screens->NextLevelButton(1.0f);
    EXPECT_EQ(money->CurrentMoney(), 400 + 100 + 200 + 100);
}

TEST_F(SuccessFlow, AClaimWhoseAdvertisementNeverAnswersPaysAsAfterAFailure) {
    Play();
    services.ads.SetPolicy(AdOutcome::NoAnswer);
    Win(5);  // 200 coins
    screens->NextLevelButton(2.0f);
    Seconds(29.5);
    screens->NextLevelButton(1.0f);  // the claim was pressed: continue waits for its answer
    EXPECT_EQ(money->CurrentMoney(), 0);
    EXPECT_EQ(ShownPanels(), Strings{"Success"});
    Seconds(1.0);
    EXPECT_EQ(money->CurrentMoney(), 200 + MapBrain::kMapBonus)
        << "no answer in 30 s counts as no advertisement";
    Seconds(1.5);
    EXPECT_EQ(ShownPanels(), Strings{"Map"});

    const int onTheMap = money->CurrentMoney();
    services.ads.AnswerHeld(true);
    DeliverAds();
    EXPECT_EQ(money->CurrentMoney(), onTheMap) << "a reward that comes late pays nothing";
    EXPECT_EQ(ShownPanels(), Strings{"Map"});
}

// The index and the number move on together when the win is paid; the map and its play button
// only show and load the level chosen then.
TEST_F(SuccessFlow, ThePayoutSavesTheNextLevelAndThePlayButtonLoadsIt) {
    Play();
    Win(1);
    EXPECT_EQ(PrefsBrain::LevelIndex(), 0);
    EXPECT_EQ(PrefsBrain::LevelNumber(), 1);
    screens->NextLevelButton(1.0f);
    EXPECT_EQ(PrefsBrain::LevelIndex(), 1);
    EXPECT_EQ(PrefsBrain::LevelNumber(), 2);
    EXPECT_EQ(LevelName(), "Cellar") << "still on the level won";
    Seconds(1.5);
    EXPECT_EQ(PrefsBrain::LevelIndex(), 1) << "the map did not move on again";
    EXPECT_EQ(PrefsBrain::LevelNumber(), 2);
    screens->GoNextLevel();
    screens->GoNextLevel();
    EXPECT_EQ(PrefsBrain::LevelIndex(), 1);
    EXPECT_EQ(PrefsBrain::LevelNumber(), 2);
    EXPECT_EQ(LevelName(), "Barn");
    EXPECT_FALSE(Map()->mapParent->activeSelf());
    Frames(2);
    EXPECT_EQ(CurrentState(), GamePlayState::Instance());
    EXPECT_EQ(ShownPanels(), Strings{"Gameplay"});
}

TEST_F(SuccessFlow, OddLevelsOfferTheDoubleClaimAndEvenLevelsTheBar) {
    Play();
    Win();
    // The choice goes by the level number, which starts at 1 and is 2 after Replay.
    EXPECT_TRUE(Shown(screens->claim2xButton));
    EXPECT_FALSE(Shown(screens->claimButton));
    screens->NextLevelButton(1.0f);
    Replay();
    Win();
    EXPECT_TRUE(Shown(screens->claimButton));
    EXPECT_FALSE(Shown(screens->claim2xButton));
}

TEST_F(SuccessFlow, TheChestFillsByNinePercentAndOpensOnTheTwelfthWin) {
    Play();
    Strings shown;
    // Each win adds 9 percent: eleven make 99, and the twelfth is capped at 100 instead of
    // reaching 108.
    for (int win = 1; win <= 12; ++win) {
        SCOPED_TRACE(win);
        Win();
        Seconds(1);
        shown.push_back(screens->percentText->text());
        EXPECT_EQ(screens->IsLootCompleted(), win == 12);
        screens->NextLevelButton(1.0f);
        // The last win leads to the loot screen, so there is no map to leave yet.
        if (win < 12) Replay();
    }
    EXPECT_EQ(shown,
              (Strings{"%9", "%18", "%27", "%36", "%45", "%54", "%63", "%72", "%81", "%90", "%99", "%100"}));
    Seconds(0.5);
    // Full stays stored until the loot screen has granted or been declined.
    EXPECT_EQ(ShownPanels(), Strings{"Loot"});
    EXPECT_EQ(prefs.GetFloat("chestProgress"), 1.0f);
    Loot()->ClosePanel(false);
    EXPECT_EQ(prefs.GetFloat("chestProgress"), 0.0f);
    EXPECT_EQ(ShownPanels(), Strings{"Map"});
    Seconds(1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(SuccessFlow, AClaimedChestGrantsItsPrizeThenFadesToTheMap) {
    // 0.95 plus 0.09 passes 1, so the very first win fills the chest.
    prefs.SetFloat("chestProgress", 0.95f);
    Play();
    Win();
    screens->NextLevelButton(1.0f);
    Seconds(0.5);
    EXPECT_EQ(ShownPanels(), Strings{"Loot"});
    Seconds(2);  // the reveal
    // Read after the level's own payout, so that the difference of 500 is the prize alone.
    const int before = money->CurrentMoney();
    Loot()->Claim();
    DeliverAds();
    EXPECT_EQ(money->CurrentMoney() - before, 500);
    EXPECT_EQ(prefs.GetFloat("chestProgress"), 0.0f);
    EXPECT_TRUE(screens->blackScreen->gameObject().activeSelf());
    Seconds(1.4);
    EXPECT_EQ(ShownPanels(), Strings{"Map"});
    EXPECT_FALSE(screens->blackScreen->gameObject().activeSelf());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(SuccessFlow, TheWinThatFillsTheChestPaysTheWatchedDoubleThenOpensTheChest) {
    prefs.SetFloat("chestProgress", 0.95f);
    services.ads.SetPolicy(AdOutcome::Reward);
    Play();
    const int before = money->CurrentMoney();
    Win();
    ASSERT_TRUE(screens->IsLootCompleted());
    screens->NextLevelButton(2.0f);
    DeliverAds();
    EXPECT_EQ(money->CurrentMoney() - before, 2 * 100 + MapBrain::kMapBonus);
    Seconds(0.5);
    EXPECT_EQ(ShownPanels(), Strings{"Loot"});
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(SuccessFlow, TheWinClipsFirstEventStartsTheBarOnEvenLevels) {
    Play();
    for (int number : {1, 2}) {
        SCOPED_TRACE(number);
        if (number == 2) Replay();
        ASSERT_EQ(PrefsBrain::LevelNumber(), number);
        Win();
        // One frame after the win the clip has not reached its first event; 0.3 seconds later it
        // has.
        EXPECT_FALSE(Bar()->myAnimator->IsPlaying());
        Seconds(0.3);
        EXPECT_EQ(Bar()->myAnimator->IsPlaying(), number % 2 == 0);
        EXPECT_EQ(Bar()->gameObject().FindChild("Visible")->activeSelf(), number % 2 == 0);
        if (number % 2 == 1) {
            EXPECT_EQ(Bar()->currentCoeff, 2.0f) << "odd levels claim a fixed double";
        }
        screens->NextLevelButton(1.0f);
    }
}

TEST_F(SuccessFlow, AChestStoredFullOpensOnTheNextWin) {
    // A process killed between filling the chest and closing the loot screen.
    prefs.SetFloat("chestProgress", 1.0f);
    Play();
    Win();
    EXPECT_TRUE(screens->IsLootCompleted());
    EXPECT_EQ(screens->percentText->text(), "%100");
    EXPECT_EQ(screens->blackImage->fillAmount(), 0.0f);
}

TEST_F(SuccessFlow, AStoredChestProgressIsReadFiniteAndWithinRange) {
    struct Case {
        float stored, read;
    };
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 0.0f},
        {-std::numeric_limits<float>::infinity(), 0.0f},
        {-0.5f, 0.0f},
        {7.0f, 0.0f},
        {1.0f, 1.0f},
        {0.95f, 0.95f},
    };
    Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        prefs.SetFloat("chestProgress", c.stored);
        EXPECT_EQ(UITemplate::LastChestPercent(), c.read);
    }
    // 95 percent: the bar goes to 100 and the chest follows the payout.
    Win();
    EXPECT_EQ(screens->percentText->text(), "%95");
    EXPECT_TRUE(screens->IsLootCompleted());
}

TEST_F(SuccessFlow, EvenAPayoutOfNothingPlaysTheCoinBurst) {
    Play();
    auto& coins = Vantor::Core::Pool::PoolBrain::Instance()->pools.front();
    // Changed while the level is already running, which still counts because the total is worked
    // out at the win.
    levelAssets[0]->earnMoney = 0;
    Win();
    ASSERT_EQ(screens->TotalEarned(), 0);
    screens->NextLevelButton(1.0f);
    // Ten coins fly whatever the amount, so the burst cannot be used to tell how much was paid.
    ASSERT_EQ(coins.activeObjects.size(), 10u);
    for (const auto& coin : coins.activeObjects) EXPECT_EQ(coin->transform().parent(), &screens->transform());
    // The fade completes the burst: the coins still flying land and go back to the pool.
    Seconds(1.4);
    EXPECT_EQ(coins.activeObjects.size(), 0u);
    EXPECT_EQ(ShownPanels(), Strings{"Map"});
}

// Coins of a burst can be taken back before they land: the next level's teardown takes back every
// pooled object. Their flights end there; landing later must neither hand a coin back a second
// time nor take back a coin that a newer burst has since been given.
TEST_F(SuccessFlow, CoinsTakenBackInFlightGoBackOnce) {
    Play();
    auto& coins = Vantor::Core::Pool::PoolBrain::Instance()->pools.front();
    auto pools = Vantor::Core::Pool::PoolBrain::Instance();

    // A burst over a running level (a coin pack bought in the store), then the map's play button.
    screens->BlackscreenCoins(10);
    Seconds(0.5);
    screens->GoNextLevel();
    Frames(2);
    ASSERT_EQ(CurrentState(), GamePlayState::Instance());
    EXPECT_EQ(coins.activeObjects.size(), 0u);
    EXPECT_EQ(coins.passiveObjects.size(), 10u);

    // Taken back, then handed out again to a new burst: the first flights would land first.
    screens->BlackscreenCoins(10);
    Seconds(0.2);
    pools->DestroyAllObjects();
    screens->BlackscreenCoins(10);
    Seconds(0.7);
    EXPECT_EQ(coins.activeObjects.size(), 10u) << "an old flight took back a coin of the new burst";
    Seconds(3.0);
    EXPECT_EQ(coins.activeObjects.size(), 0u);
    EXPECT_EQ(coins.passiveObjects.size(), 10u);
    EXPECT_FALSE(log.Contains(Platform::LogLevel::Warning,
                              "[PoolBrain] Target Object is not in this pools active list : CoinImage"));
}

}  // namespace
}  // namespace FrameworkTest
