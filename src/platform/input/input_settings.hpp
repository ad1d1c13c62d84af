#pragma once
// Input options a scene can author: applied to the current input system when the component is
// created, so that a scene brings the touch behaviour it was made for.
#include "platform/core/component.hpp"

namespace Platform {

class InputSettings final : public Component {
  public:
    bool multiTouchEnabled = true;
    bool simulateMouseWithTouches = true;
    float multiTapTime = 0.5f;       // seconds
    float multiTapDistance = 50.0f;  // pixels

    // Applies the fields now (Awake does it once); without an input system only the multi-touch
    // switch of the engine is set.
    void Apply() const;

    void Awake() override { Apply(); }
    void Reflect(FieldVisitor& v) override;
};

}  // namespace Platform
