#pragma once
// The outline highlight drawn around an object's renderers while the component is enabled.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"

namespace Platform {

class Outline final : public Component {
  public:
    Color color = Color::white();
    float width = 2.0f;  // pixels

    void Reflect(FieldVisitor& v) override {
        Component::Reflect(v);
        v("color", color);
        v("width", width);
    }
};

}  // namespace Platform
