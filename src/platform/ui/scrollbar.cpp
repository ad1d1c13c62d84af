/*
 * Turns pointer positions into a clamped, optionally stepped value and shows it through the
 * handle's anchors. A drag ends in SetValue, which stores the value and places the handle before
 * listeners hear of a change. Direction affects just the mapping between value and place on the
 * bar.
 */
#include "platform/ui/scrollbar.hpp"

#include <cmath>

#include "platform/core/scene_object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Platform {

// The steps include both ends: 5 steps allow 0, 0.25, 0.5, 0.75 and 1, so 0.6 becomes round(2.4) /
// 4 = 0.5. A count of one or less leaves the value continuous.
float Scrollbar::Snap(float v) const {
    v = Mathf::Clamp01(v);
    if (numberOfSteps_ > 1) {
        const float steps = static_cast<float>(numberOfSteps_ - 1);
        v = std::round(v * steps) / steps;
    }
    return v;
}

float Scrollbar::value() const {
    // Snapped on reading too, since Reflect exposes value_ directly.
    return Snap(value_);
}

void Scrollbar::SetValue(float v) {
    const float before = value();
    SetValueWithoutNotify(v);
    if (value() != before) onValueChanged.Invoke(value());
}

void Scrollbar::SetValueWithoutNotify(float v) {
    value_ = Snap(v);
    PlaceHandle();
}

void Scrollbar::SetSize(float s) {
    size_ = Mathf::Clamp01(s);
    PlaceHandle();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    numberOfSteps_ = steps;
    SetValue(value_);
}

void Scrollbar::SetDirection(ScrollbarDirection d) {
    direction_ = d;
    PlaceHandle();
}

void Scrollbar::SetHandleRect(RectTransform* handle) {
    handleRect_ = handle;
    PlaceHandle();
}

void Scrollbar::PlaceHandle() {
    RectTransform* h = handleRect_.get();
    if (!h) return;
    const float s = size();
    // The handle's low edge slides over the part it does not cover: size 0.2 and value 0.5 give
    // anchors 0.4 to 0.6.
    float lo = value() * (1.0f - s);
    if (reversed()) lo = (1.0f - value()) * (1.0f - s);
    const float hi = lo + s;
    if (vertical()) {
        h->SetAnchorMin({0, lo});
        h->SetAnchorMax({1, hi});
    } else {
        h->SetAnchorMin({lo, 0});
        h->SetAnchorMax({hi, 1});
    }
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    // A press off the handle keeps a zero offset, so dragging centres the handle on the pointer; a
    // press on it keeps its offset, so it does not jump.
    grab_ = {};
    if (eventData.button != PointerButton::Left || !IsInteractable()) return;
    if (RectTransform* h = handleRect_.get(); h && h->ContainsScreenPoint(eventData.pressPosition))
        grab_ = eventData.pressPosition - h->screenRect().center();
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractable()) return;
    RectTransform* h = handleRect_.get();
    RectTransform* area = h ? h->parentRect() : nullptr;
    if (!area) area = &RequireRectTransform(gameObject());
    Vector2 local;
    if (!area->ScreenPointToLocal(eventData.position - grab_, local)) return;
    const Rect r = area->rect();
    const float length = vertical() ? r.height : r.width;
    const float start = vertical() ? r.y : r.x;
    const float along = vertical() ? local.y : local.x;
    const float handle = h ? length * size() : 0.0f;
    const float travel = length - handle;
    if (travel <= 0.0f) return;
    // Half the handle is taken off because the pointer marks its centre. On a bar of length 200
    // with size 0.2 the handle is 40 and the travel 160, so a pointer 100 from the start gives
    // (100 - 20) / 160 = 0.5.
    float v = (along - start - handle * 0.5f) / travel;
    if (reversed()) v = 1.0f - v;
    SetValue(v);
}

void Scrollbar::OnEnable() {
    PlaceHandle();
}

void Scrollbar::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v("value", value_);
    v("size", size_);
    v("numberOfSteps", numberOfSteps_);
    v("direction", direction_);
    v("handleRect", handleRect_);
    v("onValueChanged", onValueChanged);
}

}  // namespace Platform
