/*
 * Moves the weapon to the pose that CameraMove supplies for a state. GoToState stores the pose and
 * restarts the timer, and Update blends position and rotation toward it until the weapon snaps
 * onto it.
 */
#include "shooting/aim/gun_controller.hpp"

#include "platform/core/engine.hpp"
#include "shooting/aim/camera_move.hpp"

namespace {

GunPositions PoseFor(GunPositionState state) {
    CameraMove* camera = CameraMove::Instance().get();
    const GunPositions* found = camera ? camera->GetState(state) : nullptr;
    if (found) return *found;
    // The result still carries the requested state but no pose point, which callers take as a
    // reason not to move.
    GunPositions none;
    none.state = state;
    return none;
}

}  // namespace

void GunController::Awake() {
    currentState = PoseFor(GunPositionState::WaitStart);
    if (Platform::Transform* pose = currentState.targetTransform.get())
        transform().SetPositionAndRotation(pose->position(), pose->rotation());
}

void GunController::GoToState(GunPositionState targetState) {
    // Repeating a request during a move must not restart the timer. After the move has ended, the
    // same state fetches its pose again.
    if (canUpdate && targetState == currentState.state) return;
    currentState = PoseFor(targetState);
    canUpdate = true;
    timer = 0.0f;
}

void GunController::Update() {
    if (!canUpdate) return;
    timer = Platform::Mathf::Clamp01(timer + Platform::Time::deltaTime() * moveSpeed);
    Platform::Transform* pose = currentState.targetTransform.get();
    if (!pose) return;
    Platform::Transform& self = transform();
    self.SetPosition(Platform::Vector3::Lerp(self.position(), pose->position(), timer));
    self.SetRotation(Platform::Quaternion::Lerp(self.rotation(), pose->rotation(), timer));
    if (timer >= 0.999f) {
        canUpdate = false;
        self.SetPositionAndRotation(pose->position(), pose->rotation());
        timer = 0.0f;
    }
}
