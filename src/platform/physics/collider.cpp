/*
 * Stores the settings of colliders, describes their shapes and tells the simulation about changes.
 * A setter that changes a value calls ShapeChanged, which reaches the simulation while the
 * collider is in one; values set before that are read on joining. The simulation's Join, Leave and
 * Forget write the sim_ and parkedIn_ pointers that the methods here test.
 */
#include "platform/physics/collider.hpp"

#include <string>

#include "platform/core/errors.hpp"
#include "platform/core/reflect.hpp"
#include "platform/physics/detail/simulation.hpp"
#include "platform/physics/physics_world.hpp"

namespace Platform {

Collider::~Collider() {
    // Leaving parks the proxy and sets parkedIn_, so the order matters: the next line then drops
    // the parked proxy too, which would otherwise point at a destroyed owner.
    if (sim_) sim_->Leave(*this);
    if (parkedIn_) parkedIn_->Forget(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(Vector3 center) {
    if (center_ == center) return;
    center_ = center;
    ShapeChanged();
}

// May resolve pending attachments first, so the answer reflects bodies that joined or left since
// the last step.
RigidBody* Collider::attachedRigidbody() const {
    return sim_ ? sim_->AttachedBody(*this) : nullptr;
}

void Collider::ShapeChanged() {
    if (sim_) sim_->ColliderChanged(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::For(gameObject())) w->simulation().Join(*this);
}

void Collider::OnDisable() {
    if (sim_) sim_->Leave(*this);
}

void Collider::OnDestroy() {
    // Does nothing after a disable, because leaving has cleared sim_.
    if (sim_) sim_->Leave(*this);
}

void Collider::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("isTrigger", isTrigger_);
    v("center", center_);
}

void BoxCollider::SetSize(Vector3 size) {
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

// Fields that a box does not use keep their defaults, so they cannot make two descriptions of it
// differ.
ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center();
    s.size = size_;
    return s;
}

void BoxCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v("size", size_);
}

void SphereCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center();
    s.radius = radius_;
    return s;
}

void SphereCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v("radius", radius_);
}

void CapsuleCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height_ == height) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Checked before the assignment, so a throw leaves the old axis in place.
    if (axis < 0 || axis > 2)
        throw ArgumentOutOfRangeError("capsule direction " + std::to_string(axis) +
                                      " is not 0 (X), 1 (Y) or 2 (Z)");
    if (direction_ == axis) return;
    direction_ = axis;
    ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center();
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

void CapsuleCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v("radius", radius_);
    v("height", height_);
    v("direction", direction_);
}

}  // namespace Platform
