/*
 * Ties a drawable element to the rectangle its hit test uses, finding or adding that rectangle on
 * demand.
 */
#include "platform/ui/graphic.hpp"

#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Platform {

RectTransform& Graphic::rectTransform() const {
    // The owner check rejects a handle that refers to another object's rectangle.
    if (RectTransform* rt = rect_.get(); rt && &rt->gameObject() == &gameObject()) return *rt;
    RectTransform& rt = RequireRectTransform(gameObject());
    rect_ = &rt;
    return rt;
}

void Graphic::SetRaycastTarget(bool on) {
    raycastTarget_ = on;
    // The flag decides what catches rays, so cached hit areas must become stale.
    RectTransform::NoteLayoutChanged();
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    return rectTransform().ContainsScreenPoint(screenPoint);
}

void Graphic::Awake() {
    RequireRectTransform(gameObject());
}

void Graphic::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("color", color_);
    v("raycastTarget", raycastTarget_);
}

}  // namespace Platform
