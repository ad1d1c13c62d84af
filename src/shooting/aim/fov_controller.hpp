#pragma once
// Drives the camera's field of view to a target along an authored curve, then reports completion.
#include <functional>

#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/render/camera.hpp"
#include "shooting/aim/animation_curve.hpp"

class FovController : public Platform::Component {
  private:
    Platform::Ref<Platform::Camera> targetCamera;

  public:
    bool canUpdate = false;
    float targetFov = 60.0f;
    float targetSpeed = 1.0f;  // 1 / seconds
    float timer = 0.0f;        // progress, 0..1
    std::function<void()> OnComplete;
    std::function<void(float)> OnUpdate;
    AnimationCurve InSine;

    // Replaces a running transition together with its callbacks.
    void SetFov(float targetFov, float second, std::function<void()> onComplete,
                std::function<void(float)> onUpdate);
    Platform::Camera* TargetCamera() const { return targetCamera.get(); }

    void Awake() override;
    void Update() override;
    void Reflect(Platform::FieldVisitor& v) override {
        Platform::Component::Reflect(v);
        v("targetCamera", targetCamera);
        v("InSine", InSine);
    }
};
