/*
 * Drives coroutines through engine frames and checks when they run, wait and end. A component
 * passes its coroutine to StartCoroutine, which runs it up to its first wait; Engine::Step resumes
 * it later, and the fixture steps 0.1 s a frame. Routines write what they saw, often with the
 * frame number, to vectors that the tests compare with exact lists. The FrameLoop tests step an
 * engine of their own to check the clocks behind the waits.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

using namespace Platform;

namespace {

class Waiter : public Component {
  public:
    std::vector<std::string> log;
    Routine Scaled(float s) {
        co_await WaitForSeconds(s);
        log.push_back("scaled@" + std::to_string(Time::frameCount()));
    }
    Routine Real(float s) {
        co_await WaitForSecondsRealtime(s);
        log.push_back("real@" + std::to_string(Time::frameCount()));
    }
    // Both waits end within one step: the end-of-frame wait is made while that frame is still
    // running and is met by it, so the two entries carry the same number.
    Routine Frames() {
        log.push_back("begin");
        co_await NextFrame{};
        log.push_back("next@" + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame{};
        log.push_back("eof@" + std::to_string(Time::frameCount()));
    }
    // Has no end of its own and runs until stopped. The count follows the wait, so starting it
    // adds nothing and each resumption adds one.
    Routine Forever() {
        while (true) {
            co_await NextFrame{};
            ticks++;
        }
    }
    Routine Failing() {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }
    Routine Outer(RoutineHandle inner) {
        co_await WaitForRoutine{inner};
        log.push_back("outer@" + std::to_string(Time::frameCount()));
    }
    int ticks = 0;
};

struct RoutineFixture : ::testing::Test {
    // Members are built in this order and destroyed in reverse: the engine must exist before w's
    // initializer creates an object, and the sink must go before the log it was given.
    Engine engine;
    MemorySink log;
    ScopedLogSink sink{log};
    Waiter* w = SceneObject::Create("w")->AddComponent<Waiter>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.1);
    }
};

}  // namespace

TEST_F(RoutineFixture, RunsAtOnceUntilItsFirstWait) {
    w->StartCoroutine(w->Frames());
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin"}));
    Frames(1);
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin", "next@1", "eof@1"}));
}

TEST_F(RoutineFixture, ScaledWaitsStandStillAtTimeScaleZeroButRealWaitsGoOn) {
    // Started where the clocks differ (0.2 s real, 0 s scaled), so each wait must count from its own.
    Time::SetTimeScale(0.0f);
    // Real time stands at 0.2 s after this, so the real wait is due at 0.45 s: frame 4 brings 0.4
    // s, frame 5 brings 0.5 s.
    Frames(2);
    w->StartCoroutine(w->Scaled(0.25f));
    w->StartCoroutine(w->Real(0.25f));
    Frames(5);
    EXPECT_EQ(w->log, (std::vector<std::string>{"real@5"}));
    Time::SetTimeScale(1.0f);
    // Scaled time has stood at 0 through frame 7. Frames 8 to 10 bring it to 0.1, 0.2 and 0.3 s,
    // the last being the first past 0.25.
    Frames(3);
    EXPECT_EQ(w->log, (std::vector<std::string>{"real@5", "scaled@10"}));
}

TEST_F(RoutineFixture, DueRoutinesResumeAfterTheFrameCallbacksAndBeforeLateUpdate) {
    struct Ordered : Component {
        std::vector<std::string> log;
        void Update() override { log.push_back("Update"); }
        void LateUpdate() override { log.push_back("LateUpdate"); }
        Routine Tick() {
            co_await NextFrame{};
            log.push_back("routine");
        }
    };
    auto* o = SceneObject::Create("o")->AddComponent<Ordered>();
    Frames(1);
    o->log.clear();
    o->StartCoroutine(o->Tick());
    Frames(1);
    EXPECT_EQ(o->log, (std::vector<std::string>{"Update", "routine", "LateUpdate"}));
}

TEST_F(RoutineFixture, StoppedByHandleByDestructionAndByDeactivation) {
    RoutineHandle h = w->StartCoroutine(w->Forever());
    Frames(2);
    EXPECT_EQ(w->ticks, 2);
    w->StopCoroutine(h);
    EXPECT_FALSE(engine.IsRoutineRunning(h));
    Frames(2);
    EXPECT_EQ(w->ticks, 2);
    w->StopCoroutine(h);  // a stale handle is harmless

    w->StartCoroutine(w->Forever());
    w->gameObject().SetActive(false);
    Frames(2);
    EXPECT_EQ(w->ticks, 2);
    EXPECT_EQ(engine.routineCount(), 0);
    w->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(w->ticks, 2) << "deactivation ends routines for good";

    w->StartCoroutine(w->Forever());
    EXPECT_EQ(engine.routineCount(), 1);
    // Destroys w as well, so the pointer must not be used from here on. The last step shows that
    // the engine runs on without the routine.
    DestroyImmediate(&w->gameObject());
    EXPECT_EQ(engine.routineCount(), 0);
    Frames(1);
}

// Each routine writes its tag every frame into one shared trace.
class Tagger : public Component {
  public:
    // Shared by all Taggers and not owned: it must point to a live vector whenever a Tag routine
    // resumes. The test points it at a local, so it resets it before returning.
    inline static std::vector<int>* trace = nullptr;
    Routine Tag(int tag) {
        while (true) {
            co_await NextFrame{};
            trace->push_back(tag);
        }
    }
    // Destroys its owner while its own body is still running, then waits again. Were it resumed
    // after that, the -1 would show in the trace.
    Routine DestroyOwnObjectNextFrame() {
        co_await NextFrame{};
        DestroyImmediate(&gameObject());
        co_await NextFrame{};
        trace->push_back(-1);  // never reached
    }
};

TEST_F(RoutineFixture, AmongManyRoutinesStoppingOneOwnerLeavesTheOthersInStartingOrder) {
    std::vector<int> trace;
    Tagger::trace = &trace;
    // 20 objects of two components, each component running two routines: tags o*10 + c*2 + k.
    std::vector<SceneObject*> objects;
    std::vector<Tagger*> taggers;
    for (int o = 0; o < 20; ++o) {
        objects.push_back(SceneObject::Create("tagged"));
        for (int c = 0; c < 2; ++c) {
            taggers.push_back(objects.back()->AddComponent<Tagger>());
            for (int k = 0; k < 2; ++k)
                taggers.back()->StartCoroutine(taggers.back()->Tag(o * 10 + c * 2 + k));
        }
    }
    objects[7]->AddComponent<Tagger>()->StartCoroutine(objects[7]->GetComponent<Tagger>()->Tag(-7));
    auto* suicidal = objects[12]->AddComponent<Tagger>();
    suicidal->StartCoroutine(suicidal->DestroyOwnObjectNextFrame());
    ASSERT_EQ(engine.routineCount(), 20 * 4 + 2);

    DestroyImmediate(objects[3]);          // both components, all four routines
    // Component c of object o is at o * 2 + c; the extra Taggers on objects 7 and 12 were not put
    // in this vector.
    DestroyImmediate(taggers[5 * 2 + 1]);  // one component; its sibling keeps running
    taggers[9 * 2]->StopAllCoroutines();   // one component's, by request
    objects[7]->SetActive(false);          // all of that object's
    Frames(1);                             // object 12 destroys itself from its routine

    std::vector<int> expected;
    for (int o = 0; o < 20; ++o)
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < 2; ++k) {
                // Object 12 is not listed: its self-destroying routine was started last, so tags
                // 120 to 123 are still written in the first frame. That leaves 80 - 12 = 68 tags,
                // and 64 for the second frame.
                const bool stopped = o == 3 || (o == 5 && c == 1) || (o == 9 && c == 0) || o == 7;
                if (!stopped) expected.push_back(o * 10 + c * 2 + k);
            }
    EXPECT_EQ(trace, expected) << "the first frame runs all but the stopped ones, in starting order";
    std::erase_if(expected, [](int tag) { return tag / 10 == 12; });
    trace.clear();
    Frames(1);
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(engine.routineCount(), static_cast<int>(expected.size()));
    Tagger::trace = nullptr;
}

TEST_F(RoutineFixture, AStaleHandleNeverStopsALaterRoutine) {
    std::vector<RoutineHandle> stale;
    for (int i = 0; i < 100; ++i) {
        // Each routine is stopped before the next starts, so anything the engine reuses between
        // routines gets its chance to make an old handle match a new one.
        stale.push_back(w->StartCoroutine(w->Forever()));
        w->StopCoroutine(stale.back());
    }
    const RoutineHandle live = w->StartCoroutine(w->Forever());
    for (RoutineHandle h : stale) {
        EXPECT_FALSE(engine.IsRoutineRunning(h));
        w->StopCoroutine(h);
    }
    EXPECT_TRUE(engine.IsRoutineRunning(live));
    Frames(3);
    EXPECT_EQ(w->ticks, 3);
}

TEST_F(RoutineFixture, StartingOnAnInactiveObjectIsRefused) {
    w->gameObject().SetActive(false);
    EXPECT_FALSE(w->StartCoroutine(w->Forever()).IsValid());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(RoutineFixture, AnEscapedExceptionIsLoggedWithTheComponent) {
    w->StartCoroutine(w->Failing());
    Frames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "exception in a routine of 'w' (Waiter): routine failed"));
    EXPECT_EQ(engine.routineCount(), 0);
}

TEST_F(RoutineFixture, WaitsForAnotherRoutine) {
    RoutineHandle inner = w->StartCoroutine(w->Scaled(0.3f));
    w->StartCoroutine(w->Outer(inner));
    Frames(5);
    // The equal frame numbers matter: the outer routine resumes in the very frame in which the
    // inner one ends, not one later.
    EXPECT_EQ(w->log, (std::vector<std::string>{"scaled@3", "outer@3"}));
}

TEST(FrameLoop, ALongFrameAdvancesGameTimeByTheCapButRealTimeInFull) {
    Engine engine;
    engine.time().maximumDeltaTime = 0.25;
    engine.Step(2.0);
    EXPECT_NEAR(Time::time(), 0.25, 1e-6);
    EXPECT_NEAR(Time::deltaTime(), 0.25, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 2.0, 1e-6);
}

TEST(FrameLoop, ANegativeTimeScaleStopsTimeInsteadOfRunningItBackwards) {
    Engine engine;
    engine.Step(0.1);
    Time::SetTimeScale(-2.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    engine.Step(0.1);
    EXPECT_NEAR(Time::time(), 0.1, 1e-6);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
}

TEST(FrameLoop, FixedStepsFollowScaledTime) {
    struct Fixed : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    Engine engine;
    auto* f = SceneObject::Create("f")->AddComponent<Fixed>();
    engine.time().fixedDeltaTime = 0.02;
    engine.Step(0.1);
    EXPECT_EQ(f->steps, 5);
    Time::SetTimeScale(0.5f);
    engine.Step(0.1);
    EXPECT_EQ(f->steps, 5 + 2) << "0.05 s of game time holds two whole steps";
    // The 0.01 s left over from the last frame is less than a step, so with game time standing
    // still the count stays at 7.
    Time::SetTimeScale(0.0f);
    engine.Step(0.1);
    EXPECT_EQ(f->steps, 7);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.3, 1e-6);
    EXPECT_NEAR(Time::time(), 0.15, 1e-6);
}

namespace {

class Keeper : public Component {
  public:
    std::vector<int> seen;
    Routine Keep(int value) {
        // Read after the wait, so it has to survive in the coroutine's frame. Two routines sharing
        // a frame would show up as a wrong value in seen.
        const int mine = value;
        co_await NextFrame{};
        seen.push_back(mine);
    }
    // A frame too large for the frames made ahead.
    Routine KeepLarge(int value) {
        std::array<int, 200> mine{};
        mine.fill(value);
        co_await NextFrame{};
        seen.push_back(mine.front() == mine.back() ? mine.front() : -1);
    }
};

}  // namespace

TEST_F(RoutineFixture, RoutinesStartedAfterAReservationEachKeepTheirOwnFrame) {
    auto* k = SceneObject::Create("k")->AddComponent<Keeper>();
    engine.ReserveRoutines(4);
    // More than reserved, of two frame sizes, all alive at once; then again on recycled frames.
    for (int round = 0; round < 2; ++round) {
        k->seen.clear();
        std::vector<int> expected;
        // Values 2, 5 and 8 take the large frame and the other seven the small one, so the small
        // ones alone exceed the reservation of four.
        for (int i = 0; i < 10; ++i) {
            k->StartCoroutine(i % 3 == 2 ? k->KeepLarge(i) : k->Keep(i));
            expected.push_back(i);
        }
        Frames(1);
        EXPECT_EQ(k->seen, expected) << "round " << round;
    }
}
