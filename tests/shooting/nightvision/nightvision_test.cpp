// The default pack's night-vision switch: locked on the first level of a fresh save, unlocked for
// good from the second, the level's volume following the switch, and the finger hint shown until
// the first use, once.
#include <gtest/gtest.h>

#include "platform/services/analytics.hpp"
#include "platform/services/analytics_sinks.hpp"
#include "platform/ui/toggle.hpp"
#include "shooting/nightvision/nightvision.hpp"
#include "targets/rats/default_level_fixture.hpp"

namespace RatTest {
namespace {

struct NightVision : DefaultLevel {
    Platform::AnalyticsMemorySink events;

    NightVision() { runtime->analytics().AddSink(&events); }
    // The sink is a member of this fixture and is destroyed before the base class, so it is taken
    // off the runtime's analytics first.
    ~NightVision() override { runtime->analytics().RemoveSink(&events); }

    static Nightvision& Switch() { return *Platform::FindObjectOfType<Nightvision>(); }
    static Platform::Toggle& Toggle() { return *Switch().GetComponent<Platform::Toggle>(); }
    static Platform::SceneObject* Finger() { return Switch().NVTutorial->tutorialFinger.get(); }
    // Looked up on each call, because a replay builds a new level with its own volume. The throw
    // ends the test with a clear failure, since a reference cannot stand for a missing volume.
    static Platform::SceneObject& Volume() {
        Platform::SceneObject* volume = FindGlobalVolume(*Level().currentLevelObject);
        if (!volume) throw std::runtime_error("the level has no volume");
        return *volume;
    }
    // Loads the level again and runs frames until the camera reaches ZoomOut, with 600 as the
    // limit, so a stuck level cannot hang the test.
    void Replay() {
        Level().LoadSameLevel(true, true);
        for (int i = 0; i < 600 && Camera().zoomProgress != CameraMove::ZoomProgress::ZoomOut; ++i) Frames(1);
    }
};

struct Unlock {
    const char* what;
    int levelIndex;  // the level number is one more
    bool unlocked, hintDone;
    bool enabled, fingerShown;
};

void PrintTo(const Unlock& c, std::ostream* os) {
    *os << c.what;
}

struct NightVisionUnlock : NightVision, ::testing::WithParamInterface<Unlock> {};

TEST_P(NightVisionUnlock, TheSwitchAndItsHintAtLevelSetUp) {
    const Unlock& c = GetParam();
    SCOPED_TRACE(c.what);
    // Written before Boot, since level set-up acts on them; a false leaves the key out altogether,
    // as in a fresh save.
    if (c.unlocked) runtime->prefs().SetInt("nightVision", 1);
    if (c.hintDone) runtime->prefs().SetInt("nightVisionTutorial", 1);
    Boot(c.levelIndex);
    Frames(2);
    EXPECT_EQ(Toggle().enabled(), c.enabled);
    // No frame runs after this click, so the finger is still there for the check below; the hint
    // test looks for its removal a frame after a click.
    EXPECT_EQ(Toggle().Click(), c.enabled) << "a locked switch ignores input";
    EXPECT_EQ(Switch().backGround->activeSelf(), c.enabled);
    if (c.hintDone)
        EXPECT_EQ(Finger(), nullptr);
    else
        EXPECT_EQ(Finger() && Finger()->activeSelf(), c.fingerShown);
    // The key is there if the row stored it or if the level index is above 0; a first level on a
    // fresh save must not write it.
    EXPECT_EQ(runtime->prefs().HasKey("nightVision"), c.unlocked || c.levelIndex > 0);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, NightVisionUnlock,
    ::testing::Values(Unlock{"fresh save, first level: locked, no hint", 0, false, false, false, false},
                      Unlock{"fresh save, second level: unlocked, hint", 1, false, false, true, true},
                      Unlock{"unlocked by a control, first level", 0, true, false, true, true},
                      Unlock{"hint completed earlier", 1, true, true, true, false}),
    [](const auto& row) { return "Row" + std::to_string(row.index); });

TEST_F(NightVision, TheSwitchHidesTheLevelsVolumeAndTheNextLevelsToo) {
    Boot(2);  // level number 3
    Frames(2);
    Platform::Toggle& toggle = Toggle();
    ASSERT_TRUE(Volume().activeSelf());
    ASSERT_TRUE(toggle.Click());
    EXPECT_FALSE(Volume().activeSelf());
    EXPECT_EQ(events.CountDesign("NightVision_on_Level:3"), 1);

    // The new level's own volume takes the switch's value.
    Replay();
    // The switch outlives the level: the reference taken before the replay is still good and its
    // value has carried over.
    EXPECT_TRUE(toggle.isOn());
    EXPECT_FALSE(Volume().activeSelf());
    ASSERT_TRUE(toggle.Click());
    EXPECT_TRUE(Volume().activeSelf());
    EXPECT_EQ(events.CountDesign("NightVision_off_Level:3"), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(NightVision, TheHintShowsUntilTheFirstUseAndNeverAgain) {
    Boot(1);
    Frames(2);
    Platform::Toggle& toggle = Toggle();
    // The listeners that come with the content, counted apart from those added in code, serve as
    // the baseline.
    const int authored = static_cast<int>(toggle.onValueChanged.calls.size());
    // Each level set-up starts the pending hint again, with one listener.
    Replay();
    Replay();
    ASSERT_NE(Finger(), nullptr);
    EXPECT_TRUE(Finger()->activeSelf());
    // Boot and two replays set the hint up three times, yet one listener was added and not three.
    EXPECT_EQ(toggle.onValueChanged.ListenerCount(), authored + 1);

    ASSERT_TRUE(toggle.Click());
    Frames(1);
    EXPECT_EQ(Finger(), nullptr);
    EXPECT_EQ(runtime->prefs().GetInt("nightVisionTutorial"), 1);
    EXPECT_EQ(toggle.onValueChanged.ListenerCount(), authored);
    EXPECT_EQ(events.CountDesign("NightVision_on_Level:2"), 1) << "the hint's listener is not the switch";
    Switch().NVTutorial->NVTutorialCompleted(true);  // again, with the finger gone
    Frames(1);

    // With the completion stored, a further set-up brings back neither finger nor listener.
    Replay();
    ASSERT_TRUE(toggle.Click());
    Frames(1);
    EXPECT_EQ(Finger(), nullptr);
    EXPECT_EQ(toggle.onValueChanged.ListenerCount(), authored);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

}  // namespace
}  // namespace RatTest
