/*
 * Scrolls by measuring the content in the viewport's local space and shifting its local position.
 * Bounds supplies both rectangles, Axis turns them into a position, and SetAxis and OnDrag work
 * out a shift for MoveContent to apply. The position is not stored but computed from the
 * transforms at each read. SetNormalizedPosition and OnDrag then refresh the bars and notify
 * listeners if the position changed, while updatingBars_ keeps the bars' own events from coming
 * back as scroll requests.
 */
#include "platform/ui/scroll_rect.hpp"

#include <cmath>

#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scrollbar.hpp"

namespace Platform {

namespace {
// Tolerance in viewport units: a hidden length this small counts as nothing to scroll, which also
// keeps Axis from dividing by zero.
constexpr float kTiny = 1e-4f;
float Get(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return &RequireRectTransform(gameObject());
}

// Both rectangles come out in viewport space, so their edges can be compared directly. Content
// that is rotated against the viewport is measured by the box enclosing its four corners. Without
// content it returns false and leaves the outputs untouched.
bool ScrollRect::Bounds(Rect& view, Rect& content) const {
    RectTransform* c = content_.get();
    if (!c) return false;
    RectTransform* vp = viewport();
    view = vp->rect();
    const auto corners = c->GetWorldCorners();
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Vector3& w : corners) {
        const Vector3 p = vp->transform().InverseTransformPoint(w);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    content = Rect::MinMax(x0, y0, x1, y1);
    return true;
}

// The share of the hidden length that lies before the viewport's min edge. With the view from 0 to
// 100 and the content from -50 to 250, 200 is hidden and the result is (0 + 50) / 200 = 0.25.
// Content that fits reports 0.
float ScrollRect::Axis(int axis) const {
    Rect view, content;
    if (!Bounds(view, content)) return 0.0f;
    const float hidden = Get(content.size(), axis) - Get(view.size(), axis);
    if (hidden <= kTiny) return 0.0f;
    return (Get(view.min(), axis) - Get(content.min(), axis)) / hidden;
}

// The shift is given in viewport space, but localPosition is in the space of the content's parent.
// Converting two points and subtracting them cancels the translation, so just rotation and scale
// affect the shift.
void ScrollRect::MoveContent(Vector2 d) {
    RectTransform* c = content_.get();
    if (!c || (d.x == 0.0f && d.y == 0.0f)) return;
    const Transform& vp = viewport()->transform();
    const Vector3 a = vp.TransformPoint({0, 0, 0});
    const Vector3 b = vp.TransformPoint({d.x, d.y, 0});
    Transform& t = c->transform();
    const Transform* parent = t.parent();
    const Vector3 la = parent ? parent->InverseTransformPoint(a) : a;
    const Vector3 lb = parent ? parent->InverseTransformPoint(b) : b;
    t.SetLocalPosition(t.localPosition() + (lb - la));
}

// The inverse of Axis: finds where the content's min edge must lie and moves it there. With the
// view from 0 to 100 and the content from -50 to 250, a value of 0.75 puts the edge at 0 - 0.75 *
// 200 = -150, a shift of -100.
void ScrollRect::SetAxis(int axis, float value) {
    Rect view, content;
    if (!Bounds(view, content)) return;
    const float hidden = Get(content.size(), axis) - Get(view.size(), axis);
    const float target = Get(view.min(), axis) - value * hidden;
    const float d = target - Get(content.min(), axis);
    if (std::fabs(d) < kTiny) return;
    MoveContent(axis == 0 ? Vector2{d, 0} : Vector2{0, d});
}

Vector2 ScrollRect::normalizedPosition() const {
    return {Axis(0), Axis(1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    // Read before anything moves. Both axes are then set before the comparison, so a change on
    // both raises one event.
    const Vector2 before = normalizedPosition();
    SetAxis(0, p.x);
    SetAxis(1, p.y);
    UpdateBars();
    if (!(normalizedPosition() == before)) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalizedPosition({v, Axis(1)});
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalizedPosition({Axis(0), v});
}

void ScrollRect::UpdateBars() {
    Rect view, content;
    if (!Bounds(view, content)) return;
    // SetValue on a bar raises its event, which Listen has tied to this object. Without the flag a
    // stepped bar would push its rounded value back: with 11 steps, position 0.26 becomes 0.3 and
    // the content would jump.
    updatingBars_ = true;
    Scrollbar* bars[2] = {horizontalScrollbar_.get(), verticalScrollbar_.get()};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        const float cs = Get(content.size(), axis);
        // The handle shows the visible fraction: a view of 100 over content of 300 gives about
        // 0.33. Content with no length gets a full handle instead of a division by zero.
        bar->SetSize(cs > kTiny ? Mathf::Clamp01(Get(view.size(), axis) / cs) : 1.0f);
        bar->SetValue(Axis(axis));
    }
    updatingBars_ = false;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    // Cleared first, so that after a refused press OnDrag does nothing.
    dragging_ = false;
    if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !content_) return;
    // From where the finger went down: the content moves as far as the finger did, the drag
    // threshold included.
    if (!viewport()->ScreenPointToLocal(eventData.pressPosition, dragPointer_)) return;
    dragOffset_ = {};
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != PointerButton::Left || !isActiveAndEnabled()) return;
    Vector2 local;
    if (!viewport()->ScreenPointToLocal(eventData.position, local)) return;
    const Vector2 before = normalizedPosition();
    Rect view, content;
    if (!Bounds(view, content)) return;
    // The pointer's whole travel since the press, not since the last event. Subtracting
    // dragOffset_ below leaves the part not yet applied.
    const Vector2 wanted = local - dragPointer_;
    Vector2 step{};
    for (int axis = 0; axis < 2; ++axis) {
        const bool allowed = axis == 0 ? horizontal_ : vertical_;
        const float hidden = Get(content.size(), axis) - Get(view.size(), axis);
        if (!allowed || hidden <= kTiny) continue;
        // Keep the content covering the viewport: its min edge within [view.min - hidden, view.min].
        const float min = Get(content.min(), axis);
        const float desired = min + Get(wanted, axis) - Get(dragOffset_, axis);
        const float lo = Get(view.min(), axis) - hidden;
        const float hi = Get(view.min(), axis);
        // The hidden check above ensures lo < hi, as std::clamp needs. With the view's min at 0,
        // 200 hidden and the content's min at -180, a wanted -50 gives -230, is clamped to -200
        // and moves the content by -20.
        const float d = std::clamp(desired, lo, hi) - min;
        (axis == 0 ? step.x : step.y) = d;
    }
    MoveContent(step);
    // Records the clamped step, not the pointer's travel, so after overshooting an edge the
    // pointer must come back to where the content stopped before it moves again.
    dragOffset_ += step;
    UpdateBars();
    if (!(normalizedPosition() == before)) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnHorizontalBar(float value) {
    if (updatingBars_) return;
    SetHorizontalNormalizedPosition(value);
}

void ScrollRect::OnVerticalBar(float value) {
    if (updatingBars_) return;
    SetVerticalNormalizedPosition(value);
}

// Unsubscribes from the bars remembered in listening_, because the scrollbar fields may already
// name other bars. Removing first also lets Listen(true) be repeated without subscribing twice.
void ScrollRect::Listen(bool on) {
    if (Scrollbar* b = listening_[0].get()) b->onValueChanged.Remove<&ScrollRect::OnHorizontalBar>(this);
    if (Scrollbar* b = listening_[1].get()) b->onValueChanged.Remove<&ScrollRect::OnVerticalBar>(this);
    listening_[0] = listening_[1] = nullptr;
    if (!on) return;
    if (Scrollbar* b = horizontalScrollbar_.get()) {
        b->onValueChanged.Add<&ScrollRect::OnHorizontalBar>(this);
        listening_[0] = b;
    }
    if (Scrollbar* b = verticalScrollbar_.get()) {
        b->onValueChanged.Add<&ScrollRect::OnVerticalBar>(this);
        listening_[1] = b;
    }
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    horizontalScrollbar_ = bar;
    // While disabled just the reference is stored; OnEnable subscribes later.
    if (isActiveAndEnabled()) Listen(true);
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    verticalScrollbar_ = bar;
    if (isActiveAndEnabled()) Listen(true);
}

// Calls SetAxis directly, so taking over the bars' values raises no onValueChanged here. An axis
// that has no bar or is not allowed keeps its place.
void ScrollRect::OnEnable() {
    Listen(true);
    updatingBars_ = true;  // the content follows the bars; the bars need not hear about it
    if (Scrollbar* b = horizontalScrollbar_.get(); b && horizontal_) SetAxis(0, b->value());
    if (Scrollbar* b = verticalScrollbar_.get(); b && vertical_) SetAxis(1, b->value());
    updatingBars_ = false;
}

void ScrollRect::OnDisable() {
    Listen(false);
    // Drops a drag in progress, so enabling again does not resume it from an old press position.
    dragging_ = false;
}

void ScrollRect::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("content", content_);
    v("viewport", viewport_);
    v("horizontal", horizontal_);
    v("vertical", vertical_);
    v("horizontalScrollbar", horizontalScrollbar_);
    v("verticalScrollbar", verticalScrollbar_);
    v("onValueChanged", onValueChanged);
}

}  // namespace Platform
