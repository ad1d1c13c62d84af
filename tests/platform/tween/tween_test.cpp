/*
 * Tests single tweens by stepping a TweenEngine by hand and watching plain variables, counters and
 * the captured log. A tween is set up through a chain on its handle, moves only inside Step, and
 * ends by running out, by Complete or by a kill, after which its slot may be reused. The first
 * half covers values and timing; the rest covers endings, stale handles, targets, and callbacks
 * that throw or change the engine while it steps. The last test checks how an engine becomes the
 * current one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/tween/tween.hpp"

using namespace Platform;

namespace {

// Not exact in float, so sixty of these need not add up to exactly one second. The timing tests
// still expect a one-second tween to end on frame 60.
constexpr float kFrame = 1.0f / 60.0f;

// The tweens made by MoveX read and write x through the fixture, so tests set x directly to choose
// a start value or to disturb a waiting tween.
struct TweenFixture : ::testing::Test {
    TweenEngine tweens;
    MemorySink log;
    ScopedLogSink sink{log};
    float x = 0.0f;

    Tween MoveX(float end, float duration) {
        return tweens.To([this] { return x; }, [this](float v) { x = v; }, end, duration);
    }
    // Passes one delta as both scaled and real time. Tests that need the two to differ call Step
    // themselves.
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) tweens.Step(dt, dt);
    }
    // Steps until `done` holds; returns the frame on which it first held, or -1.
    template <class F>
    int FrameWhen(F done, float dt, int limit = 1000) {
        // Counts from 1, so a tween that ends in the very first step gives 1, and -1 stays free to
        // mean that the limit was reached.
        for (int f = 1; f <= limit; ++f) {
            tweens.Step(dt, dt);
            if (done()) return f;
        }
        return -1;
    }
};

TEST_F(TweenFixture, ValueFollowsEasedProgressAndEndsExactly) {
    int updates = 0, completions = 0;
    Tween t = MoveX(10.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { ++updates; }).OnComplete([&] {
        ++completions;
    });
    Frames(30);
    EXPECT_NEAR(x, 5.0f, 1e-4f);
    // This brings the total to 59 frames, one short of the end, so a completion that comes a frame
    // early would show here.
    Frames(29);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(updates, 60);
    // Compared exactly: the last step must write the end value itself, not an interpolation that
    // lands near it.
    EXPECT_EQ(x, 10.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenFixture, DefaultEaseIsOutQuad) {
    MoveX(8.0f, 1.0f);
    Frames(30);
    EXPECT_NEAR(x, 6.0f, 1e-4f);  // 8 * (1 - 0.5^2)
}

// Frame on which a tween completes, for frame times that do not add up exactly in floats.
struct TimingCase {
    float duration, delay, dt;
    int frame;
};

TEST_F(TweenFixture, CompletesOnTheFrameItsTimeRunsOut) {
    // The expected frame is delay plus duration over the frame time, with at least one step: 0.5 +
    // 0.25 at 0.05 is 15, and zero duration without delay is 1. Rounding must not add a frame, so
    // 0.7 s in steps of 0.1 ends on 7 and not 8.
    const TimingCase cases[] = {
        {1.0f, 0.0f, kFrame, 60}, {1.0f, 0.5f, kFrame, 90}, {0.0f, 0.0f, kFrame, 1},
        {0.3f, 0.0f, 0.1f, 3},    {0.7f, 0.0f, 0.1f, 7},    {0.5f, 0.25f, 0.05f, 15},
        {0.0f, 0.2f, 0.05f, 4},   {0.12f, 0.0f, 0.02f, 6},  {2.0f, 0.0f, 0.5f, 4},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s after " << c.delay << " s at " << c.dt);
        bool done = false;
        MoveX(1.0f, c.duration).SetDelay(c.delay).OnComplete([&] { done = true; });
        EXPECT_EQ(FrameWhen([&] { return done; }, c.dt), c.frame);
    }
}

TEST_F(TweenFixture, StartValueIsReadWhenTheDelayEnds) {
    MoveX(10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_EQ(x, 0.0f);
    x = 4.0f;  // moved by something else while the tween waits
    // Fifteen frames use up the delay and thirty cover half of the move: 4 + (10 - 4) * 0.5 = 7. A
    // start value read at creation would have given 5.
    Frames(15 + 30);
    EXPECT_NEAR(x, 7.0f, 1e-4f);
}

TEST_F(TweenFixture, ZeroDurationCompletesAtTheFirstStep) {
    std::vector<std::string> calls;
    MoveX(3.0f, 0.0f)
        .OnStart([&] { calls.push_back("start"); })
        .OnUpdate([&] { calls.push_back("update"); })
        .OnComplete([&] { calls.push_back("complete"); })
        .OnKill([&] { calls.push_back("kill"); });
    // Even with no duration nothing happens at creation. The setter and the callbacks wait for the
    // first Step.
    EXPECT_EQ(x, 0.0f);
    Frames(1);
    EXPECT_EQ(x, 3.0f);
    // OnKill closes the list although nobody killed the tween: it reports that the tween has left
    // the engine, however that came about.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "complete", "kill"}));
}

TEST_F(TweenFixture, ValueTypes) {
    int coins = 100;
    Vector3 v{};
    Vector2 w{};
    Color c = Color::white();
    std::vector<int> seen;
    tweens.To([&] { return coins; },
              [&](int n) {
                  coins = n;
                  seen.push_back(n);
              },
              150, 1.0f);
    tweens.To([&] { return v; }, [&](Vector3 n) { v = n; }, Vector3{2, 4, -6}, 1.0f).SetEase(Ease::Linear);
    tweens.To([&] { return w; }, [&](Vector2 n) { w = n; }, Vector2{1, -1}, 1.0f).SetEase(Ease::Linear);
    tweens.To([&] { return c; }, [&](Color n) { c = n; }, Color{1, 1, 1, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_EQ(v, (Vector3{1, 2, -3}));
    EXPECT_NEAR(w.x, 0.5f, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f, 1e-5f);
    EXPECT_EQ(c.r, 1.0f);
    Frames(30);
    EXPECT_EQ(coins, 150);
    // The rounded integers may repeat but must not step back, and the first must not fall below
    // the start of 100.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]);
    EXPECT_GE(seen.front(), 100);
}

TEST_F(TweenFixture, IntegersRoundToNearest) {
    std::vector<int> seen;
    // A frame of 0.125 s is exact in binary, so the fourth value is truly 2.5 and shows that this
    // half goes up to 3. Truncation would give 2 there, and 0 on the first frame.
    tweens.Value(0, 5, 1.0f, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Frames(8, 0.125f);  // 0.625, 1.25, 1.875, 2.5, 3.125, 3.75, 4.375, 5
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 2, 3, 3, 4, 4, 5}));
}

TEST_F(TweenFixture, QuaternionsTakeTheShortestPath) {
    Quaternion q = Quaternion::identity();
    const Quaternion turn = Quaternion::Euler(0, 350, 0);  // 10 degrees the short way
    // Negating all four components gives the same rotation. Blending the components without regard
    // to sign would send one of the two ends the long way round, so both are tried.
    const Quaternion flipped{-turn.x, -turn.y, -turn.z, -turn.w};
    for (Quaternion end : {turn, flipped}) {
        q = Quaternion::identity();
        tweens.To([&] { return q; }, [&](Quaternion n) { q = n; }, end, 1.0f).SetEase(Ease::Linear);
        Frames(30);
        // Five degrees from both ends pins the middle of the 10 degree arc. On the long way the
        // midpoint would be 175 degrees from either end.
        EXPECT_NEAR(Quaternion::Angle(q, Quaternion::identity()), 5.0f, 0.05f);
        EXPECT_NEAR(Quaternion::Angle(q, turn), 5.0f, 0.05f);
        Frames(30);
        EXPECT_NEAR(Quaternion::Angle(q, turn), 0.0f, 0.01f);
    }
}

TEST_F(TweenFixture, FromJumpsToTheGivenValueAndReturns) {
    x = 3.0f;
    // From swaps the ends: the given 10 becomes the start, written at once without a Step, and the
    // current 3 becomes the goal. Half way is 6.5.
    MoveX(10.0f, 1.0f).From().SetEase(Ease::Linear);
    EXPECT_EQ(x, 10.0f);
    Frames(30);
    EXPECT_NEAR(x, 6.5f, 1e-4f);
    Frames(30);
    EXPECT_EQ(x, 3.0f);
}

TEST_F(TweenFixture, Loops) {
    int completions = 0;
    MoveX(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2).OnComplete([&] { ++completions; });
    // One and a half loops. The second starts again from 0, so x is back at 0.5.
    Frames(90);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    Frames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(x, 1.0f);

    float y = 0.0f;
    tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { y = v; }).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // The same 1.5 loops, but the second runs backwards. At 1.75 loops the value is 0.25, and
    // after two loops it is back at 0, so a yoyo with an even count ends where it began.
    Frames(90);
    EXPECT_NEAR(y, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(y, 0.25f, 1e-4f);
    Frames(15);
    EXPECT_EQ(y, 0.0f);

    Tween endless = MoveX(5.0f, 0.5f).SetLoops(-1);
    Frames(600);
    EXPECT_TRUE(endless.IsActive());
    // Duration covers the loops as well, so an endless tween has no finite one. Complete still
    // works on it and takes x to the end value.
    EXPECT_EQ(endless.Duration(), std::numeric_limits<float>::infinity());
    endless.Complete();
    EXPECT_EQ(x, 5.0f);
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenFixture, ScaledTweensStopAtTimeScaleZeroRealTimeOnesRun) {
    float scaled = 0.0f, real = 0.0f;
    tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; });
    Tween r = tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { real = v; }).SetUpdate(true);
    // The first argument is scaled time and the second real time, so this is a second of a paused
    // game.
    for (int i = 0; i < 60; ++i) tweens.Step(0.0f, kFrame);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(real, 1.0f);
    EXPECT_FALSE(r.IsActive());
    // At half speed sixty frames give the scaled tween 0.5 s, and the default ease makes that 1 -
    // 0.5 * 0.5 = 0.75.
    for (int i = 0; i < 60; ++i) tweens.Step(kFrame * 0.5f, kFrame);
    EXPECT_NEAR(scaled, 0.75f, 1e-4f);  // half a second of game time, out-quad
}

TEST_F(TweenFixture, DelayedCall) {
    int calls = 0;
    tweens.DelayedCall(0.5f, [&] { ++calls; });
    // The last argument selects real time. Adding 10 instead of 1 lets one counter tell which of
    // the two calls ran.
    tweens.DelayedCall(
        0.5f, [&] { calls += 10; }, true);
    for (int i = 0; i < 30; ++i) tweens.Step(0.0f, kFrame);
    EXPECT_EQ(calls, 10);
    Frames(29);
    EXPECT_EQ(calls, 10);
    Frames(1);
    EXPECT_EQ(calls, 11);
}

// ---- ending ----

struct EndCase {
    const char* name;
    void (*end)(Tween&);
    bool atEnd;
    int completes, kills;
};

TEST_F(TweenFixture, KillAndCompleteSemantics) {
    const EndCase cases[] = {
        {"Kill", [](Tween& t) { t.Kill(); }, false, 0, 1},
        {"Kill(true)", [](Tween& t) { t.Kill(true); }, true, 1, 1},
        {"Complete", [](Tween& t) { t.Complete(); }, true, 1, 1},
        {"Complete(false)", [](Tween& t) { t.Complete(false); }, true, 0, 1},
    };
    for (const EndCase& c : cases) {
        for (int before : {0, 10}) {  // waiting in its delay, or half way
            SCOPED_TRACE(testing::Message() << c.name << " after " << before << " frames");
            x = 0.0f;
            int completes = 0, kills = 0, updates = 0;
            Tween t = MoveX(10.0f, 1.0f)
                          .SetDelay(before == 0 ? 1.0f : 0.0f)
                          .OnUpdate([&] { ++updates; })
                          .OnComplete([&] { ++completes; })
                          .OnKill([&] { ++kills; });
            Frames(before);
            const float was = x;
            // Taken just before the ending, so the later difference counts only updates caused by
            // the ending itself: one when completions run, otherwise none.
            const int updatesBefore = updates;
            c.end(t);
            EXPECT_EQ(x, c.atEnd ? 10.0f : was);
            EXPECT_EQ(completes, c.completes);
            EXPECT_EQ(kills, c.kills);
            EXPECT_EQ(updates - updatesBefore, c.completes);  // a silent Complete runs no update either
            EXPECT_FALSE(t.IsActive());
            // Two seconds, enough for the longest case of a one-second delay and a one-second
            // move. A tween that was still alive would change the counters here.
            Frames(120);
            EXPECT_EQ(completes, c.completes);
            EXPECT_EQ(kills, c.kills);
        }
    }
}

// Creation order, not slot order: the newer tween reuses the slot of one killed before it.
TEST_F(TweenFixture, TheNewestTweenOnAValueWinsEachStep) {
    auto setX = [this](float v) { x = v; };
    Tween a = tweens.Value(0.0f, 10.0f, 1.0f, setX);
    tweens.Value(0.0f, 20.0f, 1.0f, setX).SetEase(Ease::Linear);
    // Frees the first slot for the tween created next. In slot order that newest tween would run
    // before the one heading for 20 and be overwritten by it, while in creation order it writes
    // last.
    a.Kill();
    tweens.Value(0.0f, -5.0f, 1.0f, setX).SetEase(Ease::Linear);
    for (int f = 1; f <= 3; ++f) {
        Frames(1);
        EXPECT_NEAR(x, -5.0f * static_cast<float>(f) * kFrame, 1e-4f) << "frame " << f;
    }
}

TEST_F(TweenFixture, StaleHandlesDoNothing) {
    // A handle that was never given a tween accepts the same calls as a live one, and its duration
    // is 0.
    Tween none;
    EXPECT_FALSE(none.IsActive());
    none.Kill();
    none.Complete();
    EXPECT_EQ(none.Duration(), 0.0f);

    int killsA = 0, killsB = 0;
    Tween a = MoveX(1.0f, 0.1f).OnKill([&] { ++killsA; });
    Frames(6);
    EXPECT_FALSE(a.IsActive());
    Tween b = MoveX(2.0f, 1.0f).OnKill([&] { ++killsB; });
    // The test proves something only if both tweens had the same slot. The index alone cannot tell
    // them apart, so a handle must also recognise that its own tween is gone.
    ASSERT_EQ(a.id().index, b.id().index);  // the slot was recycled
    a.Kill();
    a.Complete();
    // Setters on a stale handle still return something to chain on, but must not touch b. If they
    // did, b would fail the test on completing or be too late to reach 2.
    a.OnComplete([] { FAIL(); }).SetDelay(5.0f);
    EXPECT_TRUE(b.IsActive());
    EXPECT_EQ(killsA, 1);
    EXPECT_EQ(killsB, 0);
    Frames(60);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(killsB, 1);
}

// Captures are destroyed when their tween leaves, however it leaves and wherever they are held;
// a replaced callback releases its captures at once.
TEST_F(TweenFixture, CapturesAreReleasedWhenATweenLeaves) {
    struct End {
        const char* name;
        std::function<void(TweenFixture&, Tween&)> end;
    };
    // The four ways out: two through the handle, one through the engine and one by time, where 70
    // frames are more than the 60 the tween needs.
    const End ends[] = {
        {"Kill", [](TweenFixture&, Tween& t) { t.Kill(); }},
        {"Complete", [](TweenFixture&, Tween& t) { t.Complete(); }},
        {"KillAll", [](TweenFixture& f, Tween&) { f.tweens.KillAll(); }},
        {"runs out", [](TweenFixture& f, Tween&) { f.Frames(70); }},
    };
    const char* holders[] = {"setter", "OnUpdate", "OnComplete", "OnStart"};
    for (const End& e : ends) {
        for (const std::string holder : holders) {
            SCOPED_TRACE(testing::Message() << holder << ", " << e.name);
            auto token = std::make_shared<int>(0);
            // Exists in the setter case too, where it goes unused, so the expected counts are the
            // same for each holder.
            auto held = [token] { ++*token; };
            Tween t = holder == "setter" ? tweens.Value(0.0f, 1.0f, 1.0f, [token](float) { ++*token; })
                                         : MoveX(1.0f, 1.0f);
            if (holder == "OnUpdate") t.OnUpdate(held);
            if (holder == "OnComplete") t.OnComplete(held);
            if (holder == "OnStart") t.OnStart(held);
            // One step also runs OnStart. Its captures must still be counted afterwards, as they
            // are given up when the tween leaves and not when the callback has fired.
            Frames(1);
            EXPECT_EQ(token.use_count(), 3);  // here, in `held` and in the tween
            e.end(*this, t);
            EXPECT_FALSE(t.IsActive());
            EXPECT_EQ(token.use_count(), 2);
        }
    }

    auto token = std::make_shared<int>(0);
    Tween t = MoveX(1.0f, 1.0f).OnUpdate([token] { ++*token; });
    t.OnUpdate([] {});
    // Only the local pointer is left. The tween is still active, so it was the replacement that
    // released the old captures and not the end of the tween.
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_TRUE(t.IsActive());
}

// A slot freed by a kill is reused with none of the callbacks of its last tween.
TEST_F(TweenFixture, ARecycledSlotKeepsNoCallbacks) {
    int calls = 0;
    Tween old = MoveX(1.0f, 0.5f)
                    .OnStart([&] { ++calls; })
                    .OnUpdate([&] { ++calls; })
                    .OnComplete([&] { ++calls; })
                    .SetEase(Ease::Linear);
    old.Kill();
    float y = 0.0f;
    // Takes the slot of the killed tween. A callback left behind would raise the count, and a
    // leftover setter would move x instead of y.
    Tween reused = tweens.Value(0.0f, 1.0f, 0.5f, [&](float v) { y = v; });
    // A delayed call may have no function at all. It still has to run out and leave.
    Tween call = tweens.DelayedCall(0.1f, nullptr);
    ASSERT_EQ(reused.id().index, old.id().index);
    Frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 1.0f);
    EXPECT_FALSE(call.IsActive());
}

TEST_F(TweenFixture, KillTargetEndsOnlyThatTargetsTweens) {
    int a = 0, b = 0;  // stand-ins for two objects
    int killed = 0, completed = 0;
    for (int i = 0; i < 3; ++i)
        MoveX(1.0f, 1.0f).SetTarget(&a).OnKill([&] { ++killed; }).OnComplete([&] { ++completed; });
    Tween other = MoveX(1.0f, 1.0f).SetTarget(&b);
    // The second SetTarget replaces the first, so this tween belongs to b alone and must survive
    // the kill on a.
    Tween moved = MoveX(1.0f, 1.0f).SetTarget(&a).SetTarget(&b);
    Frames(10);
    EXPECT_TRUE(tweens.IsTweening(&a));
    tweens.KillTarget(&a);
    EXPECT_EQ(killed, 3);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(tweens.IsTweening(&a));
    EXPECT_TRUE(other.IsActive());
    EXPECT_TRUE(moved.IsActive());
    tweens.KillTarget(&a);  // nothing left: harmless
    tweens.KillTarget(nullptr);
    // The two left are the ones on b. A null target matched neither of them.
    EXPECT_EQ(tweens.activeCount(), 2);
}

// A tween killed through its handle leaves its target's list; its recycled slot is not on it.
TEST_F(TweenFixture, AKilledTweenLeavesItsTarget) {
    int a = 0;
    Tween first = MoveX(1.0f, 1.0f).SetTarget(&a);
    Tween second = MoveX(1.0f, 1.0f).SetTarget(&a);
    first.Kill();
    EXPECT_TRUE(tweens.IsTweening(&a));
    second.Kill();
    EXPECT_FALSE(tweens.IsTweening(&a));
    // Sits in the slot the second tween had, but has no target. If the list for a still held that
    // slot, the next KillTarget would end the wrong tween.
    Tween reused = MoveX(1.0f, 1.0f);
    ASSERT_EQ(reused.id().index, second.id().index);
    tweens.KillTarget(&a);
    EXPECT_TRUE(reused.IsActive());
}

TEST_F(TweenFixture, KillTargetCompleteAndCompleteTarget) {
    int a = 0;
    int completed = 0, killed = 0;
    float y = 0.0f;
    tweens.Value(0.0f, 5.0f, 1.0f, [&](float v) { y = v; }).SetTarget(&a).OnComplete([&] { ++completed; });
    // With true the kill first completes the tween, so the value reaches 5 and OnComplete runs.
    tweens.KillTarget(&a, true);
    EXPECT_EQ(y, 5.0f);
    EXPECT_EQ(completed, 1);

    MoveX(7.0f, 1.0f).SetTarget(&a).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    // With false the value still reaches its end, but OnComplete stays silent and the count
    // remains 1. OnKill runs all the same.
    tweens.CompleteTarget(&a, false);
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(tweens.IsTweening(&a));
}

TEST_F(TweenFixture, KillCallbackMayStartANewTweenOnTheSameTarget) {
    int a = 0;
    Tween replacement;
    // The replacement joins the target while KillTarget is still at work on it. Only tweens that
    // were there when the call began may be ended, and a loop that ran until the target was empty
    // would kill the new one too.
    MoveX(1.0f, 1.0f).SetTarget(&a).OnKill([&] { replacement = MoveX(-1.0f, 1.0f).SetTarget(&a); });
    tweens.KillTarget(&a);
    EXPECT_TRUE(replacement.IsActive());
    EXPECT_TRUE(tweens.IsTweening(&a));
}

TEST_F(TweenFixture, KillTargetAmongManyTargets) {
    // Enough distinct targets to grow the index several times and exercise removals in it.
    std::vector<int> objects(3000);
    std::vector<Tween> handles;
    // Two rounds give each object two tweens, and handles i and i + 3000 share a target. That is
    // why the check below takes the index modulo the object count.
    for (int round = 0; round < 2; ++round)
        for (int& o : objects) handles.push_back(MoveX(1.0f, 1.0f).SetTarget(&o));
    for (std::size_t i = 0; i < objects.size(); i += 2) tweens.KillTarget(&objects[i]);
    for (std::size_t i = 0; i < handles.size(); ++i)
        ASSERT_EQ(handles[i].IsActive(), (i % objects.size()) % 2 == 1) << i;
    for (std::size_t i = 1; i < objects.size(); i += 2) ASSERT_TRUE(tweens.IsTweening(&objects[i]));
    // Half of the 3000 targets keep two tweens each, which makes 3000 again. KillAll returns how
    // many it ended.
    EXPECT_EQ(tweens.activeCount(), static_cast<int>(objects.size()));
    EXPECT_EQ(tweens.KillAll(), static_cast<int>(objects.size()));
    EXPECT_EQ(tweens.activeCount(), 0);
}

// ---- errors and re-entrancy ----

TEST_F(TweenFixture, ThrowingCallbackIsLoggedAndOthersKeepStepping) {
    float a = 0.0f, c = 0.0f;
    int thrown = 0;
    bool bCompleted = false;
    tweens.Value(0.0f, 1.0f, 0.5f, [&](float v) { a = v; });
    tweens.Value(0.0f, 1.0f, 0.5f, [](float) {})
        .OnUpdate([&] {
            // Counts the throws, so that the test can expect one logged error for each of them.
            // The failing callback stops neither its own tween, which still completes, nor its
            // neighbours.
            ++thrown;
            throw std::runtime_error("boom");
        })
        .OnComplete([&] { bCompleted = true; });
    tweens.Value(0.0f, 1.0f, 0.5f, [&](float v) { c = v; });
    Frames(30);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_TRUE(bCompleted);
    EXPECT_EQ(log.Count(LogLevel::Error), thrown);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tween OnUpdate callback failed: boom"));
}

TEST_F(TweenFixture, ThrowingSetterKillsItsTween) {
    int kills = 0, calls = 0;
    Tween t = tweens
                  .Value(0.0f, 1.0f, 1.0f,
                         [&](float) {
                             // Unlike a failing callback, a failing setter ends the tween: five
                             // frames bring a single call. OnKill runs, so the owner still learns
                             // of the end.
                             ++calls;
                             throw std::runtime_error("gone");
                         })
                  .OnKill([&] { ++kills; });
    Tween other = MoveX(1.0f, 1.0f);
    Frames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(other.IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tween setter failed: gone"));
}

TEST_F(TweenFixture, CallbacksMayKillThemselvesAndOthers) {
    int kills = 0, completes = 0;
    // Declared ahead of the tweens because the callbacks capture the handles by reference and look
    // at them only when they run.
    Tween self, victim;
    self = MoveX(1.0f, 1.0f).OnUpdate([&] { self.Kill(); }).OnKill([&] { ++kills; }).OnComplete([&] {
        ++completes;
    });
    float y = 0.0f;
    // Created before the victim, so it is stepped first and kills it within the same step, before
    // the victim's setter has been called once.
    Tween killer = tweens.Value(0.0f, 1.0f, 1.0f, [](float) {}).OnUpdate([&] { victim.Kill(); });
    victim = tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { y = v; }).OnKill([&] { ++kills; });
    Frames(2);
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(y, 0.0f);  // killed before its first step
    EXPECT_FALSE(self.IsActive());
    EXPECT_TRUE(killer.IsActive());
}

TEST_F(TweenFixture, AnUpdateThatKillsItsTweenOnTheLastFrameStopsTheCompletion) {
    struct Case {
        const char* what;
        // Returns the base handle for both kinds, so one check covers a plain tween and a
        // sequence.
        std::function<Tween(TweenFixture&)> make;
    };
    const Case cases[] = {
        {"tween", [](TweenFixture& f) { return f.MoveX(1.0f, 0.5f); }},
        {"sequence", [](TweenFixture& f) -> Tween { return f.tweens.NewSequence().AppendInterval(0.5f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int kills = 0, completes = 0;
        Tween t = c.make(*this);
        t.OnUpdate([&] { t.Kill(); }).OnKill([&] { ++kills; }).OnComplete([&] { ++completes; });
        // A step of 1 s passes the whole 0.5 s, so the update and the completion fall due
        // together. After the update has killed the tween, the engine must look again before
        // completing it.
        Frames(1, 1.0f);  // the first step is already the last
        EXPECT_EQ(kills, 1);
        EXPECT_EQ(completes, 0);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenFixture, CallbacksMayStartTweensThatMoveFromTheNextStep) {
    int chained = 0;
    std::vector<Tween> made;
    std::function<void()> again = [&] {
        // The fifth run schedules nothing, which ends the chain. Each earlier run adds a call with
        // no delay, which would run within the same step if new tweens were not made to wait.
        if (++chained < 5) made.push_back(tweens.DelayedCall(0.0f, [&] { again(); }));
    };
    tweens.DelayedCall(0.0f, [&] { again(); });
    Frames(1);
    EXPECT_EQ(chained, 1);  // the new one waits for the next step
    Frames(10);
    EXPECT_EQ(chained, 5);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenFixture, CompleteFromInsideItsOwnCallbackCompletesOnce) {
    int completes = 0, kills = 0;
    Tween t;
    // Complete is called while the engine is in the middle of stepping this tween, and a normal
    // Complete runs OnUpdate itself. The callback must not recurse, and the step must not complete
    // the tween a second time.
    t = MoveX(4.0f, 1.0f).OnUpdate([&] { t.Complete(); }).OnComplete([&] { ++completes; }).OnKill([&] {
        ++kills;
    });
    Frames(3);
    EXPECT_EQ(x, 4.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenFixture, StepFromACallbackIsRefused) {
    // If the inner Step were carried out, its full second would finish the move. It logs an error
    // instead, and x shows just the one outer frame.
    MoveX(1.0f, 1.0f).OnUpdate([&] { tweens.Step(1.0f, 1.0f); });
    Frames(1);
    EXPECT_NEAR(x, Evaluate(kDefaultEase, kFrame), 1e-5f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(TweenEngineCurrent, IsTheAttachedOneAndNoStandIn) {
    Engine engine;
    // An engine by itself brings no tween engine with it, so asking for one throws instead of
    // creating it.
    EXPECT_THROW(TweenEngine::Current(), ServiceMissingError) << "tweens on a stand-in would never move";
    {
        // Construction with an engine attaches at once. Detach and Attach can then be repeated on
        // the same object, and the end of the block shows that the destructor detaches too.
        TweenEngine mine(engine);
        EXPECT_EQ(&TweenEngine::Current(), &mine);
        mine.Detach();
        EXPECT_THROW(TweenEngine::Current(), ServiceMissingError);
        mine.Attach(engine);
        EXPECT_EQ(&TweenEngine::Current(), &mine);
    }
    EXPECT_THROW(TweenEngine::Current(), ServiceMissingError) << "a destroyed one leaves the record";
}

}  // namespace
