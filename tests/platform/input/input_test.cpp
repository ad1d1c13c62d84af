/*
 * Feeds touch, mouse and button events into an InputSystem and checks what game code reads back
 * through the static Input functions. Events come from direct calls on the system or from a
 * ScriptedInput given to SetSource, and they become visible once engine.Step has run a frame, so
 * checks follow a step. The tests pin down how long flags and ended touches last, which finger
 * drives the simulated mouse, and when taps add up. The last test covers reads made before a
 * system exists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/scripted_input.hpp"

using namespace Platform;

namespace {

constexpr double kFrame = 0.1;

// The engine is declared before the input system built from it, so it is constructed first and
// destroyed last.
struct InputFixture : ::testing::Test {
    Engine engine;
    InputSystem input{engine};
    void Frame() { engine.Step(kFrame); }
};

}  // namespace

TEST_F(InputFixture, ScriptedPressHoldMoveReleaseGivesPhasesAndDeltas) {
    ScriptedInput script;
    // The script clock reads 0 on the first frame, so frame k sees time 0.1 · k. The move starts
    // at 0.2 and lasts 0.2 s, which spreads its 30 units over two frames: x is 100 at 0.2, 115 at
    // 0.3 and 130 at 0.4. The release at 0.6 falls on the seventh frame.
    script.Press(0.0, {100, 100}).MoveTo(0.2, {130, 100}, 0.2).Release(0.6);
    input.SetSource(&script);

    struct Row {
        TouchPhase phase;
        float x, dx, dt;
        bool mouseDown, mouseHeld, mouseUp;
    };
    const std::vector<Row> rows = {
        {TouchPhase::Began, 100, 0, 0.0f, true, true, false},
        {TouchPhase::Stationary, 100, 0, 0.1f, false, true, false},
        {TouchPhase::Stationary, 100, 0, 0.1f, false, true, false},  // the move starts from where it is
        {TouchPhase::Moved, 115, 15, 0.1f, false, true, false},
        {TouchPhase::Moved, 130, 15, 0.1f, false, true, false},
        {TouchPhase::Stationary, 130, 0, 0.1f, false, true, false},
        {TouchPhase::Ended, 130, 0, 0.1f, false, false, true},
    };
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(k);
        Frame();
        ASSERT_EQ(Input::touchCount(), 1);
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, rows[k].phase);
        EXPECT_FLOAT_EQ(t.position.x, rows[k].x);
        EXPECT_FLOAT_EQ(t.deltaPosition.x, rows[k].dx);
        EXPECT_NEAR(t.deltaTime, rows[k].dt, 1e-6);
        EXPECT_EQ(t.rawPosition, t.position);
        EXPECT_EQ(t.tapCount, 1);
        EXPECT_EQ(t.fingerId, 0);
        // The finger drives mouse button 0; its flags last exactly one frame.
        EXPECT_EQ(Input::GetMouseButtonDown(0), rows[k].mouseDown);
        EXPECT_EQ(Input::GetMouseButton(0), rows[k].mouseHeld);
        EXPECT_EQ(Input::GetMouseButtonUp(0), rows[k].mouseUp);
        EXPECT_FLOAT_EQ(Input::mousePosition().x, rows[k].x);
    }
    EXPECT_TRUE(script.finished());
    Frame();
    EXPECT_EQ(Input::touchCount(), 0) << "an ended finger is gone the frame after";
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputFixture, PressAndReleaseBetweenTwoFramesIsSeenAsBeganThenEnded) {
    // Three events arrive before one frame runs. That frame reports the landing, but already at
    // the last position, 15; the lift is held back one frame so that code polling once a frame
    // sees both phases. The position has been reported by then, hence the zero delta.
    input.TouchDown(3, {10, 20});
    input.TouchMove(3, {12, 20});
    input.TouchUp(3, {15, 20});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{15, 20}));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 0}));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // A move and a lift in one frame end at the lift position, with the delta since last frame.
    input.TouchDown(1, {0, 0});
    Frame();
    input.TouchUp(1, {30, 40});
    input.TouchMove(1, {99, 99});  // stale: the finger is already up
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{30, 40}));

    // The next frame drops finger 1, which has just ended, and lands the stylus, so index 0 means
    // finger 2 from then on.
    input.TouchDown(2, {0, 0}, TouchType::Stylus);
    Frame();
    input.TouchCancel(2);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(0).type, TouchType::Stylus);
    EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "a cancelled finger releases the simulated button";
}

TEST_F(InputFixture, MultiTouchOffReportsOnlyTheFirstFinger) {
    input.TouchDown(0, {10, 10});
    input.TouchDown(1, {50, 50});
    Frame();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::multiTouchEnabled());

    Input::SetMultiTouchEnabled(false);
    EXPECT_FALSE(engine.settings().multiTouchEnabled);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1) << "switched off mid-gesture: the first finger stays";
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

    // Finger 1 was down before the switch and finger 2 lands after it; neither the move nor the
    // landing may displace finger 0.
    input.TouchDown(2, {90, 90});
    input.TouchMove(1, {60, 60});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

    // One frame reports the lift as Ended and the next removes it. Fingers 1 and 2 are still down,
    // and neither is promoted to the free place.
    input.TouchUp(0);
    Frame();
    Frame();
    EXPECT_EQ(Input::touchCount(), 0) << "fingers that landed while ignored stay ignored";
    input.TouchUp(1);
    input.TouchUp(2);
    input.TouchDown(5, {1, 1});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
}

TEST_F(InputFixture, TapCountsGrowForQuickNearbyTaps) {
    struct Case {
        const char* what;
        double gap;     // seconds between the first lift and the second landing
        Vector2 where;  // second landing
        double hold;    // how long each earlier touch lasted
        int expected;
        int taps = 1;  // earlier taps, each `gap` after the one before
    };
    const Case cases[] = {
        {"quick and near", 0.2, {105, 100}, 0.1, 2},
        {"too late", 0.8, {100, 100}, 0.1, 1},
        {"too far", 0.2, {300, 100}, 0.1, 1},
        {"first was a hold, not a tap", 0.2, {100, 100}, 1.0, 1},
        {"third quick tap", 0.2, {100, 100}, 0.1, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine and input system for each case, so that no clock or tap history carries
        // over from the case before.
        Engine e;
        InputSystem in(e);
        ScriptedInput s;
        // Tap k starts at k · (hold + gap), so the gap runs from a lift to the next landing. With
        // two taps, hold 0.1 and gap 0.2, they land at 0 and 0.3 and the final press at 0.6; after
        // the one-second hold the press comes at 1.2.
        for (int k = 0; k < c.taps; ++k) s.Tap(k * (c.hold + c.gap), {100, 100}, c.hold);
        s.Press(c.taps * (c.hold + c.gap), c.where);
        in.SetSource(&s);
        // The bound of 40 frames, 4 s, ends the loop if the script does not finish. The last press
        // has no release, so the finger is still down after the extra step.
        for (int i = 0; i < 40 && !s.finished(); ++i) e.Step(kFrame);
        e.Step(kFrame);
        ASSERT_EQ(in.touchCount(), 1);
        EXPECT_EQ(in.GetTouch(0).tapCount, c.expected);
    }
}

TEST_F(InputFixture, MouseAndNamedButtonFlagsLastOneFrame) {
    input.MouseMove({5, 6});
    input.MouseDown(1);
    input.MouseDown(0);
    input.MouseUp(0);  // clicked within one frame: both flags, not held
    input.ButtonDown("Jump");
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), (Vector3{5, 6, 0}));
    EXPECT_TRUE(Input::GetButtonDown("Fire2")) << "Fire2 follows mouse button 1";
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_FALSE(Input::GetButton("Unknown"));
    EXPECT_EQ(Input::touchCount(), 0) << "the mouse never makes touches";

    // No new events arrive: the down and up flags clear, while what is held stays held.
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetButton("Fire2"));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));

    input.ButtonUp("Jump");
    input.MouseUp(1);
    input.MouseUp(1);  // releasing twice changes nothing
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_TRUE(Input::GetButtonUp("Fire2"));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(7)) << "out-of-range buttons read as up";
}

TEST_F(InputFixture, OnlyTheFingerThatPressedDrivesTheSimulatedMouse) {
    input.TouchDown(0, {10, 10});
    Frame();
    input.TouchDown(1, {80, 80});
    input.TouchMove(0, {20, 10});
    Frame();
    EXPECT_EQ(Input::mousePosition(), (Vector3{20, 10, 0}));
    input.TouchUp(0);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Finger 1 is now the only one down, yet it did not start the press, so the cursor stays where
    // finger 0 left it.
    input.TouchMove(1, {90, 80});
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0)) << "the second finger does not press the button again";
    EXPECT_EQ(Input::mousePosition(), (Vector3{20, 10, 0}));

    // With simulation off, even a finger that lands as the last one lifts leaves button 0 alone.
    input.SetSimulateMouseWithTouches(false);
    input.TouchUp(1);
    input.TouchDown(2, {5, 5});
    Frame();
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputFixture, MouseScriptDrivesOneCursorAndItsButton) {
    ScriptedInput script(ScriptedInput::Device::Mouse);
    // The drag holds button 1 from 0.1 s for 0.2 s. The five frames fall at 0, 0.1, 0.2, 0.3 and
    // 0.4 s, so x is half way, 20, at 0.2; at 0.3 it arrives at 40 and the button goes up in the
    // same frame.
    script.Drag(0.1, {0, 0}, {40, 0}, 0.2, 1);
    input.SetSource(&script);
    std::vector<float> xs;
    std::vector<bool> held;
    for (int i = 0; i < 5; ++i) {
        Frame();
        xs.push_back(Input::mousePosition().x);
        held.push_back(Input::GetMouseButton(1));
    }
    EXPECT_EQ(xs, (std::vector<float>{0, 0, 20, 40, 40}));
    EXPECT_EQ(held, (std::vector<bool>{false, true, true, false, false}));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), IndexOutOfRangeError);
    EXPECT_THROW(input.GetTouch(-1), IndexOutOfRangeError);
}

TEST_F(InputFixture, FrameClockScriptIgnoresFrameLengths) {
    ScriptedInput script(ScriptedInput::Device::Touch, ScriptedInput::Clock::Frames);
    // Times here are frame numbers counted from 0. The finger lands in frame 1, starts its move in
    // frame 2 and covers 30 units in three frames, 10 each in 3, 4 and 5, then lifts in frame 6.
    // The uneven step lengths must not show in the result.
    script.Press(1, {0, 0}).MoveTo(2, {30, 0}, 3).Release(6);
    input.SetSource(&script);
    const double lengths[] = {0.5, 0.01, 0.2, 0.05, 0.3, 0.016, 0.1, 0.1};
    std::vector<int> phases;
    std::vector<float> xs;
    for (double d : lengths) {
        engine.Step(d);
        // Phases are stored as numbers, with -1 for no touch: 0 is Began, 1 Moved, 2 Stationary
        // and 3 Ended.
        phases.push_back(Input::touchCount() ? static_cast<int>(Input::GetTouch(0).phase) : -1);
        xs.push_back(Input::touchCount() ? Input::GetTouch(0).position.x : -1);
    }
    EXPECT_EQ(phases, (std::vector<int>{-1, 0, 2, 1, 1, 1, 3, -1}));
    EXPECT_EQ(xs, (std::vector<float>{-1, 0, 0, 10, 20, 30, 30, -1}));
    EXPECT_EQ(script.elapsed(), 7.0);
}

TEST(InputWithoutSystem, EveryReadNamesTheMissingSystemAndOneEngineTakesOneSystem) {
    Engine engine;
    // An engine is running but has no input system. Each lambda makes one read, and the index in
    // the trace tells which one failed.
    const std::vector<std::function<void()>> reads = {
        [] { Input::touchCount(); },
        [] { Input::touches(); },
        [] { Input::GetTouch(0); },
        [] { Input::touchSupported(); },
        [] { Input::GetMouseButton(0); },
        [] { Input::mousePosition(); },
        [] { Input::GetButtonDown("Fire1"); },
        [] { Input::SetSimulateMouseWithTouches(false); },
    };
    for (std::size_t k = 0; k < reads.size(); ++k) {
        SCOPED_TRACE(k);
        try {
            reads[k]();
            ADD_FAILURE() << "read without an input system";
        } catch (const ServiceMissingError& e) {
            EXPECT_STREQ(e.what(), "InputSystem is not installed");
        }
    }
    // Frame settings belong to the engine, not to the input system.
    Input::SetMultiTouchEnabled(false);
    EXPECT_FALSE(Input::multiTouchEnabled());

    InputSystem input(engine);
    EXPECT_EQ(&InputSystem::Current(), &input);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(InputSystem{engine}, InvalidOperationError) << "a second system on the same engine";
    EXPECT_EQ(&InputSystem::Current(), &input) << "the refused one left the record alone";
}
