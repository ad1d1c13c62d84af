/*
 * Checks SingleClipPlayer, a component that holds one clip and plays it through a state of its
 * own, by stepping an Engine in frames of 0.1 s. Most tests set the fields on an inactive template
 * and instantiate it, so that the copy has its clip, speed and automatic play before it is first
 * enabled. They then follow its time through play, rewind and stop, or hook callbacks onto its
 * state that destroy the object or swap the clip during the advance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

#include "platform/animation/animation_event_receiver.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/animation/single_clip_player.hpp"
#include "platform/core/engine.hpp"

using namespace Platform;

namespace {

struct SingleClipFixture : ::testing::Test {
    Engine engine;
    AnimationSystem animation{engine};
    AnimationClip clip;

    void SetUp() override { clip.length = 1.0f; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.1);
    }
    // An inactive template so that fields are set before the player first runs.
    std::unique_ptr<SceneObject> Template(float speed, bool playAutomatically) {
        auto t = SceneObject::CreateTemplate("banner");
        auto* p = t->AddComponent<SingleClipPlayer>();
        p->SetClip(&clip);
        p->SetSpeed(speed);
        p->playAutomatically = playAutomatically;
        // The caller keeps the template and plays a copy made by Instantiate.
        return t;
    }
};

TEST_F(SingleClipFixture, PlaysAutomaticallyWithItsAuthoredSpeedAndStopsAtTheEnd) {
    auto t = Template(2.0f, true);
    auto* p = Instantiate(*t)->GetComponent<SingleClipPlayer>();
    EXPECT_TRUE(p->isPlaying()) << "plays as soon as it is enabled";
    EXPECT_EQ(p->clip(), &clip);
    Frames(2);
    EXPECT_NEAR(p->time(), 0.4f, 1e-5);
    // Three more frames at speed 2 add 0.6 s to 0.4 and reach the end, where the time stays until
    // the next play.
    Frames(3);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FLOAT_EQ(p->normalizedTime(), 1.0f);

    p->Play();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->time(), 0.0f) << "a clip that ended starts over";
}

TEST_F(SingleClipFixture, ASpeedOfZeroStandsStillUntilTheSpeedIsRaised) {
    auto t = Template(0.0f, true);
    auto* p = Instantiate(*t)->GetComponent<SingleClipPlayer>();
    Frames(5);
    // Zero speed is not a stop: the player counts as playing, so raising the speed is enough to
    // set it moving without another Play.
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->time(), 0.0f);
    p->SetSpeed(1.0f);
    Frames(3);
    EXPECT_NEAR(p->time(), 0.3f, 1e-5);
}

TEST_F(SingleClipFixture, RewindPlayAndStop) {
    auto t = Template(1.0f, false);
    auto* p = Instantiate(*t)->GetComponent<SingleClipPlayer>();
    EXPECT_FALSE(p->isPlaying());
    Frames(2);
    EXPECT_EQ(p->time(), 0.0f);

    p->Play();
    Frames(5);
    // Rewinding resets the time from 0.5 to 0 and leaves the playing flag alone, whereas Stop
    // below resets both.
    p->Rewind();
    EXPECT_EQ(p->time(), 0.0f);
    EXPECT_TRUE(p->isPlaying()) << "rewinding keeps it playing";
    Frames(3);
    EXPECT_NEAR(p->time(), 0.3f, 1e-5);

    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->time(), 0.0f);
    Frames(2);
    EXPECT_EQ(p->time(), 0.0f);
}

// The unnamed namespace keeps this class apart from others of the same name in other translation
// units. The event is not passed on, so a function without arguments can be assigned directly.
class Hook final : public Component, public AnimationEventReceiver {
  public:
    std::function<void()> onEvent;
    void OnAnimationEvent(const AnimationEvent&) override {
        if (onEvent) onEvent();
    }
};

TEST_F(SingleClipFixture, CallbacksThatDestroyThePlayerEndTheAdvanceSafely) {
    AnimationEvent mark;
    mark.time = 0.25f;
    mark.functionName = "mark";
    clip.events = {mark};
    // Each destroys the object from inside the state's own advance, on a different path.
    const char* paths[] = {"event callback", "end callback", "receiver"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        // At speed 10 the first frame passes both the mark at 0.25 and the end. Automatic play
        // matters too: the state must exist before the first frame for the callbacks to be set on
        // it.
        auto t = Template(10.0f, true);
        SceneObject* o = Instantiate(*t);
        auto* p = o->GetComponent<SingleClipPlayer>();
        int calls = 0;
        auto destroy = [&calls, o] {
            ++calls;
            DestroyImmediate(o);
        };
        if (std::string_view(path) == "event callback")
            p->state()->SetOnEvent([&](const AnimationEvent&) { destroy(); });
        else if (std::string_view(path) == "end callback")
            p->state()->SetOnEnd(destroy);
        else
            o->AddComponent<Hook>()->onEvent = destroy;
        // The second frame runs with the object already gone.
        Frames(2);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(SingleClipFixture, ACallbackMaySwapTheClipOfItsOwnPlayer) {
    AnimationClip next;
    next.length = 1.0f;
    auto t = Template(10.0f, true);
    auto* p = Instantiate(*t)->GetComponent<SingleClipPlayer>();
    int ends = 0;
    p->state()->SetOnEnd([&] {
        ++ends;
        // Replaces the clip whose state is running this callback; the advance must cope with that
        // state no longer being the player's own.
        p->SetClip(&next);
        p->Play();
    });
    Frames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(p->clip(), &next);
    EXPECT_TRUE(p->isPlaying());
    // The new state does not move in the frame that started it.
    EXPECT_EQ(p->time(), 0.0f);
    Frames(1);
    // The speed of 10 belongs to the player and carries over to the new clip, so one frame plays
    // all of it.
    EXPECT_FLOAT_EQ(p->normalizedTime(), 1.0f);
    EXPECT_EQ(ends, 1) << "the new clip's state has no callbacks";
}

TEST_F(SingleClipFixture, WithoutAClipNothingPlays) {
    auto* p = SceneObject::Create("empty")->AddComponent<SingleClipPlayer>();
    p->Play();
    Frames(1);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->state(), nullptr);
}

}  // namespace
