/*
 * Turns the look input into yaw on this object and pitch on PlayerHead. Awake subscribes
 * UpdateSDK, but it returns at once until StartX has read the head's present pitch and set isMove.
 * lookAt carries the smoothed input from one update to the next, and rotationY holds the
 * accumulated pitch.
 */
#include "shooting/look/fp_camera_look.hpp"

#include "framework/states/states.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/screen.hpp"
#include "shooting/aim/camera_move.hpp"
#include "shooting/look/primary_touch.hpp"

using Platform::Mathf::Clamp;
using Platform::Mathf::Clamp01;
using Vantor::Core::States::GamePlayState;

namespace {

// The aim camera's sensitivity multiplier; 1 without an aim camera.
float AimSensitivity() {
    CameraMove* camera = CameraMove::Instance().get();
    return camera ? camera->Sensitivity() : 1.0f;
}

}  // namespace

void FP_CameraLook::Awake() {
    GamePlayState::Instance()->Gameplay_OnExecuted.Add<&FP_CameraLook::UpdateSDK>(this);
    _subscribed = true;
}

void FP_CameraLook::OnDestroy() {
    if (_subscribed) GamePlayState::Instance()->Gameplay_OnExecuted.Remove<&FP_CameraLook::UpdateSDK>(this);
    _subscribed = false;
}

void FP_CameraLook::StartX() {
    // Turns the head's angle into a signed one: 350 becomes -10, so rotationY is 10. Without this
    // the first update would snap the head to an old pitch.
    if (PlayerHead) rotationY = -Platform::Mathf::DeltaAngle(0.0f, PlayerHead->localEulerAngles().x);
    isMove = true;
    playerInput = GetComponent<FP_Input>();
    if (!GetComponent<Platform::AudioSource>()) gameObject().AddComponent<Platform::AudioSource>();
}

void FP_CameraLook::UpdateSDK() {
    if (!isMove) return;
    const Platform::Vector2 input = playerInput ? playerInput->LookInput() : Platform::Vector2{};
    InputX = input.x;
    InputY = input.y;
    sensitivity = LookSensitivity;

    // With Smooth at 25, a frame of 0.02 seconds moves lookAt half way to the input; from 0.04
    // seconds on it follows without smoothing.
    const float t = Clamp01(Smooth * Platform::Time::deltaTime());
    const float s = AimSensitivity();
    // The multiplier scales the carried value as well as the new input: with lookAt 4, input 8, t
    // 0.5 and s 0.5 the result is 3.
    lookAt.x = (lookAt.x + (InputX - lookAt.x) * t) * s;
    lookAt.y = (lookAt.y + (InputY - lookAt.y) * t) * s;
    lookAt.x = Clamp(lookAt.x, -35.0f, 35.0f);
    lookAt.y = Clamp(lookAt.y, -35.0f, 35.0f);

    float yawInput = lookAt.x;
    float yawSensitivity = sensitivity;
    FP_Lookpad* pad = FP_Lookpad::Instance().get();
    const bool padPressed = pad && pad->IsPressed();
    // On a screen 1000 pixels wide the edges begin above 880 and below 120. There a fixed input
    // replaces the drag, so LookSensitivity has no effect on this turn.
    if (padPressed && PrimaryTouch::Held()) {
        const float x = PrimaryTouch::Position().x;
        const float width = static_cast<float>(Platform::Screen::width());
        if (x > 0.88f * width) {
            yawInput = 0.5f;
            yawSensitivity = 10.0f;
        } else if (x < 0.12f * width) {
            yawInput = -0.5f;
            yawSensitivity = 10.0f;
        }
    }

    const Platform::Vector3 forward = PlayerHead ? PlayerHead->forward() : transform().forward();
    // Only turning further outwards is slowed; turning back keeps full speed. With maximumX at 35,
    // a scaled direction of 41 gives (47 - 41) / 12 = 0.5, and 47 stops the turn.
    xSpeed = 1.0f;
    if (yawInput > 0.0f && forward.x > maximumX / 90.0f)
        xSpeed = Clamp01((maximumX + 12.0f - 90.0f * forward.x) / 12.0f);
    else if (yawInput < 0.0f && forward.x < minimumX / 90.0f)
        xSpeed = Clamp01((minimumX - 12.0f - 90.0f * forward.x) / -12.0f);
    transform().Rotate({0.0f, yawInput * (yawSensitivity / 10.0f) * xSpeed * 0.72f, 0.0f});

    // The same fade over a margin of 5: with maximumY at 35, 37.5 gives half speed and 40 gives
    // none.
    ySpeed = 1.0f;
    if (forward.y > maximumY / 90.0f && lookAt.y > 0.0f)
        ySpeed = Clamp01((maximumY + 5.0f - 90.0f * forward.y) / 5.0f);
    else if (forward.y < minimumY / 90.0f && lookAt.y < 0.0f)
        ySpeed = Clamp01((minimumY - 5.0f - 90.0f * forward.y) / -5.0f);
    rotationY += ySpeed * lookAt.y * (sensitivity / 10.0f);

    if (PlayerHead) {
        const Platform::Vector3 e = PlayerHead->localEulerAngles();
        PlayerHead->SetLocalEulerAngles({-rotationY, e.y, 0.0f});
    }
}
