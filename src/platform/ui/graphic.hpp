#pragma once
// A visible interface element with a colour; the base of images and texts. A graphic whose
// raycastTarget is set catches pointer rays over its rectangle, whatever its colour's alpha.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace Platform {

class RectTransform;

class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on);

    RectTransform& rectTransform() const;
    // Whether the screen point falls on this graphic's rectangle (the raycast flag aside).
    bool Raycast(Vector2 screenPoint) const;

    void Awake() override;
    void Reflect(FieldVisitor& v) override;

  private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
    // Interface code asks for the rectangle every frame; a liveness-checked handle spares the
    // component search, and a destroyed rectangle is simply looked up (or added) again.
    mutable Ref<RectTransform> rect_;
};

}  // namespace Platform
