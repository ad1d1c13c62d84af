/*
 * Steps an engine in fixed frames and checks what an animation player and its states do over time:
 * timed events, ends, loops, fades, pauses, and callbacks that destroy the things calling them.
 * The fixture owns the engine, a log sink, one clip and one player; Watch sends a state's
 * callbacks into `fired`, Frames moves time on, and the tests compare the recorded order.
 * Callbacks run inside Engine::Step, so a test that destroys objects there does so in the middle
 * of the player's advance. Listener and Hook hear the same events by the other route, as
 * components on the animated object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/animation/animation_event_receiver.hpp"
#include "platform/animation/animation_player.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/animation/animation_types.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/type_registry.hpp"

using namespace Platform;

namespace {

// Ten frames cover the fixture's 1 s clip. At speed 10 a single frame covers all of it, which
// several tests use to put every event into one advance.
constexpr double kFrame = 0.1;

void MakeClip(AnimationClip& clip, float length, bool loop, std::vector<AnimationEvent> events) {
    clip.length = length;
    clip.loop = loop;
    clip.events = std::move(events);
}

AnimationEvent At(float time, const char* name) {
    // Fields not set here keep their defaults, so an event made this way carries an intParameter
    // of 0 until a test changes it.
    AnimationEvent e;
    e.time = time;
    e.functionName = name;
    return e;
}

struct AnimationFixture : ::testing::Test {
    // The order of the members matters: the animation system is built on the engine, and the
    // scoped sink on the log, so each has to be declared after what it refers to.
    Engine engine;
    AnimationSystem animation{engine};
    MemorySink log;
    ScopedLogSink sink{log};
    AnimationClip clip;  // 1 s; events listed out of order on purpose
    SceneObject* object = nullptr;
    AnimationPlayer* player = nullptr;
    std::vector<std::string> fired;

    void SetUp() override {
        clip.SetName("clip");
        // Index 0 is therefore b, the event at 0.5 s, and not a. The receiver test relies on this
        // when it changes events[0].
        MakeClip(clip, 1.0f, false, {At(0.5f, "b"), At(0.25f, "a"), At(0.75f, "c")});
        object = SceneObject::Create("animated");
        player = object->AddComponent<AnimationPlayer>();
    }
    // Records the state's events and its end into `fired`.
    AnimationState& Watch(AnimationState& s) {
        s.SetOnEvent([this](const AnimationEvent& e) { fired.push_back(e.functionName); });
        s.SetOnEnd([this] { fired.push_back("end"); });
        return s;
    }
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    using Names = std::vector<std::string>;
};

TEST_F(AnimationFixture, EventsFireOnceInTimeOrderThenTheEndStopsTheState) {
    AnimationState& s = Watch(player->Play(clip));
    Frames(2);  // t = 0.2
    EXPECT_TRUE(fired.empty());
    Frames(1);
    EXPECT_EQ(fired, Names{"a"});
    Frames(4);  // t = 0.7
    EXPECT_EQ(fired, (Names{"a", "b"}));
    Frames(3);  // t = 1.0 exactly, reached by float steps
    // Ten float additions of 0.1 need not give exactly 1, yet the end has to fire in this very
    // frame and not one frame later.
    EXPECT_EQ(fired, (Names{"a", "b", "c", "end"}));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.hasEnded());
    // An ended state rests at the clip's end. Only Stop or a restart takes it back to 0.
    EXPECT_FLOAT_EQ(s.time(), 1.0f);
    EXPECT_FLOAT_EQ(s.normalizedTime(), 1.0f);
    Frames(10);
    EXPECT_EQ(fired.size(), 4u) << "nothing fires again once the state has stopped";
}

TEST_F(AnimationFixture, SpeedChangesMidPlayNeverRepeatOrSkipAnEvent) {
    struct Case {
        const char* name;
        std::vector<float> speeds;  // one per frame, set before the frame
    };
    // The speeds of each case have to carry the clip past 1 s in total. Hold then rush goes 0.3,
    // stays there for three frames, then 0.7 and 1.1; the crawl is 34 frames of 0.03, or 1.02; the
    // last case adds up to 1.11.
    const Case cases[] = {
        {"hold then rush", {1, 1, 1, 0, 0, 0, 4, 4}},
        {"slow crawl", {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f,
                        0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f,
                        0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}},
        {"whole clip in one frame", {20}},
        {"speed up and down", {2, 0.5f, 0.5f, 3, 0.1f, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        // The explicit start time rewinds the state that the previous case left ended, so every
        // case begins at 0.
        AnimationState& s = Watch(player->Play(clip, {.time = 0.0f}));
        for (float speed : c.speeds) {
            s.SetSpeed(speed);
            Frames(1);
        }
        EXPECT_EQ(fired, (Names{"a", "b", "c", "end"}));
    }
}

TEST_F(AnimationFixture, PlayingFromAGivenTimeSkipsTheEventsBeforeIt) {
    struct Case {
        const char* name;
        PlayOptions options;
        Names expected;
    };
    // The start time is inclusive: starting at 0.5 still fires b. A normalized time is a share of
    // the length, so 0.6 means 0.6 s here and skips b. Played backwards the events come in falling
    // order, and the end fires on reaching 0.
    const Case cases[] = {
        {"from the start", {.time = 0.0f}, {"a", "b", "c", "end"}},
        {"from an absolute time", {.time = 0.4f}, {"b", "c", "end"}},
        {"from exactly an event's time", {.time = 0.5f}, {"b", "c", "end"}},
        {"from a normalized time", {.normalizedTime = 0.6f}, {"c", "end"}},
        {"from the end", {.time = 1.0f}, {"end"}},
        {"backwards from the end", {.speed = -1.0f, .time = 1.0f}, {"c", "b", "a", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        Watch(player->Play(clip, c.options));
        // Twelve frames are 1.2 s, enough for the longest case to run its full length and reach
        // its end.
        Frames(12);
        EXPECT_EQ(fired, c.expected);
    }
}

TEST_F(AnimationFixture, AJumpWhilePlayingFiresNothingItSkips) {
    AnimationState& s = Watch(player->Play(clip));
    Frames(1);
    // The jump passes a, b and c at once; events fire only for time that is played through.
    s.SetTime(0.8f);
    Frames(1);
    EXPECT_EQ(fired, Names{}) << "0.8 to 0.9 holds no event";
    // Jumping back puts b ahead of the playhead again, while a at 0.25 stays behind it.
    s.SetTime(0.3f);
    Frames(3);  // 0.3 to 0.6
    EXPECT_EQ(fired, Names{"b"});
}

TEST_F(AnimationFixture, ALoopingStateFiresItsEventsAndEndOnEveryPass) {
    AnimationClip loop;
    MakeClip(loop, 1.0f, true, {At(0.0f, "start"), At(0.5f, "mid")});
    AnimationState& s = Watch(player->Play(loop));
    Frames(25);  // 2.5 s
    // Each pass gives start, mid and end, and the end of one pass comes before the start of the
    // next. After 2.5 s the third mid has just fired, and the time reads 0.5 because it wraps.
    EXPECT_EQ(fired, (Names{"start", "mid", "end", "start", "mid", "end", "start", "mid"}));
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5f, 1e-4);

    fired.clear();
    s.SetSpeed(25.0f);  // two and a half passes in one frame
    Frames(1);
    // From 0.5 this frame plays 2.5 s more. The mid at 0.5 has already fired and is not repeated;
    // the frame closes exactly on a wrap, so an end and a start come last.
    EXPECT_EQ(fired, (Names{"end", "start", "mid", "end", "start", "mid", "end", "start"}));
}

TEST_F(AnimationFixture, PlayContinuesARunningStateAndRestartsAnEndedOne) {
    AnimationState& s = Watch(player->Play(clip));
    Frames(4);
    EXPECT_EQ(&player->Play(clip), &s);
    EXPECT_NEAR(s.time(), 0.4f, 1e-5) << "playing again continues";
    Frames(6);
    ASSERT_TRUE(s.hasEnded());
    fired.clear();
    // Without a start time an ended state goes back to 0. The callbacks set by Watch stay on the
    // state, so `fired` fills again without another Watch.
    player->Play(clip);
    EXPECT_EQ(s.time(), 0.0f);
    Frames(10);
    EXPECT_EQ(fired, (Names{"a", "b", "c", "end"}));
}

TEST_F(AnimationFixture, StopRewindsAndDestroyingStatesDiscardsThem) {
    // Held as a Ref because the state is destroyed further down; a plain reference could not be
    // tested afterwards.
    Ref<AnimationState> s = &Watch(player->Play(clip));
    Frames(6);
    player->Stop(clip);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    const std::size_t before = fired.size();
    Frames(5);
    EXPECT_EQ(fired.size(), before) << "a stopped state holds still";

    player->Play(clip);
    EXPECT_EQ(player->currentState(), s.get());
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());

    player->DestroyStates();
    // Stop keeps the state and only rewinds it, while DestroyStates removes it, so the next Play
    // has to build a new one.
    EXPECT_FALSE(s) << "a discarded state reads as none";
    EXPECT_EQ(player->GetState(clip), nullptr);
    EXPECT_EQ(player->stateCount(), 0);
    EXPECT_EQ(player->currentState(), nullptr);
    AnimationState& fresh = player->Play(clip);
    EXPECT_EQ(fresh.time(), 0.0f);
    EXPECT_EQ(player->stateCount(), 1);
}

TEST_F(AnimationFixture, PlayingAnotherClipStopsOrFadesOutTheFirst) {
    AnimationClip other;
    MakeClip(other, 2.0f, true, {});
    AnimationState& first = player->Play(clip);
    Frames(3);
    AnimationState& second = player->Play(other);
    EXPECT_FALSE(first.isPlaying());
    EXPECT_EQ(first.time(), 0.0f);
    EXPECT_EQ(second.weight(), 1.0f);

    // With a fade the old state is not stopped at once. The weights move linearly: after one frame
    // of 0.1 s out of 0.2 s both are at 0.5, and the state that reaches 0 then stops.
    player->Play(clip, {.fadeDuration = 0.2f});
    Frames(1);
    EXPECT_TRUE(second.isPlaying()) << "fading out, still moving";
    EXPECT_NEAR(second.weight(), 0.5f, 1e-5);
    EXPECT_NEAR(first.weight(), 0.5f, 1e-5);
    Frames(1);
    EXPECT_FALSE(second.isPlaying());
    EXPECT_EQ(second.weight(), 0.0f);
    EXPECT_EQ(first.weight(), 1.0f);
    EXPECT_EQ(player->currentState(), &first);
}

TEST_F(AnimationFixture, AFadeGoesOnAfterItsStateHasEnded) {
    AnimationClip brief;
    MakeClip(brief, 0.2f, false, {});
    AnimationState& s = player->Play(brief, {.fadeDuration = 1.0f});
    // The clip ends after 0.2 s, but the fade lasts 1 s: three frames give a weight of 0.3, and
    // eleven frames take it past the end of the fade.
    Frames(3);
    ASSERT_TRUE(s.hasEnded());
    EXPECT_NEAR(s.weight(), 0.3f, 1e-5);
    Frames(8);
    EXPECT_EQ(s.weight(), 1.0f) << "nothing plays, yet the weight still moves";
}

TEST_F(AnimationFixture, AnEndCallbackCanReplayItsOwnClip) {
    int ends = 0;
    AnimationState& s = player->Play(clip);
    s.SetOnEnd([&] {
        // The first and second ends restart the clip from inside its own end callback and the
        // third does not, so the state stays ended. Three passes need about 30 frames; the other
        // ten show that no fourth end follows.
        if (++ends < 3) player->Play(clip, {.time = 0.0f});
    });
    Frames(40);
    EXPECT_EQ(ends, 3);
    EXPECT_TRUE(s.hasEnded());
}

TEST_F(AnimationFixture, CallbacksThatDestroyThePlayerOrItsStatesEndTheAdvanceSafely) {
    // Each callback pulls the rug in a different way; the rest of the frame must not touch it.
    AnimationState& s = Watch(player->Play(clip, {.speed = 10.0f}));
    // This replaces the event callback set by Watch, otherwise a would be recorded twice. At speed
    // 10 the frame spans the whole clip, so b, c and the end were all due in the same advance and
    // have to be dropped once the states are gone.
    s.SetOnEvent([&](const AnimationEvent& e) {
        fired.push_back(e.functionName);
        player->DestroyStates();
    });
    Frames(1);
    EXPECT_EQ(fired, Names{"a"});
    EXPECT_EQ(player->stateCount(), 0);

    fired.clear();
    AnimationState& t = player->Play(clip, {.speed = 10.0f});
    t.SetOnEvent([&](const AnimationEvent& e) {
        fired.push_back(e.functionName);
        // Destroying the object takes the player with it, so neither fixture pointer may be used
        // after this. The second frame checks that nothing of the player is still being advanced.
        DestroyImmediate(object);
    });
    Frames(2);
    EXPECT_EQ(fired, Names{"a"});
}

TEST_F(AnimationFixture, CallbacksOfADestroyedOwnerAreDroppedAndExceptionsAreLogged) {
    auto* owner = SceneObject::Create("owner")->AddComponent<AnimationPlayer>();
    AnimationState& s = player->Play(clip);
    // The second argument ties the callback to an owner: once that component is destroyed the
    // callback is skipped, though the state itself plays on.
    s.SetOnEvent([&](const AnimationEvent&) { fired.push_back("owned"); }, owner);
    // The exception must not leave Engine::Step. It is caught and logged with the name of the
    // object and of the component.
    s.SetOnEnd([] { throw std::runtime_error("bad end"); });
    DestroyImmediate(&owner->gameObject());
    Frames(10);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "exception in an animation end of 'animated' (AnimationPlayer): bad end"))
        << (log.Entries().empty() ? "" : log.Entries()[0].message);
}

class Listener final : public Component, public AnimationEventReceiver {
  public:
    std::vector<std::string> heard;
    void OnAnimationEvent(const AnimationEvent& e) override {
        // The parameter is recorded with the name, so the test can tell that the event's data
        // arrived and not only its name.
        heard.push_back(e.functionName + ":" + std::to_string(e.intParameter));
    }
};

TEST_F(AnimationFixture, EnabledReceiversOnTheObjectHearNamedEventsAndTheEndEvent) {
    clip.events[0].intParameter = 2;
    // Receivers hear the end only if the clip's end event has a name. The fixture leaves it empty,
    // so other tests hear just the timed events.
    clip.endEvent.functionName = "Done";
    auto* listener = object->AddComponent<Listener>();
    auto* deaf = object->AddComponent<Listener>();
    deaf->SetEnabled(false);
    player->Play(clip);
    Frames(10);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"a:0", "b:2", "c:0", "Done:0"}));
    EXPECT_TRUE(deaf->heard.empty());
}

// A receiver that runs a hook for every event it hears.
class Hook final : public Component, public AnimationEventReceiver {
  public:
    std::function<void(const AnimationEvent&)> onEvent;
    void OnAnimationEvent(const AnimationEvent& e) override {
        // Several cases below leave the hook unset, and calling an empty std::function would
        // throw.
        if (onEvent) onEvent(e);
    }
};

TEST_F(AnimationFixture, EveryCallbackPathThatDestroysThePlayerEndsTheAdvanceSafely) {
    // The advance is inside a callback of the state that the destroyed player owned.
    AnimationClip looping;
    // One frame of 0.1 s holds two passes of this 0.05 s loop, so a second end is already due in
    // the frame in which the first one destroys the player.
    MakeClip(looping, 0.05f, true, {At(0.02f, "tick")});
    enum class Path { EndCallback, ReceiverEvent, ReceiverEndEvent, WrapOfALoop, FadingOutState, Throws };
    const struct {
        const char* name;
        Path path;
    } cases[] = {
        {"end callback", Path::EndCallback},
        {"receiver on a timed event", Path::ReceiverEvent},
        {"receiver on the end event", Path::ReceiverEndEvent},
        {"end callback of a loop passed several times in one frame", Path::WrapOfALoop},
        {"event of a state fading out", Path::FadingOutState},
        {"event callback that destroys the player and throws", Path::Throws},
    };
    clip.endEvent.functionName = "Done";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the message checked for the throwing case cannot come
        // from an earlier one.
        log.Clear();
        SceneObject* o = SceneObject::Create("doomed");
        auto* p = o->AddComponent<AnimationPlayer>();
        auto* hook = o->AddComponent<Hook>();
        int calls = 0;
        auto destroy = [&, o] {
            ++calls;
            DestroyImmediate(o);
        };
        switch (c.path) {
            case Path::EndCallback:
                p->Play(clip, {.speed = 10.0f}).SetOnEnd(destroy);
                break;
            case Path::ReceiverEvent:
                hook->onEvent = [&](const AnimationEvent& e) {
                    if (e.functionName == "a") destroy();
                };
                p->Play(clip, {.speed = 10.0f});
                break;
            case Path::ReceiverEndEvent:
                hook->onEvent = [&](const AnimationEvent& e) {
                    if (e.functionName == "Done") destroy();
                };
                p->Play(clip, {.speed = 10.0f});
                break;
            case Path::WrapOfALoop:
                p->Play(looping).SetOnEnd(destroy);
                break;
            case Path::FadingOutState:
                // The looping state starts first and the second Play fades it out over 1 s. It
                // still moves while fading, so its tick at 0.02 s fires in the first frame, from a
                // state that is no longer the current one.
                p->Play(looping).SetOnEvent([&](const AnimationEvent&) { destroy(); });
                p->Play(clip, {.fadeDuration = 1.0f});
                break;
            case Path::Throws:
                p->Play(clip, {.speed = 10.0f}).SetOnEvent([&](const AnimationEvent&) {
                    ++calls;
                    // Only the player is destroyed here, not the object, so that the test can ask
                    // the object afterwards whether the component is gone. This case therefore has
                    // to destroy the object itself at the end.
                    DestroyImmediate(p);
                    throw std::runtime_error("boom");
                });
                break;
        }
        Frames(2);
        // Exactly one call shows both that the path was reached and that nothing more was
        // delivered, in the rest of that frame or in the next one.
        EXPECT_EQ(calls, 1);
        if (c.path == Path::Throws) {
            EXPECT_TRUE(o->GetComponent<AnimationPlayer>() == nullptr);
            EXPECT_TRUE(log.Contains(LogLevel::Error, "exception in an animation event: boom"));
            DestroyImmediate(o);
        }
    }
}

TEST_F(AnimationFixture, ACallbackThatAddsEventsToItsClipDoesNotLoseTheEventBeingDelivered) {
    auto* hook = object->AddComponent<Hook>();
    std::vector<std::string> heard;
    hook->onEvent = [&](const AnimationEvent& e) { heard.push_back(e.functionName); };
    AnimationState& s = player->Play(clip);
    s.SetOnEvent([&](const AnimationEvent& e) {
        if (e.functionName != "a") return;
        // Enough to make the list grow and move.
        for (int i = 0; i < 64; ++i) clip.events.push_back(At(2.0f, "never"));
    });
    Frames(10);
    EXPECT_EQ(heard, (Names{"a", "b", "c"}));
}

TEST_F(AnimationFixture, PauseFreezesScaledPlayersOnly) {
    auto* realTime = SceneObject::Create("menu")->AddComponent<AnimationPlayer>();
    realTime->unscaledTime = true;
    AnimationState& scaled = player->Play(clip);
    AnimationState& unscaled = realTime->Play(clip);
    Time::SetTimeScale(0.0f);
    Frames(3);
    EXPECT_EQ(scaled.time(), 0.0f);
    EXPECT_NEAR(unscaled.time(), 0.3f, 1e-5);
    // At half scale two frames add 2 * 0.1 * 0.5 = 0.1 s to the scaled state.
    Time::SetTimeScale(0.5f);
    Frames(2);
    EXPECT_NEAR(scaled.time(), 0.1f, 1e-5);

    object->SetActive(false);
    Frames(2);
    EXPECT_NEAR(scaled.time(), 0.1f, 1e-5) << "an inactive player holds still";
}

TEST_F(AnimationFixture, TransitionsApplyTheirSpeedAndStartTime) {
    ClipTransition t;
    t.clip = &clip;
    t.speed = 2.0f;
    // The start is a share of the clip's length, so 0.5 begins at 0.5 s. At speed 2 one frame then
    // adds 0.2 s, which gives 0.7.
    t.normalizedStartTime = 0.5f;
    AnimationState* s = player->Play(t);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->speed(), 2.0f);
    EXPECT_EQ(s->time(), 0.5f);
    Frames(1);
    EXPECT_NEAR(s->time(), 0.7f, 1e-5);

    t.normalizedStartTime = -1.0f;  // continue
    // A negative start leaves the running state where it is, so the time still reads 0.7.
    player->Play(t);
    EXPECT_NEAR(s->time(), 0.7f, 1e-5);
    EXPECT_EQ(player->Play(ClipTransition{}), nullptr) << "no clip plays nothing";
}

TEST(AnimationTypes, RegisteredByName) {
    // Registration only fills the type table, so this test needs neither the fixture nor an
    // engine.
    RegisterAnimationTypes();
    const struct {
        const char* name;
        bool component;
    } types[] = {{"AnimationClip", false},
                 {"AnimationPlayer", true},
                 {"SingleClipPlayer", true},
                 {"AnimationController", true}};
    for (const auto& t : types) {
        const TypeInfo* info = TypeRegistry::Find(t.name);
        ASSERT_NE(info, nullptr) << t.name;
        EXPECT_NE(info->create, nullptr) << t.name;
        EXPECT_EQ(info->isComponent, t.component) << t.name;
        // Each listed type is either a component or an asset, so one flag in the table settles
        // both checks.
        EXPECT_EQ(info->isAsset, !t.component) << t.name;
    }
}

}  // namespace
