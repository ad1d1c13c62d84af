#pragma once
// What a ray cast found. The references read as none once their objects are destroyed, so a hit
// may be kept across frames.
#include "platform/core/math.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"

namespace Platform {

// Whether a query reports trigger colliders: as the world's queriesHitTriggers says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point{};
    Vector3 normal{};
    float distance = 0.0f;
    Ref<Collider> collider;
    Ref<RigidBody> rigidbody;  // the collider's attached body, if any
    Ref<Transform> transform;  // the body's transform when there is a body, else the collider's
};

}  // namespace Platform
