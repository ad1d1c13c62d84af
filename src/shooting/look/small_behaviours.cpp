/*
 * Three independent behaviours, each changing its own target step by step from input or elapsed
 * time.
 */
#include "shooting/look/small_behaviours.hpp"

#include "framework/input/input_wrapper.hpp"
#include "framework/utilities/utilities.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/transform.hpp"
#include "platform/input/input.hpp"

using Platform::TouchPhase;

// Takes over the camera's present angles, so the first swipe continues from them instead of
// jumping to zero.
void SwerveRotation::Start() {
    if (!Camera) return;
    origRot = Camera->transform().eulerAngles();
    rotX = origRot.x;
    rotY = origRot.y;
}

void SwerveRotation::FixedUpdate() {
    const float dt = Platform::Time::deltaTime();
    for (const Platform::Touch& touch : InputWrapper::Input::touches()) {
        switch (touch.phase) {
            case TouchPhase::Began:
                initTouch = touch;
                break;
            case TouchPhase::Moved:
                // The distance is measured from the touch-down point and added at each Moved
                // phase. With the default speed and direction, a finger 100 pixels to the right
                // lowers rotX by 2 in a step of 0.02 seconds.
                rotX -= (initTouch.position.x - touch.position.x) * dt * rotSpeed * dir;
                rotY += (initTouch.position.y - touch.position.y) * dt * rotSpeed * dir;
                if (Camera) Camera->transform().SetEulerAngles({rotX, rotY, 0.0f});
                break;
            case TouchPhase::Ended:
                initTouch = Platform::Touch{};
                break;
            default:
                break;
        }
    }
}

void MaterialOffsetMover::FixedUpdate() {
    if (!targetImage) return;
    if (Platform::Material* material = targetImage->material())
        material->mainTextureOffset.x += Platform::Time::deltaTime();
}

void CameraMoveAround::Update() {
    const Platform::Vector3 mouse = Platform::Input::mousePosition();
    if (InputWrapper::Input::GetMouseButtonDown(0)) lastPosition = mouse;
    float rate = -3.0f;
    // Untouched, the object turns at -3 a second; dragging 10 pixels to the right in one frame
    // makes the rate 10 * 3 - 3 = 27.
    if (InputWrapper::Input::GetMouseButton(0) &&
        !Vantor::Scripts::Utilities::Utilities::IsPointerOverUIObject())
        rate = (mouse.x - lastPosition.x) * 3.0f - 3.0f;
    lastPosition = mouse;
    transform().Rotate({0.0f, rate * Platform::Time::deltaTime(), 0.0f}, true);
}
