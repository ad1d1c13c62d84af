#pragma once
// A fired bullet: flies from the muzzle to the aim point in a fixed time whatever the distance,
// then leaves an impact, plays the miss sound, marks the surface and pushes what it landed on.
// It kills nothing itself: rats die when this tagged body enters their trigger volumes on the way.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/physics/rigid_body.hpp"
#include "shooting/firing/bullet_mover.hpp"

class LerpExample : public Platform::Component, public IBulletMover {
  public:
    Platform::Ref<Platform::RigidBody> rb;
    float lerpTime = 1.0f;  // seconds; 0 or less lands at the first step
    float currentLerpTime = 0.0f;
    bool isLerping = false;
    Platform::Vector3 startPos{};
    Platform::Vector3 endPos{};
    bool isDestroy = false;
    Platform::RaycastHit hitInfo;
    bool isMouse = false;  // the aim ray was on a rat when the shot was fired

    void InitBullet(Platform::Vector3 startPosInput, Platform::Vector3 endPosInput,
                    const Platform::RaycastHit& hit, bool _isMouse) override;

    void FixedUpdate() override;
    void Reflect(Platform::FieldVisitor& v) override {
        Platform::Component::Reflect(v);
        v("rb", rb);
        v("lerpTime", lerpTime);
    }

  private:
    // `here` is where this step moves the bullet: a kinematic move reaches the transform only at
    // the next physics step, so the transform still stands one step of the flight short of it.
    void Land(Platform::Vector3 here);
};

// A shotgun pellet: moves forward at a random speed and marks the first surface just ahead of it.
class ShotgunBullet : public Platform::Component {
  private:
    float speed = 0.0f;
    Platform::RaycastHit targetHit;
    bool isRay = false;

  public:
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }

    void Awake() override;
    void FixedUpdate() override;
};

namespace Platform {
class SceneObject;
}
// The rotation that turns the up axis onto `normal`.
Platform::Quaternion UpAlong(Platform::Vector3 normal);
// Authoring problems of a bullet template: a kinematic body, a collider, the tag (its flight time
// is a rule of LerpExample itself).
std::vector<std::string> CheckLerpBullet(const Platform::SceneObject& bullet);
