#pragma once
// Collision volumes. A collider joins the current physics world while it is enabled on an active
// object and leaves when it is disabled, deactivated or destroyed. It moves with the nearest
// RigidBody on its object or a parent; without one it is static and follows its transform, re-read
// every physics step. Sizes are in the object's local units: the transform's lossy scale applies.
// A trigger collider reports entries (Component::OnTriggerEnter) instead of stopping bodies.
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace Platform {

class PhysicsWorld;
class RigidBody;

namespace detail {
struct ColliderProxy;
class Simulation;
}  // namespace detail

// The shape of a collider in its object's local units.
struct ColliderShape {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 center{};
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;    // sphere, capsule
    float height = 2.0f;    // capsule, end to end
    int direction = 1;      // capsule axis: 0 X, 1 Y, 2 Z
};

class Collider : public Component {
  public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);

    virtual ColliderShape shape() const = 0;

    // The body this collider moves with, or null (static, or not in a world).
    RigidBody* attachedRigidbody() const;
    // True while the collider takes part in a physics world.
    bool inWorld() const { return proxy_ != nullptr; }

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;
    void Reflect(FieldVisitor& v) override;

  protected:
    // Subclasses call it when a dimension changes, so that the world rebuilds the shape.
    void ShapeChanged();

  private:
    friend class detail::Simulation;
    bool isTrigger_ = false;
    Vector3 center_{};
    detail::ColliderProxy* proxy_ = nullptr;
    detail::Simulation* sim_ = nullptr;
    // Kept by the world after leaving, so that coming back (a pooled object handed out again)
    // reuses it instead of building it anew.
    detail::ColliderProxy* parked_ = nullptr;
    detail::Simulation* parkedIn_ = nullptr;
};

class BoxCollider final : public Collider {
  public:
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);
    ColliderShape shape() const override;
    void Reflect(FieldVisitor& v) override;

  private:
    Vector3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    ColliderShape shape() const override;
    void Reflect(FieldVisitor& v) override;

  private:
    float radius_ = 0.5f;
};

// A capsule along one local axis; `height` runs end to end and is at least twice the radius.
class CapsuleCollider final : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    // 0 X, 1 Y, 2 Z; throws ArgumentOutOfRangeError otherwise.
    void SetDirection(int axis);
    ColliderShape shape() const override;
    void Reflect(FieldVisitor& v) override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace Platform
