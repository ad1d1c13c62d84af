#include "framework/utilities/timer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/framework_fixture.hpp"
#include "framework/states/state_brain.hpp"
#include "framework/states/states.hpp"
#include "platform/core/scene_object.hpp"

using Vantor::Core::States::CutSceneState;
using Vantor::Core::States::GamePlayState;
using Vantor::Core::States::PauseState;
using Vantor::Core::States::StateBrain;
using Vantor::Scripts::Utilities::Timer;

namespace {

struct Written {
    Platform::SceneObject* object;
    std::string text;
};
std::vector<Written>* g_written = nullptr;

class LevelTimer : public FrameworkTest::Fixture {
  protected:
    std::vector<Written> written;
    StateBrain states;
    Platform::SceneObject* object = Platform::SceneObject::Create("Timer Text");
    Timer* timer = nullptr;

    LevelTimer() {
        g_written = &written;
        Timer::SetTextSetter([](Platform::SceneObject& o, std::string_view text) {
            if (g_written) g_written->push_back({&o, std::string(text)});
        });
        timer = object->AddComponent<Timer>();
    }
    ~LevelTimer() override {
        Timer::SetTextSetter(nullptr);
        g_written = nullptr;
    }
    // Real seconds in steps of a quarter, exact in binary.
    void Seconds(double s) {
        for (double t = 0; t < s; t += 0.25) Frame(0.25);
    }
};

}  // namespace

TEST_F(LevelTimer, ShowsTheFirstSecondOneRealSecondAfterCreationAndCountsThroughAPause) {
    Seconds(0.75);
    EXPECT_EQ(timer->time, 0);
    EXPECT_TRUE(written.empty());
    Seconds(0.25);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].object, object);
    EXPECT_EQ(written[0].text, "Time: 1");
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
    EXPECT_EQ(written.size(), 2u);

    EXPECT_EQ(GamePlayState::Instance()->Gameplay_OnEntered.Count(), 1);
    Platform::DestroyImmediate(object);
    EXPECT_TRUE(GamePlayState::Instance()->Gameplay_OnEntered.Empty());
}
