#pragma once
// A simulated body. Dynamic bodies fall, collide and are pushed, and write their pose back to the
// transform after each physics step; kinematic bodies follow their transform (or MovePosition /
// MoveRotation) and push dynamic ones without being pushed. The colliders on the body's object and
// on its children (down to the next body) make up its shape.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace Platform {

namespace detail {
struct BodyProxy;
class Simulation;
}  // namespace detail

enum class ForceMode {
    Force,           // mass · distance / time², applied over the next step
    Acceleration,    // distance / time², applied over the next step whatever the mass
    Impulse,         // mass · distance / time, applied at once
    VelocityChange,  // distance / time, applied at once whatever the mass
};

class RigidBody final : public Component {
  public:
    ~RigidBody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear drag: without forces, speed decays by a factor e^-drag per second.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);

    // World units per second. A kinematic body reports the speed of its last move and ignores writes.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    // Radians per second about world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);

    // Forces act on dynamic bodies only.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition`, full strength at the centre and falling off linearly to
    // nothing at `explosionRadius` (a radius of 0 means full strength at any distance). The push
    // points from a centre lowered by `upwardsModifier`, so that bodies are thrown upwards.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // Moves the body at the next physics step; a kinematic body is swept along the move, so that it
    // enters every trigger on the way. Outside a world the transform is placed at once.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool inWorld() const { return proxy_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(FieldVisitor& v) override;

  private:
    friend class detail::Simulation;
    void PropertiesChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    // Kept while the body is out of a world and handed over when it joins.
    Vector3 velocity_{};
    Vector3 angularVelocity_{};
    detail::BodyProxy* proxy_ = nullptr;
    detail::Simulation* sim_ = nullptr;
};

// The name content uses for the component.
using Rigidbody = RigidBody;

}  // namespace Platform
