/*
 * Presents one rigid body to game code and keeps its settings, while the moving state lives in the
 * simulation whenever sim_ is set. Setting changes are stored here and then announced to the
 * simulation. Velocities are read from and written to the library's body if there is one, and
 * otherwise held in this component's own fields. Forces need a live, non-kinematic body and are
 * dropped without one. OnEnable joins the world, and disabling or destroying the component leaves
 * it.
 */
#include "platform/physics/rigid_body.hpp"

#include "platform/core/reflect.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/detail/simulation.hpp"
#include "platform/physics/physics_world.hpp"

namespace Platform {

namespace {

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

}  // namespace

// The simulation's record holds a plain pointer to this component, so a body still joined must
// leave before its memory goes.
RigidBody::~RigidBody() {
    if (sim_) sim_->Leave(*this);
}

void RigidBody::PropertiesChanged() {
    if (sim_) sim_->BodyChanged(*this);
}

void RigidBody::SetMass(float mass) {
    // An unchanged value returns early, so assigning the same mass every frame does not mark the
    // body as changed. The other setters do the same.
    if (mass_ == mass) return;
    mass_ = mass;
    PropertiesChanged();
}

void RigidBody::SetDrag(float drag) {
    if (drag_ == drag) return;
    drag_ = drag;
    PropertiesChanged();
}

void RigidBody::SetAngularDrag(float drag) {
    if (angularDrag_ == drag) return;
    angularDrag_ = drag;
    PropertiesChanged();
}

void RigidBody::SetUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    PropertiesChanged();
}

void RigidBody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    PropertiesChanged();
}

// With a live body the library's value is the current one, since steps change it there and not in
// velocity_.
Vector3 RigidBody::velocity() const {
    if (const btRigidBody* b = sim_ ? sim_->BodyOf(*this) : nullptr) return FromBt(b->getLinearVelocity());
    return velocity_;
}

void RigidBody::SetVelocity(Vector3 v) {
    // A kinematic body ignores the call altogether, and the stored value stays as it was too.
    if (isKinematic_) return;
    if (btRigidBody* b = sim_ ? sim_->Thawed(*this) : nullptr) {
        b->setLinearVelocity(ToBt(v));
        // Setting a velocity does not wake a sleeping body in Bullet, and without this call it
        // would stay where it is.
        b->activate(true);
    } else {
        velocity_ = v;
    }
}

Vector3 RigidBody::angularVelocity() const {
    if (const btRigidBody* b = sim_ ? sim_->BodyOf(*this) : nullptr) return FromBt(b->getAngularVelocity());
    return angularVelocity_;
}

void RigidBody::SetAngularVelocity(Vector3 w) {
    if (isKinematic_) return;
    if (btRigidBody* b = sim_ ? sim_->Thawed(*this) : nullptr) {
        b->setAngularVelocity(ToBt(w));
        b->activate(true);
    } else {
        angularVelocity_ = w;
    }
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
    // Ready rather than Thawed, because a mass changed just before this call must already count in
    // the force.
    btRigidBody* b = sim_ && !isKinematic_ ? sim_->Ready(*this) : nullptr;
    // This also protects the division below, since a static body has an inverse mass of 0.
    if (!b || b->isStaticOrKinematicObject()) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Dividing by the inverse mass multiplies by the mass, which the solver later cancels.
            // With mass 2 and an acceleration of 3, the force is 3 / 0.5 = 6, and 6 / 2 gives 3
            // again.
            b->applyCentralForce(f / b->getInvMass());
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Added to the velocity directly, so mass plays no part and velocity() shows the
            // change at once, whereas a force waits for the next step.
            b->setLinearVelocity(b->getLinearVelocity() + f);
            break;
    }
    b->activate(true);
}

void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* b = sim_ && !isKinematic_ ? sim_->Ready(*this) : nullptr;
    if (!b || b->isStaticOrKinematicObject()) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Inverting the world-space inverse inertia gives the inertia tensor for the body's
            // present orientation. Multiplying by it makes the result the requested angular
            // acceleration, whatever the body's shape or mass.
            b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t);
            break;
    }
    b->activate(true);
}

// Pushes the body away from a point, with a strength that falls off linearly by the distance to
// its nearest collider surface. The direction is taken from the centre of mass instead, so the
// push itself adds no spin. The scaled vector goes through AddForce, where the mode decides
// whether mass matters.
void RigidBody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    if (!sim_ || isKinematic_) return;
    const float distance = sim_->SurfaceDistance(*this, explosionPosition);
    if (explosionRadius > 0.0f && distance > explosionRadius) return;
    // With force 100, radius 5 and a surface 2 away, the factor is 1 - 2 / 5 = 0.6 and the push is
    // 60. A radius of 0 or less means no limit and full strength at any distance.
    const float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    const btRigidBody* b = sim_->BodyOf(*this);
    const Vector3 centre = b ? FromBt(b->getCenterOfMassPosition()) : transform().position();
    // Lowering the origin tilts the push upwards without touching the falloff, which was measured
    // from the real position.
    const Vector3 from = explosionPosition - Vector3::up() * upwardsModifier;
    Vector3 dir = (centre - from).normalized();
    // A centre exactly on the lowered origin has no direction of its own, and the force would
    // vanish without this fallback.
    if (dir == Vector3::zero()) dir = Vector3::up();
    AddForce(dir * (explosionForce * falloff), mode);
}

// Inside a world the target is left with the simulation as a pending move rather than written to
// the transform here. Outside one there is no step to carry it out, so the transform is set at
// once.
void RigidBody::MovePosition(Vector3 position) {
    if (sim_)
        sim_->SetPendingPosition(*this, position);
    else
        transform().SetPosition(position);
}

void RigidBody::MoveRotation(Quaternion rotation) {
    if (sim_)
        sim_->SetPendingRotation(*this, rotation);
    else
        transform().SetRotation(rotation);
}

void RigidBody::Sleep() {
    btRigidBody* b = sim_ && !isKinematic_ ? sim_->Ready(*this) : nullptr;
    if (!b) return;
    // Both velocities are cleared first, or the body would carry on at its old speed when
    // something wakes it.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    if (btRigidBody* b = sim_ ? sim_->Thawed(*this) : nullptr) b->activate(true);
}

bool RigidBody::IsSleeping() const {
    // BodyOf is used instead of Thawed, so merely asking does not put a frozen body back into the
    // step.
    const btRigidBody* b = sim_ ? sim_->BodyOf(*this) : nullptr;
    return b && !isKinematic_ && !b->isActive();
}

void RigidBody::OnEnable() {
    // Without a world yet, nothing happens here, and the PhysicsWorld constructor picks the body
    // up later.
    if (PhysicsWorld* w = PhysicsWorld::For(gameObject())) w->simulation().Join(*this);
}

void RigidBody::OnDisable() {
    if (sim_) sim_->Leave(*this);
}

void RigidBody::OnDestroy() {
    if (sim_) sim_->Leave(*this);
}

// Only the settings are visited; velocities are run-time state and are left out.
void RigidBody::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("mass", mass_);
    v("drag", drag_);
    v("angularDrag", angularDrag_);
    v("useGravity", useGravity_);
    v("isKinematic", isKinematic_);
}

}  // namespace Platform
