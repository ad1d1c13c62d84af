/*
 * Eases the camera's field of view toward a requested value over a requested time. SetFov stores
 * the request and restarts the timer, and Update advances it each frame until it writes the exact
 * target and reports completion.
 */
#include "shooting/aim/fov_controller.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"

void FovController::Awake() {
    if (targetCamera) return;
    targetCamera = GetComponent<Platform::Camera>();
    if (!targetCamera) Platform::Log::Error("[FovController] Camera Component Doesn't Exist.");
}

void FovController::SetFov(float fov, float second, std::function<void()> onComplete,
                           std::function<void(float)> onUpdate) {
    timer = 0.0f;
    targetFov = fov;
    // The timer runs from 0 to 1, so 0.5 s gives a rate of 2 per second. The huge rate avoids a
    // division by zero.
    targetSpeed = second > 0.0f ? 1.0f / second : 1e9f;
    OnComplete = std::move(onComplete);
    OnUpdate = std::move(onUpdate);
    canUpdate = true;
}

void FovController::Update() {
    if (!canUpdate) return;
    timer = Platform::Mathf::Clamp01(timer + Platform::Time::deltaTime() * targetSpeed);
    if (OnUpdate) OnUpdate(timer);
    Platform::Camera* camera = targetCamera.get();
    if (camera) {
        const float k = Platform::Mathf::Clamp01(InSine.Evaluate(timer));
        camera->fieldOfView += (targetFov - camera->fieldOfView) * k;
    }
    if (timer < 0.999f) return;
    if (camera) camera->fieldOfView = targetFov;
    // Cleared before the callbacks run, so a SetFov made inside them stays armed.
    canUpdate = false;
    // The callbacks may start the next transition: call copies.
    auto onUpdate = OnUpdate;
    auto onComplete = OnComplete;
    if (onUpdate) onUpdate(1.0f);
    if (onComplete) onComplete();
}
