// The level scenario's groups and the operations that show, hide, outline and re-animate rats.
#include "targets/scenario/level_scenario.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.hpp"
#include "platform/animation/animation_player.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/render/outline.hpp"
#include "targets/rats/rat_animation.hpp"

namespace {

using namespace Platform;

// Builds a small level from bare rats and checks how the scenario counts, shows, hides and
// re-animates them. Build fills a template, instantiates it and then collects the copy's rats in
// `rats`, so the tests act on the instance and never on the template. Build has to run before
// `scenario` or `rats` is used. The tests then call the scenario's operations and compare each
// rat's active and outline flags, with Kill standing in for a real kill.
struct ScenarioTest : ::testing::Test {
    // Declared first, so it is constructed before the template and destroyed after it.
    Engine engine;
    AnimationClip clip;
    std::unique_ptr<SceneObject> tmpl = SceneObject::CreateTemplate("Level");
    LevelScenario* scenario = nullptr;
    std::vector<std::vector<SceneObject*>> rats;

    ScenarioTest() {
        // A fixed seed makes the random clip starts the same in every run.
        Random::InitState(5);
        clip.length = 2.0f;
    }
    // Runs before the members are destroyed, so the scene's rats go while the clip they point to
    // still exists.
    ~ScenarioTest() override { engine.DestroyAllScenes(); }

    // Groups of the given sizes; `extra` adds a null entry and a repeated rat to group 0.
    void Build(const std::vector<int>& sizes, bool extra = false) {
        auto* s = tmpl->AddComponent<LevelScenario>();
        for (std::size_t g = 0; g < sizes.size(); ++g) {
            Targets group;
            // A deliberately wrong count, which creation has to replace with the real one.
            group.mouseCount = 42;
            for (int r = 0; r < sizes[g]; ++r) {
                SceneObject* rat =
                    SceneObject::Create("Rat " + std::to_string(g) + "." + std::to_string(r), tmpl.get());
                rat->AddComponent<Outline>();
                rat->AddComponent<AnimationPlayer>();
                rat->AddComponent<RatAnimation>()->mouseClip.clip = &clip;
                group.mouseList.emplace_back(rat);
            }
            if (extra && g == 0) {
                group.mouseList.emplace_back(nullptr);
                group.mouseList.push_back(group.mouseList.front());
            }
            s->targetsList.push_back(group);
        }
        // Instantiating is what brings the scenario to life; the counting and the switching off of
        // outlines are checked on this copy.
        SceneObject* level = Instantiate(*tmpl);
        scenario = level->GetComponent<LevelScenario>();
        // Keeps each rat once and skips nulls, so indexes in `rats` can differ from those in
        // mouseList: with `extra`, a group of two has four entries there but two here.
        for (auto& group : scenario->targetsList) {
            rats.emplace_back();
            for (auto& r : group.mouseList)
                if (r && std::find(rats.back().begin(), rats.back().end(), r.get()) == rats.back().end())
                    rats.back().push_back(r.get());
        }
    }
    static bool Active(const SceneObject* rat) { return rat->activeSelf(); }
    static bool Outlined(const SceneObject* rat) { return rat->GetComponent<Outline>()->enabled(); }
    std::vector<bool> ActiveOf(int g) const {
        std::vector<bool> out;
        for (auto* r : rats[static_cast<std::size_t>(g)]) out.push_back(Active(r));
        return out;
    }
    // Sets both halves of a death: inactive, as a killed rat is left, and flagged dead, which is
    // what must keep later calls from showing it again.
    static void Kill(SceneObject* rat) {
        rat->GetComponent<RatAnimation>()->isDead = true;
        rat->SetActive(false);
    }
};

TEST_F(ScenarioTest, CreationCountsDistinctRatsAndSwitchesOutlinesOff) {
    Build({2, 1, 3}, /*extra=*/true);
    ASSERT_EQ(scenario->targetsList.size(), 3u);
    EXPECT_EQ(scenario->targetsList[0].mouseCount, 2);  // a null entry and a repeat do not count
    EXPECT_EQ(scenario->targetsList[1].mouseCount, 1);
    EXPECT_EQ(scenario->targetsList[2].mouseCount, 3);
    for (auto& group : rats)
        for (auto* r : group) EXPECT_FALSE(Outlined(r)) << r->name();
}

TEST_F(ScenarioTest, ShowingAGroupOutlinesAndAnimatesItButNeverRevivesTheDead) {
    Build({2, 3}, true);
    // Everything starts hidden, so whatever is active afterwards was shown by the call under test.
    scenario->SetAllMouseActivity(false, false, 0);
    // Killed while hidden; showing the group must give true, false, true.
    Kill(rats[1][1]);
    scenario->SetIndexMouseActivity(true, 1);
    EXPECT_EQ(ActiveOf(1), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(ActiveOf(0), (std::vector<bool>{false, false}));
    EXPECT_TRUE(Outlined(rats[1][0]));
    EXPECT_FALSE(Outlined(rats[0][0]));
    // Each rat starts its clip somewhere in it.
    auto* player = rats[1][0]->GetComponent<AnimationPlayer>();
    ASSERT_NE(player->GetState(clip), nullptr);
    EXPECT_TRUE(player->IsPlaying(clip));
    // The start is random, so only its upper bound, the 2 s length, can be checked.
    EXPECT_LE(player->GetState(clip)->time(), clip.length);

    scenario->SetIndexMouseActivity(false, 1);
    EXPECT_EQ(ActiveOf(1), (std::vector<bool>{false, false, false}));
}

TEST_F(ScenarioTest, HidingAllSparesOnlyTheExceptedGroup) {
    Build({2, 1, 2}, true);
    // With the second argument false the index spares nothing, so group 0 is hidden as well.
    scenario->SetAllMouseActivity(false, false, 0);
    for (int g = 0; g < 3; ++g)
        for (bool a : ActiveOf(g)) EXPECT_FALSE(a);
    // Shows all groups first, so that group 1 staying active below is the effect of the exception.
    scenario->SetAllMouseActivity(true, false, 0);
    scenario->SetAllMouseActivity(false, true, 1);
    EXPECT_EQ(ActiveOf(0), (std::vector<bool>{false, false}));
    EXPECT_EQ(ActiveOf(1), (std::vector<bool>{true}));
    EXPECT_EQ(ActiveOf(2), (std::vector<bool>{false, false}));
    // Showing every group does not bring a dead rat back either.
    Kill(rats[2][0]);
    scenario->SetAllMouseActivity(true, false, 0);
    EXPECT_EQ(ActiveOf(2), (std::vector<bool>{false, true}));
}

TEST_F(ScenarioTest, ReanimatingAfterTheStoreShowsOnlyTheCurrentGroupsLivingRats) {
    Build({2, 2, 1});
    // Before any group was shown every living rat plays again.
    Kill(rats[2][0]);
    scenario->SetAllMouseActivity(false, false, 0);
    // No group has been shown by index yet, so hiding everything does not limit which living rats
    // come back.
    scenario->RandomAllMoussePlayAnim();
    EXPECT_EQ(ActiveOf(0), (std::vector<bool>{true, true}));
    EXPECT_EQ(ActiveOf(2), (std::vector<bool>{false}));

    // Makes group 1 the current one, which the later re-animation has to respect.
    scenario->SetIndexMouseActivity(true, 1);
    scenario->SetAllMouseActivity(false, true, 1);
    Kill(rats[1][0]);
    scenario->gameObject().SetActive(false);  // the store hides the level
    scenario->gameObject().SetActive(true);
    scenario->RandomAllMoussePlayAnim();
    EXPECT_EQ(ActiveOf(0), (std::vector<bool>{false, false})) << "another group's rats came back";
    EXPECT_EQ(ActiveOf(1), (std::vector<bool>{false, true}));
    EXPECT_EQ(ActiveOf(2), (std::vector<bool>{false}));
}

TEST_F(ScenarioTest, ContentCheckNamesEmptyScenariosAndGroupsWithoutRats) {
    // Needs no scene object, because the check stops at the empty group list.
    LevelScenario empty;
    EXPECT_EQ(CheckLevelScenario(empty), (std::vector<std::string>{"the scenario has no rat group"}));

    Build({1, 0});
    // Any transform will do as a stand point; setting both leaves the missing rat as the only
    // problem.
    scenario->targetsList[0].target = &scenario->transform();
    scenario->targetsList[1].target = &scenario->transform();
    // The list is no longer empty, yet a null entry must not pass for a rat.
    scenario->targetsList[1].mouseList.emplace_back(nullptr);
    EXPECT_EQ(CheckLevelScenario(*scenario), (std::vector<std::string>{"group 1 has no rat"}));
    scenario->targetsList[0].target = nullptr;
    // Problems of several groups are all reported, in group order.
    EXPECT_EQ(CheckLevelScenario(*scenario),
              (std::vector<std::string>{"group 0 has no stand point", "group 1 has no rat"}));
}

}  // namespace
