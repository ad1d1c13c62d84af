// Missions: progress stepped by name and kept in the save, the rows' texts and buttons, claims
// paid once directly or after an advertisement, the panel, and the list's content rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_brain.hpp"
#include "framework/utilities/utilities.hpp"
#include "game_types.hpp"
#include "platform/content/content_checks.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "progression/coins/money_brain.hpp"
#include "progression/map/map_brain.hpp"
#include "progression/missions/missions_brain.hpp"
#include "support/memory_services.hpp"

namespace {

using Platform::AdOutcome;

// The authored part of a mission. Boot adds the text and the two buttons that a row also needs.
struct MissionRow {
    std::string name;
    int target;
    int reward;
};

struct MissionsFixture : ::testing::Test {
    // Declared before the scope that is built from it, so it is destroyed after that scope.
    Platform::MemorySink log;
    Platform::ScopedLogSink logScope{log};
    TestSupport::MemoryEngine game;
    // Null until the first Boot, which creates both managers; later calls keep them.
    MoneyBrain* money = nullptr;
    AdsBrain* ads = nullptr;
    Platform::SceneObject* panel = nullptr;
    Platform::Scrollbar* scrollbar = nullptr;

    // A missions manager over one row per mission, as a scene creates it.
    MissionsBrain* Boot(const std::vector<MissionRow>& authored) {
        // Each call builds a new root, panel and list, while the money, the advertisements and the
        // save carry over. A second call in one test therefore acts as a restart on the same save.
        Platform::SceneObject* root = Platform::SceneObject::Create("Scene");
        if (!money) {
            money = Platform::SceneObject::Create("Money", root)->AddComponent<MoneyBrain>();
            ads = Platform::SceneObject::Create("Ads", root)->AddComponent<AdsBrain>();
        }
        panel = Platform::SceneObject::Create("Panel", root);
        panel->SetActive(false);
        scrollbar = Platform::SceneObject::Create("Scrollbar", root)->AddComponent<Platform::Scrollbar>();
        Platform::SceneObject* holder = Platform::SceneObject::Create("MissionsBrain", root);
        // Kept inactive until the panel, scrollbar and rows are assigned, so the manager first
        // becomes active with its whole list in place.
        holder->SetActive(false);
        auto* brain = holder->AddComponent<MissionsBrain>();
        brain->parent = panel;
        brain->scrollbar = scrollbar;
        for (const MissionRow& a : authored) {
            Platform::SceneObject* row = Platform::SceneObject::Create(a.name, panel);
            Mission m;
            m.missionName = a.name;
            m.missionTarget = a.target;
            m.rewardCoin = a.reward;
            m.missionProgressText =
                Platform::SceneObject::Create("Progress", row)->AddComponent<Platform::Text>();
            m.claimButton = Platform::SceneObject::Create("Claim", row)->AddComponent<Platform::Button>();
            m.claim2XButton = Platform::SceneObject::Create("Claim2x", row)->AddComponent<Platform::Button>();
            brain->missions.push_back(m);
        }
        holder->SetActive(true);
        return brain;
    }
    static std::string Text(const Mission& m) { return m.missionProgressText->text(); }
    // Whether the plain and the doubled claim can be pressed.
    static std::pair<bool, bool> Buttons(const Mission& m) {
        return {m.claimButton->interactable(), m.claim2XButton->interactable()};
    }
    // An advertisement asked for by Claim2xButton stays pending until this runs. Tests use the gap
    // before it to press other buttons or destroy the manager.
    void DeliverAds() {
        game.ads.Tick();
        game.Frame();
    }
};

TEST_F(MissionsFixture, ProgressIsSteppedByExactNameKeptInTheSaveAndShownClamped) {
    // Two rows share the name killrat with targets 50 and 5, to tell what belongs to the name from
    // what belongs to the row.
    MissionsBrain* brain = Boot({{"killrat", 50, 200}, {"headshot-sniper", 10, 100}, {"killrat", 5, 999}});
    // Written behind the manager's back after Boot. The step of 10 must start from the saved 49,
    // giving 59.
    game.prefs.SetInt("killrat_mission_value", 49);
    brain->StepUpMission("killrat", 10);
    brain->StepUpMission("KillRat", 100);   // names are case-sensitive
    brain->StepUpMission("headshot", 100);  // no such mission
    brain->StepUpMission("headshot-sniper", 3);

    EXPECT_EQ(game.prefs.GetInt("killrat_mission_value"), 59) << "progress is not capped";
    EXPECT_EQ(game.prefs.GetInt("headshot-sniper_mission_value"), 3);
    const Mission& kills = brain->missions[0];
    EXPECT_EQ(Text(kills), "50/50");
    EXPECT_EQ(Buttons(kills), std::make_pair(true, true));
    EXPECT_EQ(Text(brain->missions[1]), "3/10");
    EXPECT_EQ(Buttons(brain->missions[1]), std::make_pair(false, true)) << "the doubled claim is always open";
    EXPECT_EQ(Text(brain->missions[2]), "") << "only the first mission of a name is stepped";
    // Opening refreshes every row, including the second killrat one, where the shared 59 is shown
    // clamped to its target of 5.
    brain->OpenPanel();
    EXPECT_EQ(Text(brain->missions[2]), "5/5") << "missions of one name share their progress";
    EXPECT_EQ(brain->GetMission("killrat"), &brain->missions[0]);
    EXPECT_EQ(brain->GetMission("explodebarrel"), nullptr);

    // Progress never wraps around.
    brain->StepUpMission("headshot-sniper", 2147483647);
    // The saved 3 plus 2147483647 would overflow an int, so the sum stops at the largest int.
    EXPECT_EQ(brain->missions[1].CurrentValue(), 2147483647);
    EXPECT_EQ(Text(brain->missions[1]), "10/10");
}

TEST_F(MissionsFixture, AClaimPaysOnceAndClosesTheRowForGood) {
    // The second mission has a target of 0 and so is complete without any step.
    MissionsBrain* brain = Boot({{"killrat", 10, 200}, {"explodebarrel", 0, 50}});
    brain->StepUpMission("killrat", 12);
    EXPECT_TRUE(brain->CanClaim());
    brain->ClaimButton(0);
    EXPECT_EQ(money->CurrentMoney(), 200);
    EXPECT_EQ(game.prefs.GetInt("killrat_mission_claimed"), 1);
    // The doubled claim, open even for unfinished missions, closes as well once the reward is
    // taken.
    EXPECT_EQ(Buttons(brain->missions[0]), std::make_pair(false, false));

    brain->ClaimButton(0);
    EXPECT_EQ(money->CurrentMoney(), 200) << "a claimed mission paid again";
    // Counting goes on after the claim, from 12 to 42, but neither the step nor the refresh may
    // open the buttons again.
    brain->StepUpMission("killrat", 30);
    brain->OpenPanel();
    EXPECT_EQ(Buttons(brain->missions[0]), std::make_pair(false, false));
    EXPECT_EQ(game.prefs.GetInt("killrat_mission_value"), 42);

    // A target of 0 is reached from the start; once it is claimed nothing is waiting.
    EXPECT_TRUE(brain->CanClaim());
    brain->ClaimButton(1);
    EXPECT_FALSE(brain->CanClaim());
    EXPECT_EQ(money->CurrentMoney(), 250);

    // After a restart the same save reads back.
    MissionsBrain* again = Boot({{"killrat", 10, 200}});
    // The new rows have empty texts, so what they show after opening comes from the saved 42 and
    // the saved claim.
    again->OpenPanel();
    EXPECT_TRUE(again->missions[0].IsRewardClaimed());
    EXPECT_EQ(Text(again->missions[0]), "10/10");
    EXPECT_EQ(Buttons(again->missions[0]), std::make_pair(false, false));
}

TEST_F(MissionsFixture, TheDoubledClaimPaysOnceWhateverElseIsPressedWhileItsAdvertisementShows) {
    MissionsBrain* brain = Boot({{"headshot", 20, 300}});
    brain->StepUpMission("headshot", 4);  // unfinished: the doubled claim still pays

    // A refused advertisement pays nothing and leaves the mission unclaimed, so the same button
    // can be tried again.
    game.ads.SetPolicy(AdOutcome::Refuse);
    brain->Claim2xButton(0);
    DeliverAds();
    EXPECT_EQ(money->CurrentMoney(), 0);
    EXPECT_FALSE(brain->missions[0].IsRewardClaimed());

    game.ads.SetPolicy(AdOutcome::Reward);
    brain->Claim2xButton(0);
    brain->Claim2xButton(0);  // pressed again while it shows
    // The count runs over the whole test. The refused request and the first press under the new
    // policy make 2, and the second press adds none.
    EXPECT_EQ(game.ads.ShownCount(AdsBrain::kPlacement), 2) << "one refused, one showing";
    EXPECT_EQ(game.events.CountDesign("Rewarded_MissionClaimx2"), 2);
    DeliverAds();
    // The amount is rewardCoin itself, 300 and not 600, and progress of 4 out of 20 does not hold
    // it back.
    EXPECT_EQ(money->CurrentMoney(), 300) << "the doubled claim pays the reward once";
    EXPECT_TRUE(brain->missions[0].IsRewardClaimed());
    EXPECT_EQ(Buttons(brain->missions[0]), std::make_pair(false, false));

    brain->Claim2xButton(0);
    DeliverAds();
    EXPECT_EQ(game.ads.ShownCount(AdsBrain::kPlacement), 2) << "a claimed mission asked for an advertisement";
    EXPECT_EQ(money->CurrentMoney(), 300);
}

TEST_F(MissionsFixture, APlainClaimDuringThePendingAdvertisementLeavesItNothingToPay) {
    MissionsBrain* brain = Boot({{"killrat", 5, 100}});
    brain->StepUpMission("killrat", 5);
    brain->Claim2xButton(0);
    // Pays 100 while the advertisement is still pending. Its result then finds the mission
    // claimed, so the total stays at 100.
    brain->ClaimButton(0);
    DeliverAds();
    EXPECT_EQ(money->CurrentMoney(), 100);
}

TEST_F(MissionsFixture, AnAdvertisementOutlivingTheManagerPaysNothing) {
    MissionsBrain* brain = Boot({{"killrat", 5, 100}});
    brain->Claim2xButton(0);
    // Destroys the manager between the request and its result. The money manager sits on an object
    // of its own, so the balance can still be read.
    Platform::DestroyImmediate(&brain->gameObject());
    DeliverAds();
    EXPECT_EQ(money->CurrentMoney(), 0);
    EXPECT_EQ(game.prefs.GetInt("killrat_mission_claimed"), 0);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0) << "the result reached the manager that is gone";
}

TEST_F(MissionsFixture, IndicesOutsideTheListAreRefused) {
    MissionsBrain* brain = Boot({{"killrat", 5, 100}});
    // The list holds one mission, so 0 is the only valid index and these are its nearest
    // neighbours on both sides.
    for (int index : {-1, 1}) {
        EXPECT_THROW(brain->ClaimButton(index), Platform::IndexOutOfRangeError) << index;
        EXPECT_THROW(brain->Claim2xButton(index), Platform::IndexOutOfRangeError) << index;
    }
    // The index is refused before anything is asked for or paid.
    EXPECT_EQ(game.ads.ShownCount(AdsBrain::kPlacement), 0);
    EXPECT_EQ(money->CurrentMoney(), 0);
}

TEST_F(MissionsFixture, ThePanelOpensRefreshedAndClosingItSetsTheMapBadge) {
    auto* map = Platform::SceneObject::Create("Map")->AddComponent<MapBrain>();
    map->missionsBadge = Platform::SceneObject::Create("Badge");
    MissionsBrain* brain = Boot({{"killrat", 5, 100}, {"headshot", 5, 100}});
    // Set directly in the save, so the row can only show it if opening the panel reads the
    // progress again.
    game.prefs.SetInt("killrat_mission_value", 7);
    brain->OpenPanel();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Text(brain->missions[0]), "5/5");
    // Moved away from 0 so that the reset on closing can be seen.
    scrollbar->SetValue(0.7f);
    brain->ClosePanel();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(scrollbar->value(), 0.0f);
    EXPECT_TRUE(map->missionsBadge->activeSelf());

    brain->OpenPanel();
    // Takes the only waiting reward, as headshot is still at 0 of 5. Closing the panel can then
    // turn the badge off.
    brain->ClaimButton(0);
    EXPECT_TRUE(map->missionsBadge->activeSelf()) << "the badge waits for the panel to close";
    brain->ClosePanel();
    EXPECT_FALSE(map->missionsBadge->activeSelf());
}

TEST_F(MissionsFixture, TheMapShowsTheKillCounterAndWhetherARewardWaits) {
    auto* map = Platform::SceneObject::Create("Map")->AddComponent<MapBrain>();
    map->missionsBadge = Platform::SceneObject::Create("Badge");
    map->totalKilledRatText = Platform::SceneObject::Create("Total")->AddComponent<Platform::Text>();
    // killrat stands second, so the map has to find it by name. Its target of 5000 keeps 1234
    // kills from counting as a waiting reward.
    MissionsBrain* brain = Boot({{"headshot", 5, 100}, {"killrat", 5000, 100}});
    brain->StepUpMission("killrat", 1234);
    map->SetEnableMap();
    EXPECT_EQ(map->totalKilledRatText->text(), Vantor::Scripts::Utilities::Utilities::FormatScore(1234));
    EXPECT_FALSE(map->missionsBadge->activeSelf());
    brain->StepUpMission("headshot", 5);
    // The map is enabled again because this call is what brings the badge up to date here.
    map->SetEnableMap();
    EXPECT_TRUE(map->missionsBadge->activeSelf());
}

// The list's content rules, as content loading applies them.
struct Recorder : Platform::FieldProblems {
    // Paths in the order they were reported. They are copied into strings because a view need not
    // outlive the call, and the messages are dropped.
    std::vector<std::string> fields;
    void Fail(std::string_view field, std::string_view) override { fields.emplace_back(field); }
};

TEST_F(MissionsFixture, ContentRulesRefuseNegativeTargetsAndAListWithoutTheKillCounter) {
    ratshot::RegisterGameTypes();
    struct Case {
        std::vector<MissionRow> missions;
        // The exact paths expected, in order, with indices counted from 0; empty when the list is
        // accepted.
        std::vector<std::string> fields;
    };
    // A target and a reward of 0 pass, while -1 and -5 do not. A list with only killrat-pistol
    // lacks the plain killrat counter, and since no single row is to blame, the path names the
    // whole list.
    const Case cases[] = {
        {{{"killrat", 0, 0}, {"headshot", 20, 300}}, {}},
        {{{"killrat", 10, 100}, {"headshot", -1, 300}}, {"missions/1/missionTarget"}},
        {{{"killrat", 10, -5}}, {"missions/0/rewardCoin"}},
        {{{"", 10, 5}, {"killrat", 1, 1}}, {"missions/0/missionName"}},
        {{{"killrat-pistol", 10, 100}}, {"missions"}},
    };
    for (const Case& c : cases) {
        MissionsBrain* brain = Boot(c.missions);
        Recorder problems;
        Platform::ContentChecks::CheckObject(*brain, problems);
        EXPECT_EQ(problems.fields, c.fields) << (c.missions.empty() ? "" : c.missions[0].name);
    }
}

}  // namespace
