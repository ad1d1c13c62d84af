/*
 * Passes a bullet's contact on to the target's own BulletArrived, and works out the point at which
 * a volume is aimed.
 */
#include "targets/shootable.hpp"

#include "framework/level/level_brain.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/collider.hpp"

void IShootable::TriggerEntered(const Platform::Collider& other) {
    // After the end a hit would count under the win screen.
    if (!other.gameObject().CompareTag("Bullet") || Vantor::Core::Level::LevelHasEnded() || !IsAlive())
        return;
    BulletArrived();
}

Platform::Vector3 VolumeCentre(const Platform::Component& volume) {
    if (const auto* collider = volume.GetComponent<Platform::Collider>())
        return volume.transform().TransformPoint(collider->center());
    return volume.transform().position();
}
