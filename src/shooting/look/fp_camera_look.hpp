#pragma once
// The look control: a drag turns the body left and right and tilts the head, both fading out past
// soft bounds around the direction the aim camera turned to; a finger held at a side edge of the
// screen keeps turning. Runs on the gameplay state's frame event only.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/transform.hpp"
#include "shooting/look/fp_input.hpp"

class FP_CameraLook : public Platform::Component {
  public:
    Platform::Ref<Platform::Transform> PlayerHead;
    float LookSensitivity = 2.0f;
    // Bounds compare with 90 x a component of the head's world forward direction.
    float minimumY = -35.0f;
    float maximumY = 35.0f;
    float Smooth = 25.0f;
    float minimumX = -35.0f;
    float maximumX = 35.0f;
    Platform::Vector2 lookAt{};
    float sensitivity = 0.0f;
    float rotationY = 0.0f;  // the head's local pitch is its negation
    float InputX = 0.0f;
    float InputY = 0.0f;
    Platform::Ref<FP_Input> playerInput;
    float xSpeed = 1.0f;
    float ySpeed = 1.0f;
    bool isMove = false;

    void StartX();
    void StopX() { isMove = false; }
    void UpdateSDK();

    void Awake() override;
    void OnDestroy() override;
    void Reflect(Platform::FieldVisitor& v) override {
        Platform::Component::Reflect(v);
        v("PlayerHead", PlayerHead);
        v("LookSensitivity", LookSensitivity);
        v("minimumY", minimumY);
        v("maximumY", maximumY);
        v("Smooth", Smooth);
        v("minimumX", minimumX);
        v("maximumX", maximumX);
    }

  private:
    bool _subscribed = false;
};
