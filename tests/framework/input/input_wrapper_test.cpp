/*
 * Checks how mouse button 0 is turned into a single simulated touch when the platform reports no
 * touch support, and that real touches pass through when it does. The tests queue mouse or touch
 * events on the input system, step the engine one frame, then read the touch back through the
 * static Input calls. The simulator is a singleton that remembers its last mouse sample, so the
 * fixture resets it before a test starts.
 */
#include "framework/input/input_wrapper.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/input/input_system.hpp"

using InputWrapper::Input;
using InputWrapper::SimulateTouchWithMouse;
using Platform::TouchPhase;

namespace {

constexpr double kFrame = 0.05;

// The engine is declared before the input system because the latter is built on it.
struct MouseTouchTest : ::testing::Test {
    Platform::Engine engine;
    Platform::InputSystem input{engine};
    MouseTouchTest() {
        input.SetTouchSupported(false);
        SimulateTouchWithMouse::Instance().Reset();
    }
    void Frame() { engine.Step(kFrame); }
};

}  // namespace

TEST_F(MouseTouchTest, NoMouseActivityMeansNoTouch) {
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::touches().empty());
    EXPECT_FALSE(Input::fakeTouch().has_value());
    EXPECT_THROW(Input::GetTouch(0), Platform::IndexOutOfRangeError);
}

TEST_F(MouseTouchTest, PressHoldMoveReleaseGivesPhasesAndPixelDeltas) {
    struct Step {
        enum { None, Down, Up } button;
        Platform::Vector2 mouse;
        std::optional<TouchPhase> phase;
        float dx;
    };
    const std::vector<Step> steps = {
        {Step::Down, {100, 50}, TouchPhase::Began, 100},             // delta from the last sample
        {Step::None, {100.05f, 50}, TouchPhase::Stationary, 0.05f},  // squared delta below 0.01
        {Step::None, {101, 50}, TouchPhase::Moved, 0.95f},
        {Step::None, {101, 50}, TouchPhase::Stationary, 0},
        {Step::Up, {101, 50}, TouchPhase::Ended, 0},
        {Step::None, {101, 50}, std::nullopt, 0},
    };
    for (std::size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(k);
        const Step& s = steps[k];
        input.MouseMove(s.mouse);
        if (s.button == Step::Down) input.MouseDown(0);
        if (s.button == Step::Up) input.MouseUp(0);
        Frame();
        const auto touch = Input::fakeTouch();
        // An assertion, not an expectation: the lines below dereference both optionals.
        ASSERT_EQ(touch.has_value(), s.phase.has_value());
        EXPECT_EQ(Input::touchCount(), s.phase ? 1 : 0);
        if (!touch) continue;
        EXPECT_EQ(touch->phase, *s.phase);
        EXPECT_NEAR(touch->deltaPosition.x, s.dx, 1e-4);
        EXPECT_EQ(touch->position, s.mouse);
        EXPECT_EQ(touch->rawPosition, s.mouse);
        EXPECT_EQ(touch->fingerId, 0);
        EXPECT_EQ(touch->tapCount, 1);
        EXPECT_EQ(touch->type, Platform::TouchType::Indirect);
        EXPECT_FLOAT_EQ(touch->deltaTime, static_cast<float>(kFrame));
        // Whatever the index, the one simulated touch.
        EXPECT_EQ(Input::GetTouch(3), *touch);
        ASSERT_EQ(Input::touches().size(), 1u);
        EXPECT_EQ(Input::touches()[0], *touch);
    }
}

// The release falls in the same frame as the press and yields no Ended phase; the touch is simply
// gone one frame later.
TEST_F(MouseTouchTest, PressAndReleaseInOneFrameIsBeganThenNothing) {
    input.MouseMove({10, 10});
    input.MouseDown(0);
    input.MouseUp(0);
    Frame();
    ASSERT_TRUE(Input::fakeTouch().has_value());
    EXPECT_EQ(Input::fakeTouch()->phase, TouchPhase::Began);
    Frame();
    EXPECT_FALSE(Input::fakeTouch().has_value());
}

TEST_F(MouseTouchTest, QueriesWithinOneFrameSeeTheSameTouch) {
    input.MouseDown(0);
    Frame();
    // The press frame sampled the mouse at x = 0, so this move gives the 40 checked below.
    input.MouseMove({40, 0});
    Frame();
    const auto first = Input::fakeTouch();
    const auto second = Input::fakeTouch();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
    EXPECT_FLOAT_EQ(second->deltaPosition.x, 40.0f);  // not recomputed as 0 by the second query
}

TEST_F(MouseTouchTest, WithTouchSupportTheEngineTouchesAreForwarded) {
    input.SetTouchSupported(true);
    input.TouchDown(4, {7, 8});
    input.MouseDown(0);  // ignored: real touches win
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    EXPECT_EQ(Input::touches()[0].position, (Platform::Vector2{7, 8}));
}
