#pragma once
// Moves the weapon holder to the pose point of the aim state's pose.
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "shooting/aim/gun_positions.hpp"

class GunController : public Platform::Component {
  private:
    float moveSpeed = 1.0f;

  public:
    float timer = 0.0f;
    bool canUpdate = false;
    GunPositions currentState;

    // A state without a pose point leaves the weapon where it is.
    void GoToState(GunPositionState targetState);

    void Awake() override;
    void Update() override;
    void Reflect(Platform::FieldVisitor& v) override {
        Platform::Component::Reflect(v);
        v("moveSpeed", moveSpeed);
    }
};
