// The default pack's missions: the list the game relies on, every row's buttons naming their own
// mission, and a claim paying with the coin burst.
#include <gtest/gtest.h>

#include <string>

#include "framework/pool/pool_brain.hpp"
#include "platform/ui/button.hpp"
#include "progression/coins/money_brain.hpp"
#include "progression/map/map_brain.hpp"
#include "progression/missions/missions_brain.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "targets/rats/default_level_fixture.hpp"

namespace RatTest {
namespace {

// Tests start from a game booted by the base fixture in SetUp, so the static helpers can read the
// brains' singletons directly.
struct DefaultMissions : DefaultLevel {
    void SetUp() override { Boot(1); }
    static MissionsBrain& Missions() { return *MissionsBrain::Instance(); }
    // Walks the pools for the one named "CoinImage" and returns how many of its objects are
    // active. A missing pool gives -1, so the test's "greater than 0" check fails both for an
    // absent pool and for one with no coin out.
    static int CoinsInFlight() {
        for (const auto& p : Vantor::Core::Pool::PoolBrain::Instance()->pools)
            if (p.data->poolName == "CoinImage") return static_cast<int>(p.activeObjects.size());
        return -1;
    }
};

TEST_F(DefaultMissions, TheListHoldsTheCountersOfEveryKindWithRowsOfTheirOwn) {
    MissionsBrain& brain = Missions();
    for (const char* name : {"killrat", "headshot", "explodebarrel"})
        EXPECT_NE(brain.GetMission(name), nullptr) << name;
    // Per-weapon missions are looked up as a prefix plus the gun's name. The flag gathers over the
    // guns, so a single weapon with either mission is enough to pass.
    bool perWeapon = false;
    for (const auto& gun : WeaponsBrain::Instance()->allGuns)
        perWeapon |=
            brain.GetMission("killrat-" + gun->gunName) || brain.GetMission("headshot-" + gun->gunName);
    EXPECT_TRUE(perWeapon);
    for (const Mission& m : brain.missions) {
        SCOPED_TRACE(m.missionName);
        ASSERT_TRUE(m.missionProgressText && m.claimButton && m.claim2XButton);
        // Two separate buttons are needed, since a shared one could not tell a plain claim from a
        // doubled one.
        EXPECT_NE(m.claimButton.get(), m.claim2XButton.get());
    }
}

TEST_F(DefaultMissions, EachRowsClaimPaysItsOwnMissionWithACoinBurst) {
    MissionsBrain& brain = Missions();
    MoneyBrain& money = *MoneyBrain::Instance();
    brain.OpenPanel();
    for (std::size_t i = 0; i < brain.missions.size(); ++i) {
        // Taken by reference, so that progress and the claimed flag are those of the brain's own
        // entry and not of a copy.
        Mission& m = brain.missions[i];
        SCOPED_TRACE(m.missionName);
        EXPECT_FALSE(m.claimButton->Click()) << "an unfinished mission's claim is closed";
        m.ChangeValue(m.missionTarget);
        // Read after the progress is added and right before the click, so the difference is this
        // claim's pay alone. A button wired to another row would leave this mission unclaimed.
        const int before = money.CurrentMoney();
        ASSERT_TRUE(m.claimButton->Click());
        EXPECT_EQ(money.CurrentMoney() - before, m.rewardCoin);
        EXPECT_TRUE(m.IsRewardClaimed());
        EXPECT_GT(CoinsInFlight(), 0);
        EXPECT_FALSE(m.claim2XButton->Click()) << "a claimed mission's doubled claim is closed";
    }
    EXPECT_FALSE(brain.CanClaim());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(DefaultMissions, TheMapsButtonOpensThePanelAndClosingItSetsTheBadge) {
    MissionsBrain& brain = Missions();
    MapBrain& map = *MapBrain::Instance();
    Platform::SceneObject& badge = *map.missionsBadge;
    // Overshoots the target of 300 on purpose: the text must stop at 300/300. The finished,
    // unclaimed mission is also what the badge has to show once the panel closes.
    brain.GetMission("killrat")->ChangeValue(1000);
    // The badge hangs under the map's missions button, so the button is reached through the
    // badge's parent.
    auto* open = badge.transform().parent()->gameObject().GetComponent<Platform::Button>();
    ASSERT_NE(open, nullptr);
    open->onClick.Invoke();
    EXPECT_TRUE(brain.parent->activeSelf());
    EXPECT_EQ(brain.GetMission("killrat")->missionProgressText->text(), "300/300");
    brain.parent->FindChild("CloseButton")->GetComponent<Platform::Button>()->onClick.Invoke();
    EXPECT_FALSE(brain.parent->activeSelf());
    EXPECT_TRUE(badge.activeSelf());
}

}  // namespace
}  // namespace RatTest
