/*
 * Boots the game's managers over a level fixture and checks what start-up leaves behind, when the
 * first states arrive, how ticks reach the current state and what a level end reports. Each test
 * adds its level before it creates the managers, because creation already spawns one. There is no
 * state until a frame runs, so the tests call Frame() to get from the main menu to gameplay and
 * then compare the recorded events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/level_fixture.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/states/states.hpp"

using namespace Vantor::Core::States;
using Lines = std::vector<std::string>;

namespace {

// Records, while it is created, whether the game already has a state.
class CreatedAfterGameBrain : public Platform::Component {
  public:
    // Starts as true, so a false value proves that Awake ran and found no state.
    bool sawState = true;
    void Awake() override { sawState = Vantor::Core::GameBrain::Instance()->CurrentState() != nullptr; }
};

class GameStartUp : public FrameworkTest::LevelFixture {};

}  // namespace

TEST_F(GameStartUp, AppliesFrameSettingsAndInitialisesAnalytics) {
    AddLevel("first");
    // Set to the opposite of what start-up should leave, so the check below can't pass by default.
    engine.settings().multiTouchEnabled = true;
    CreateManagers(true);
    EXPECT_TRUE(analytics.IsInitialized());
    EXPECT_EQ(Platform::Application::vSyncCount(), 0);
    EXPECT_EQ(Platform::Application::targetFrameRate(), 60);
    EXPECT_FALSE(engine.settings().multiTouchEnabled);
    EXPECT_EQ(LevelName(), "first") << "the level under the saved index is spawned during creation";
}

TEST_F(GameStartUp, MainMenuOnlyAtTheFirstFrameThenGameplayAtItsEnd) {
    AddLevel("first");
    CreateManagers(true);
    auto* late = Platform::SceneObject::Create("late")->AddComponent<CreatedAfterGameBrain>();
    EXPECT_FALSE(late->sawState);

    std::vector<std::string> seen;
    // Declared after `seen`, which the handlers capture by reference, so the connections are
    // destroyed first.
    std::vector<Platform::Connection> listening;
    auto note = [&](Vantor::Core::StateHandler& ev, const char* name) {
        listening.push_back(ev.Add(this, name, [&seen, name] { seen.emplace_back(name); }));
    };
    note(MainMenuState::Instance()->MainMenu_OnEntered, "MainMenu_OnEntered");
    note(MainMenuState::Instance()->MainMenu_OnExited, "MainMenu_OnExited");
    note(GamePlayState::Instance()->Gameplay_OnEntered, "Gameplay_OnEntered");
    note(GamePlayState::Instance()->Gameplay_OnExecuted, "Gameplay_OnExecuted");

    // Before the first frame there is no state, and ticks do nothing.
    gameBrain->Update();
    gameBrain->FixedUpdate();
    gameBrain->LateUpdate();
    EXPECT_EQ(gameBrain->CurrentState(), nullptr);
    EXPECT_TRUE(seen.empty());

    // One frame passes through the whole main menu and makes gameplay current, but gameplay's own
    // entry waits for the next frame.
    Frame();
    EXPECT_EQ(seen, (Lines{"MainMenu_OnEntered", "MainMenu_OnExited"}));
    EXPECT_EQ(gameBrain->CurrentState(), GamePlayState::Instance());
    EXPECT_EQ(gameBrain->PreviousState(), MainMenuState::Instance());
    EXPECT_EQ(Progressions(), (Lines{"start Level_1 -1"}));
    Frame();
    EXPECT_EQ(seen, (Lines{"MainMenu_OnEntered", "MainMenu_OnExited", "Gameplay_OnEntered",
                           "Gameplay_OnExecuted"}));
}

TEST_F(GameStartUp, ForwardsEachKindOfTickToTheCurrentState) {
    AddLevel("first", LevelType::Normal, false);
    CreateManagers(true);
    Frame();
    int fixed = 0, frames = 0, late = 0;
    auto* s = CutSceneState::Instance();
    // The owner is the same for the three subscriptions, so the address of each counter serves as
    // a distinct key.
    Platform::Connection listening[] = {s->CutScene_OnFixedExecuted.Add(this, &fixed, [&] { ++fixed; }),
                                        s->CutScene_OnExecuted.Add(this, &frames, [&] { ++frames; }),
                                        s->CutScene_OnLateExecuted.Add(this, &late, [&] { ++late; })};
    gameBrain->SetState(s);
    // 0.05 s holds two whole steps of 0.02 s with 0.01 s left over; time carried over from earlier
    // frames may add a third, so the check accepts two or more.
    Frame(0.05);
    EXPECT_GE(fixed, 2) << "physics steps of 0.02 s";
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(late, 1);
}

TEST_F(GameStartUp, LevelEndReportsWholeElapsedSecondsAndClearsTheStartTime) {
    AddLevel("manual", LevelType::Normal, false);
    CreateManagers(true);
    Vantor::Core::PrefsBrain::SetLevelNumber(12);
    Frame();
    const struct {
        double seconds;
        bool success;
        const char* report;
        State* endState;
    } cases[] = {
        {0.4, true, "complete Level_12 0", LevelSuccessState::Instance()},
        {61.9, true, "complete Level_12 61", LevelSuccessState::Instance()},
        {0.4, false, "fail Level_12 0", LevelFailedState::Instance()},
        {61.9, false, "fail Level_12 61", LevelFailedState::Instance()},
    };
    for (const auto& c : cases) {
        levelBrain->LoadSameLevel(true, false);
        levelBrain->StartLevel();
        // Zero stands for "no start recorded", so the clock must already be past zero for the
        // cases to mean anything.
        ASSERT_GT(levelBrain->startTime, 0.0f);
        // The elapsed time is cut down, not rounded: 61.9 s is reported as 61 and 0.4 s as 0.
        engine.Run(c.seconds, 0.1);
        // Drops the events of loading and starting the level, which leaves just the level end to
        // compare.
        events.Clear();
        if (c.success)
            gameBrain->SuccessLevel();
        else
            gameBrain->FailLevel();
        EXPECT_EQ(Progressions(), (Lines{c.report})) << c.seconds;
        EXPECT_EQ(levelBrain->startTime, 0.0f);
        EXPECT_EQ(gameBrain->CurrentState(), c.endState);
    }

    // Without a recorded start the score is the time since the application started.
    events.Clear();
    // The loop left startTime at 0, so the report is the clock itself in whole seconds, about 124
    // or more after runs of 0.4, 61.9, 0.4 and 61.9 s.
    gameBrain->SuccessLevel();
    EXPECT_EQ(Progressions(),
              (Lines{"complete Level_12 " + std::to_string(static_cast<int>(Platform::Time::time()))}));
}
