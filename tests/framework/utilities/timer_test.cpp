/*
 * Checks a timer that counts real seconds, writes them to the text component on its own object and
 * starts again from zero when gameplay is entered. The tests step frames of a quarter second and
 * switch states by hand: SetState asks for a state and UpdateState carries out the change.
 */
#include "framework/utilities/timer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/framework_fixture.hpp"
#include "framework/states/state_brain.hpp"
#include "framework/states/states.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/text.hpp"

using Vantor::Core::States::CutSceneState;
using Vantor::Core::States::GamePlayState;
using Vantor::Core::States::PauseState;
using Vantor::Core::States::StateBrain;
using Vantor::Scripts::Utilities::Timer;

namespace {

class LevelTimer : public FrameworkTest::Fixture {
  protected:
    StateBrain states;
    Platform::SceneObject* object = Platform::SceneObject::Create("Timer Text");
    // Member initializers run before the constructor's body, so the text is already on the object
    // when the timer is added.
    Platform::Text* shown = object->AddComponent<Platform::Text>();
    Timer* timer = nullptr;

    LevelTimer() { timer = object->AddComponent<Timer>(); }
    // Real seconds in steps of a quarter, exact in binary.
    void Seconds(double s) {
        // A length between two quarters is rounded up: 0.3 would run two frames.
        for (double t = 0; t < s; t += 0.25) Frame(0.25);
    }
};

}  // namespace

TEST_F(LevelTimer, ShowsTheFirstSecondOneRealSecondAfterCreationAndCountsThroughAPause) {
    Seconds(0.75);
    EXPECT_EQ(timer->time, 0);
    EXPECT_EQ(shown->text(), "");
    Seconds(0.25);
    EXPECT_EQ(shown->text(), "Time: 1");
    EXPECT_EQ(timer->text(), "Time: 1");

    states.SetState(PauseState::Instance());
    states.UpdateState();
    ASSERT_EQ(Platform::Time::timeScale(), 0.0f);
    Seconds(2);
    EXPECT_EQ(timer->text(), "Time: 3") << "real seconds, not game time";
}

TEST_F(LevelTimer, GameplayEntryResetsTheCountButNotTheShownTextAndAResumeDoesNot) {
    Seconds(3);
    states.SetState(GamePlayState::Instance());
    states.UpdateState();
    EXPECT_EQ(timer->time, 0);
    EXPECT_EQ(timer->text(), "Time: 3") << "the text changes at the next tick only";
    Seconds(2);
    EXPECT_EQ(timer->text(), "Time: 2");

    // The count stands at 2 here, so one more second must give 3; a reset on the way back would
    // give 1.
    states.SetState(CutSceneState::Instance());
    states.UpdateState();
    states.SetState(GamePlayState::Instance());
    states.UpdateState();
    Seconds(1);
    EXPECT_EQ(timer->text(), "Time: 3") << "coming back to gameplay is not a new entry";
}

TEST_F(LevelTimer, StopsWhenDeactivatedAndLeavesTheEventWhenDestroyed) {
    Seconds(2);
    object->SetActive(false);
    Seconds(3);
    EXPECT_EQ(timer->time, 2);
    EXPECT_EQ(shown->text(), "Time: 2");

    // Exactly one listener before the destruction means that the empty event afterwards is the
    // timer's doing.
    EXPECT_EQ(GamePlayState::Instance()->Gameplay_OnEntered.Count(), 1);
    Platform::DestroyImmediate(object);
    EXPECT_TRUE(GamePlayState::Instance()->Gameplay_OnEntered.Empty());
}
