// The look control and its input chain, driven through the interface event system.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/input/input_wrapper.hpp"
#include "platform/animation/animation_clip.hpp"
#include "platform/animation/animation_player.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"
#include "shooting/look/fp_camera_look.hpp"
#include "shooting/look/fp_input.hpp"
#include "shooting/look/fp_lookpad.hpp"
#include "shooting/look/primary_touch.hpp"
#include "shooting/look/small_behaviours.hpp"

namespace {

using namespace Platform;

// Drives the look pad, the look control and some small camera and image behaviours with scripted
// touches, one engine step at a time. Pointer input reaches the pad through the event system
// during Frame, and the look control turns the body and head when a test calls UpdateSDK, after
// StartX has read the starting pose. Several tests write the pad's fields straight before
// UpdateSDK, with no frame between, so that the pad cannot replace the values. The 0.02 s frame is
// as long as a physics step, so 50 frames make one second of either.
constexpr double kFrame = 0.02;

// Member order counts: engine comes before the input system built on it, and log before the sink
// that refers to it, so construction and the reverse order of destruction both find them alive.
struct LookTest : ::testing::Test {
    Engine engine;
    InputSystem input{engine};
    MemorySink log;
    ScopedLogSink sink{log};
    ScriptedInput script;

    // The screen size and the simulated touch are shared by the whole process, so they are set
    // afresh here. At 800 x 600, x 790 and x 10 lie near the right and left edges.
    LookTest() {
        Screen::SetResolution(800, 600);
        InputWrapper::SimulateTouchWithMouse::Instance().Reset();
        input.SetSource(&script);
    }
    // The scenes go in the destructor body, while the engine, input and script members still exist
    // for components that use them on the way out.
    ~LookTest() override {
        engine.DestroyAllScenes();
        Screen::Reset();
    }

    void Frame(double dt = kFrame) { engine.Step(dt); }

    // Builds a pad that covers the whole canvas: anchors from 0 to 1 stretch it, so a press
    // anywhere on the screen lands on it. The image gives the pointer something to hit, and the
    // event system delivers the press.
    FP_Lookpad* MakePad() {
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        SceneObject* canvas = SceneObject::Create("Canvas");
        RequireRectTransform(*canvas);
        canvas->AddComponent<Canvas>();
        SceneObject* pad = SceneObject::Create("LookPad", canvas);
        auto& rect = RequireRectTransform(*pad);
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        pad->AddComponent<Image>();
        return pad->AddComponent<FP_Lookpad>();
    }

    // A body that yaws with a head that pitches; the look control runs when the test calls it.
    FP_CameraLook* MakeLook(SceneObject** headOut = nullptr) {
        SceneObject* body = SceneObject::Create("Body");
        SceneObject* head = SceneObject::Create("Head", body);
        body->AddComponent<FP_Input>();
        auto* look = body->AddComponent<FP_CameraLook>();
        // The head must be set before StartX, which takes the starting pitch from it.
        look->PlayerHead = &head->transform();
        if (headOut) *headOut = head;
        return look;
    }
    // Euler angles may come back as 0 to 360, so a small left turn can read 359.64; DeltaAngle
    // turns that into -0.36, which can be compared with a signed expectation.
    static float Yaw(const FP_CameraLook& look) {
        return Mathf::DeltaAngle(0, look.transform().eulerAngles().y);
    }
};

TEST_F(LookTest, LookPadFollowsThePointerFromPressToRelease) {
    FP_Lookpad* pad = MakePad();
    EXPECT_FLOAT_EQ(pad->canvasGroup->alpha(), 0.0f);  // invisible, still touchable
    // 60 pixels in 0.1 s are 600 pixels a second, or 12 pixels in a full frame of the move.
    script.Press(0, {400, 300}).MoveTo(0.1, {460, 300}, 0.1).Release(0.3);

    Frame();
    EXPECT_TRUE(pad->IsPressed());
    EXPECT_EQ(pad->dragInput, (Vector2{400, 300}));
    bool sawSpeed = false;
    for (int i = 0; i < 10; ++i) {
        Frame();
        // A frame's movement over the frame's time: pixels per second.
        if (pad->touchInput.x > 0) {
            sawSpeed = true;
            EXPECT_NEAR(pad->LookInput().x, pad->touchInput.x * kFrame, 1e-4);
        }
        if (pad->dragInput.x >= 460) break;
    }
    // Without this the check inside the loop could pass by never running.
    EXPECT_TRUE(sawSpeed);
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_FALSE(pad->IsPressed());
    EXPECT_EQ(pad->touchInput, Vector2{});
}

TEST_F(LookTest, TapWithoutDragAndDisablingBothEndThePress) {
    FP_Lookpad* pad = MakePad();
    script.Tap(0, {300, 300}, 0.04);
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_FALSE(pad->IsPressed()) << "a tap left the pad pressed";

    // Half a frame ahead puts the press inside the next step, clear of a rounding error at the
    // frame boundary.
    script.Press(script.elapsed() + kFrame / 2, {300, 300});
    Frame();
    ASSERT_TRUE(pad->IsPressed());
    // No frame runs between disabling the pad and the check, so the press has to end in the
    // disabling itself and not by a later pointer event.
    pad->gameObject().SetActive(false);
    EXPECT_FALSE(pad->IsPressed());

    // Coming back does not register the listeners a second time.
    pad->gameObject().SetActive(true);
    EXPECT_EQ(pad->eventTrigger->On(EventTriggerType::PointerDown).ListenerCount(), 1);
    EXPECT_EQ(pad->eventTrigger->On(EventTriggerType::EndDrag).ListenerCount(), 1);
}

TEST_F(LookTest, AFrameOfZeroLengthGivesZeroLookInput) {
    FP_Lookpad* pad = MakePad();
    FP_CameraLook* look = MakeLook();
    // A move of zero duration is a jump: the 20 pixels arrive within a single frame.
    script.Press(0, {400, 300}).MoveTo(kFrame, {420, 300}, 0);
    Frame();
    look->StartX();
    Frame();
    // The pad divides movement by frame time, and a zero here would give infinity or NaN. A NaN
    // that reached the rotation would stay in it, hence the checks further down the chain.
    Frame(0.0);
    look->UpdateSDK();
    EXPECT_EQ(pad->touchInput, Vector2{});
    EXPECT_FALSE(std::isnan(look->lookAt.x));
    EXPECT_FALSE(std::isnan(look->lookAt.y));
    EXPECT_FALSE(std::isnan(look->transform().rotation().w));
}

TEST_F(LookTest, WithoutALookPadTheViewStaysStill) {
    FP_CameraLook* look = MakeLook();
    // The pointer travels 300 pixels across the screen, so a still view comes from the missing pad
    // and not from a lack of movement.
    script.Press(0, {400, 300}).MoveTo(0.1, {700, 500}, 0.2);
    Frame();
    look->StartX();
    for (int i = 0; i < 15; ++i) {
        Frame();
        look->UpdateSDK();
    }
    EXPECT_EQ(look->lookAt, Vector2{});
    EXPECT_NEAR(Yaw(*look), 0.0f, 1e-5);
}

TEST_F(LookTest, SmoothedInputIsClampedBeforeItTurns) {
    FP_Lookpad* pad = MakePad();
    FP_CameraLook* look = MakeLook();
    look->Smooth = 1000;  // t = 1: the smoothed input is this frame's input
    look->StartX();
    Frame();
    // An unpressed pad keeps the edge-zone turn out of the result.
    pad->isPressed = false;
    // touchInput is a speed, so the pixels are divided by the frame time: 50 / 0.02 = 2500, which
    // the input chain multiplies back to 50 before the clamp cuts it to 35.
    pad->touchInput = {50 / kFrame, 0};  // 50 pixels this frame
    look->UpdateSDK();
    EXPECT_FLOAT_EQ(look->lookAt.x, 35.0f);
    // yaw = 35 x (2 / 10) x 0.72 degrees
    EXPECT_NEAR(Yaw(*look), 35.0f * 0.2f * 0.72f, 1e-3);
}

TEST_F(LookTest, YawFadesOutPastTheRightBoundButTurnsBackAtFullSpeed) {
    FP_Lookpad* pad = MakePad();
    FP_CameraLook* look = MakeLook();
    look->Smooth = 1000;
    look->maximumX = 20;
    look->StartX();
    Frame();
    struct Case {
        float forwardX90;  // 90 x the head's forward x
        float input;       // pixels this frame
        float xSpeed;
    };
    // The speed falls in a line over 12 units past the bound of 20: at 26 it is 1 - 6 / 12 = 0.5
    // and at 32 it is 0. At 40 the same line would give -0.67, so that case shows the speed stops
    // at 0 and does not reverse the turn.
    const Case cases[] = {
        {10, 5, 1},                  // inside the bound
        {26, 5, 0.5f},               // 6 units past: half speed
        {32, 5, 0},                  // 12 units past: stopped
        {40, 5, 0},    {32, -5, 1},  // turning back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forwardX90);
        // The bound is measured on 90 x forward x, not in degrees, so the yaw comes from the
        // inverse sine: 26 / 90 gives about 16.8 degrees.
        const float yaw = std::asin(c.forwardX90 / 90.0f) * Mathf::Rad2Deg;
        look->transform().SetRotation(Quaternion::Euler(0, yaw, 0));
        pad->touchInput = {c.input / static_cast<float>(kFrame), 0};
        // Clearing the smoothed input keeps one case from feeding the next.
        look->lookAt = {};
        look->UpdateSDK();
        EXPECT_NEAR(look->xSpeed, c.xSpeed, 1e-3);
        // At full speed 5 pixels turn 5 x 0.2 x 0.72 = 0.72 degrees, and at half speed 0.36.
        EXPECT_NEAR(Mathf::DeltaAngle(yaw, Yaw(*look)), c.input * 0.2f * 0.72f * c.xSpeed, 1e-3);
    }
}

TEST_F(LookTest, PitchFadesOutOverFiveUnitsPastItsBound) {
    FP_Lookpad* pad = MakePad();
    SceneObject* head = nullptr;
    FP_CameraLook* look = MakeLook(&head);
    look->Smooth = 1000;
    look->maximumY = 10;
    look->StartX();
    Frame();
    // Head pitched up so that 90 x forward.y = 12.5: 2.5 units past, half speed.
    const float pitch = std::asin(12.5f / 90.0f) * Mathf::Rad2Deg;
    // A negative x angle tilts the head up, while rotationY counts up as positive, so the two
    // carry opposite signs throughout.
    head->transform().SetLocalEulerAngles({-pitch, 0, 0});
    // StartX runs a second time because the head was tilted by hand; otherwise rotationY would
    // still hold the old pitch and the next update would turn from there.
    look->StartX();
    EXPECT_NEAR(look->rotationY, pitch, 1e-3);
    pad->touchInput = {0, 10 / static_cast<float>(kFrame)};
    look->UpdateSDK();
    EXPECT_NEAR(look->ySpeed, 0.5f, 1e-3);
    // 0.5 x 10 x 0.2 adds 1 degree, from about 7.98 to 8.98. The factor 0.72 belongs to yaw and
    // has no part in pitch.
    EXPECT_NEAR(look->rotationY, pitch + 0.5f * 10 * 0.2f, 1e-3);
    EXPECT_NEAR(Mathf::DeltaAngle(0, head->transform().localEulerAngles().x), -look->rotationY, 1e-3);
}

TEST_F(LookTest, EdgeZoneTurnsOnlyWhileThePadIsPressed) {
    FP_Lookpad* pad = MakePad();
    FP_CameraLook* look = MakeLook();
    // Wide bounds keep the fade past the limits away from the small turns measured here.
    look->maximumX = 90;
    look->minimumX = -90;
    look->StartX();
    struct Case {
        float x;
        bool padPressed;
        float yaw;
    };
    // 0.5 x (10 / 10) x 0.72 degrees a frame in the edge zones.
    const Case cases[] = {{790, true, 0.36f}, {10, true, -0.36f}, {790, false, 0}, {400, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        script.Press(script.elapsed() + kFrame / 2, {c.x, 300});
        Frame();
        Frame();
        ASSERT_TRUE(PrimaryTouch::Held());
        // The real press has already marked the pad as pressed. Overwriting the flag makes the
        // third case possible, where a finger is held at the edge but the pad is not pressed.
        pad->isPressed = c.padPressed;
        // With no drag speed left, a turn can come from the edge zone alone.
        pad->touchInput = {};
        look->lookAt = {};
        look->transform().SetRotation(Quaternion::identity());
        look->UpdateSDK();
        EXPECT_NEAR(Yaw(*look), c.yaw, 1e-4);
        // The release and two further frames clear the touch, so the next case begins with a new
        // press.
        script.Release(script.elapsed() + kFrame / 2);
        Frame();
        Frame();
    }
}

TEST_F(LookTest, SwerveFollowsMovedTouchesOnlyAndForgetsTheStartOnRelease) {
    SceneObject* camObject = SceneObject::Create("Camera");
    auto* swerve = SceneObject::Create("Swerve")->AddComponent<SwerveRotation>();
    swerve->Camera = camObject->AddComponent<Camera>();
    script.Press(0, {100, 100}).MoveTo(0.1, {150, 100}, 0);
    Frame();  // began: the start point
    EXPECT_EQ(swerve->initTouch.position, (Vector2{100, 100}));
    // Three more frames reach 0.08 s, short of the jump at 0.1 s.
    for (int i = 0; i < 3; ++i) Frame();  // stationary: nothing
    EXPECT_FLOAT_EQ(swerve->rotX, 0.0f);
    for (int i = 0; i < 4; ++i) Frame();  // moved once to x 150
    // rotX -= (100 - 150) x step x 1 x -1 per physics step of the moved frame
    EXPECT_NEAR(swerve->rotX, -50.0f * 0.02f, 1e-4);
    script.Release(script.elapsed() + kFrame / 2);
    Frame();
    EXPECT_EQ(swerve->initTouch, Touch{});
}

TEST_F(LookTest, OrbitTurnsAtMinusThreeDegreesASecondUntouched) {
    auto* orbit = SceneObject::Create("Orbit")->AddComponent<CameraMoveAround>();
    for (int i = 0; i < 50; ++i) Frame();
    // 50 frames are one second. The angle may read 357, which DeltaAngle turns into -3.
    EXPECT_NEAR(Mathf::DeltaAngle(0, orbit->transform().eulerAngles().y), -3.0f, 1e-3);
}

// The image scrolls its own copy of the material: the shared asset and its other users stay put.
TEST_F(LookTest, MaterialOffsetMoverScrollsItsImagesOwnMaterialOneUnitASecond) {
    Material shared;
    // Uneven starting values show that scrolling adds to the offset and leaves y alone: x goes
    // from 0.25 to 1.25 in one second.
    shared.mainTextureOffset = {0.25f, 0.5f};
    SceneObject* scroller = SceneObject::Create("Scroller");
    auto* image = scroller->AddComponent<Image>();
    auto* other = SceneObject::Create("Other")->AddComponent<Image>();
    image->SetMaterial(&shared);
    other->SetMaterial(&shared);
    auto* mover = scroller->AddComponent<MaterialOffsetMover>();
    // This second without an image must not be made up for later, or x would end at 2.25.
    for (int i = 0; i < 50; ++i) Frame();  // nothing to scroll: no fault
    mover->targetImage = image;
    for (int i = 0; i < 50; ++i) Frame();  // one second of physics steps
    EXPECT_NEAR(image->material()->mainTextureOffset.x, 1.25f, 1e-4);
    EXPECT_FLOAT_EQ(image->material()->mainTextureOffset.y, 0.5f);
    EXPECT_FLOAT_EQ(shared.mainTextureOffset.x, 0.25f);
    EXPECT_FLOAT_EQ(other->material()->mainTextureOffset.x, 0.25f);
    // An image that was never given a material reports null, not a default or a copy.
    EXPECT_EQ(SceneObject::Create("Plain")->AddComponent<Image>()->material(), nullptr);
}

TEST_F(LookTest, AnimationEventTriggerRelaysItsEventOnly) {
    // The fixture has no animation system, so this test makes its own before the player starts the
    // clip.
    AnimationSystem animation{engine};
    SceneObject* animated = SceneObject::Create("Animated");
    auto* player = animated->AddComponent<AnimationPlayer>();
    auto* trigger = animated->AddComponent<AnimationEventTrigger>();
    int fired = 0;
    auto subscription = trigger->OnTrigged.Add(this, &fired, [&fired] { ++fired; });
    AnimationClip clip;
    clip.length = 1.0f;
    clip.events.push_back({.time = 0.1f, .functionName = "TriggerEvent"});
    // The second event has another function name and lies within the time played, so relaying it
    // too would make the count 2.
    clip.events.push_back({.time = 0.2f, .functionName = "Footstep"});
    player->Play(clip);
    // 0.4 s passes both events and ends before the 1 s clip could start over.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(fired, 1);
}

}  // namespace
