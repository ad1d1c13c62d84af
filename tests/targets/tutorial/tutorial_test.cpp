// The teaching level of the default pack: which hand hint shows for the finger and the aim, and
// the hints retiring for good the first time gameplay is left.
#include <gtest/gtest.h>

#include "framework/startup/game_brain.hpp"
#include "platform/animation/animation_player.hpp"
#include "platform/content/resources.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "targets/rats/default_level_fixture.hpp"
#include "targets/tutorial/tutorial.hpp"

namespace RatTest {
namespace {

// Boots level 0, drives it with scripted presses, state changes and counted frames, and reads back
// what the hints show. The visible entries are compared as a string of digits, and the clip being
// played is compared by its address. The "tutorial" preference carries the result: it stays unset
// during gameplay, becomes 1 on leaving it, and when set before Boot keeps the hints from
// appearing. Frames must run after each change before the outcome is read.
constexpr int kTutorial = 0;

struct Hints : DefaultLevel {
    static Platform::SceneObject* HintObject() {
        return Level().currentLevelObject ? Level().currentLevelObject->FindChild("Tutorial Hints") : nullptr;
    }
    static Tutorial& Hint() {
        Platform::SceneObject* object = HintObject();
        // Tests that expect the hints to be gone ask HintObject and compare with null; here a
        // missing object throws, so the test fails with a message rather than on a null pointer.
        if (!object) throw std::runtime_error("no tutorial hints");
        return *object->GetComponent<Tutorial>();
    }
    // Which entries of the hint list are shown, as "100" for the first only.
    static std::string Shown() {
        // One digit per entry in list order: tap and hold, drag, release. Two hints shown together
        // would read "110", so comparing the whole string also proves the others are hidden.
        std::string out;
        for (const auto& hint : Hint().tutorialStateList) out += hint->activeSelf() ? '1' : '0';
        return out;
    }
    static const Platform::AnimationClip* Playing() {
        Platform::AnimationState* state = Hint().GetComponent<Platform::AnimationPlayer>()->currentState();
        return state ? state->clip() : nullptr;
    }
    static void SetState(Vantor::Core::States::State* state) {
        Vantor::Core::GameBrain::Instance()->SetState(state);
    }
    void Replay() {
        Level().LoadSameLevel(true, true);
        // Waits for the camera to be back at ZoomOut, for at most 600 frames; running out of
        // frames is not reported here.
        for (int i = 0; i < 600 && Camera().zoomProgress != CameraMove::ZoomProgress::ZoomOut; ++i) Frames(1);
    }
};

TEST_F(Hints, TheHintFollowsTheFingerAndTheAim) {
    Boot(kTutorial);
    // Rats are trigger volumes; the hint's ray must see them even where queries skip triggers.
    runtime->physics().SetQueriesHitTriggers(false);
    Tutorial& tutorial = Hint();
    Frames(3);
    EXPECT_EQ(Shown(), "100") << "finger up: tap and hold";
    EXPECT_EQ(Playing(), tutorial.TapAndAimAnim.get());

    // The first stand point faces the level's only rat.
    script.Press(script.elapsed() + 0.01, ScreenCentre());
    Frames(3);
    EXPECT_EQ(Shown(), "001") << "finger down on the rat: release";
    EXPECT_EQ(Playing(), tutorial.ReleaseToShotAnim.get());

    Platform::Transform& rat = *Seen().at(0).rat->ratParent;
    const Platform::Vector3 at = rat.position();
    // The rat moves and the aim does not: 4 units aside takes it off the ray, and putting it back
    // below must bring the release hint back.
    rat.SetPosition(at + Platform::Vector3{4, 0, 0});
    Frames(3);
    EXPECT_EQ(Shown(), "010") << "finger down off every rat: drag";
    EXPECT_EQ(Playing(), tutorial.DragToAimAnim.get());

    rat.SetPosition(at);
    Frames(3);
    EXPECT_EQ(Shown(), "001");
    EXPECT_FALSE(runtime->prefs().HasKey("tutorial")) << "still in gameplay";
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(Hints, LeavingGameplayOnceRetiresTheHintsForGood) {
    Boot(kTutorial);
    Frames(3);
    // Without this check the null checks below would also pass in a level that never had hints.
    ASSERT_NE(HintObject(), nullptr);
    SetState(Vantor::Core::States::PauseState::Instance());
    Frames(1);
    EXPECT_EQ(runtime->prefs().GetInt("tutorial"), 1);
    EXPECT_EQ(HintObject(), nullptr);

    SetState(Vantor::Core::States::GamePlayState::Instance());
    Frames(3);
    EXPECT_EQ(HintObject(), nullptr) << "no hint after resuming";
    Replay();
    EXPECT_EQ(HintObject(), nullptr) << "a second play of the level shows none";
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(Hints, ASaveThatCompletedTheTutorialShowsNoHints) {
    // Set before Boot, so the level already starts with the tutorial completed.
    runtime->prefs().SetInt("tutorial", 1);
    Boot(kTutorial);
    Frames(3);
    EXPECT_EQ(HintObject(), nullptr);
}

TEST_F(Hints, ATouchOnAHintReachesTheLookPad) {
    // Authored as pointer targets by mistake: the hints must still let the touch through.
    auto* level = runtime->resources().Load<Platform::SceneObject>("Levels/Templates/Level 01");
    ASSERT_NE(level, nullptr);
    Platform::SceneObject* tap = level->FindChild("Tutorial Hints/Tap And Hold");
    ASSERT_NE(tap, nullptr);
    // Changed on the loaded template before Boot, so the level in play starts from the wrong flag;
    // the check on the live hint below shows it cleared.
    tap->GetComponent<Platform::Image>()->SetRaycastTarget(true);

    Boot(kTutorial);
    Frames(2);
    Platform::SceneObject& hint = *Hint().tutorialStateList.at(0);
    ASSERT_TRUE(hint.activeInHierarchy());
    EXPECT_FALSE(hint.GetComponent<Platform::Image>()->raycastTarget());
    const Platform::Rect area = hint.GetComponent<Platform::RectTransform>()->screenRect();
    const Platform::Vector2 centre{area.x + area.width / 2, area.y + area.height / 2};
    // A centre outside the screen would make the press miss the hint and prove nothing.
    ASSERT_TRUE(centre.x > 0 && centre.y > 0 && centre.x < static_cast<float>(Platform::Screen::width()) &&
                centre.y < static_cast<float>(Platform::Screen::height()));
    script.Press(script.elapsed() + 0.01, centre);
    Frames(20);
    EXPECT_NE(Camera().zoomProgress, CameraMove::ZoomProgress::ZoomOut) << "the weapon rises";
}

}  // namespace
}  // namespace RatTest
