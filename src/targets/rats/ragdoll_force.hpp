#pragma once
// On the root of a rat's ragdoll copy: the bodies that bullets push and blasts throw. Entry 0 is
// the body that takes the pushes.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"
#include "platform/physics/rigid_body.hpp"

class RagdollForce : public Platform::Component {
  public:
    std::vector<Platform::Ref<Platform::RigidBody>> ragdoll;

    // The throw by a blast: body 0 rides a short hop up and away from the player, then falls
    // under physics again. Both arguments are unused.
    void Force(float power, Platform::Vector3 pos);
    // Pushes body 0; a ragdoll without bodies is left alone.
    void Force2(Platform::Vector3 power);
    // Throws every body up with a small random impulse.
    void OnRaggdoll();

    void Reflect(Platform::FieldVisitor& v) override {
        Platform::Component::Reflect(v);
        v("ragdoll", ragdoll);
    }
};
