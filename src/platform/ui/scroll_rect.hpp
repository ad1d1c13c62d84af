#pragma once
// A scroll view: dragging moves the content inside the viewport (on the allowed axes, kept
// inside its bounds, no inertia), and the scroll bars follow; moving a scroll bar moves the
// content. Normalized positions run from 0 (content's left / bottom edge at the viewport's) to
// 1 (right / top edge at the viewport's). On enabling, the content follows the scroll bars.
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/event_handlers.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_action.hpp"

namespace Platform {

class Scrollbar;

class ScrollRect final : public Component,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
  public:
    ActionEvent<Vector2> onValueChanged;

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    // The authored viewport, else this object's rectangle.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    Scrollbar* horizontalScrollbar() const { return horizontalScrollbar_.get(); }
    void SetHorizontalScrollbar(Scrollbar* bar);
    Scrollbar* verticalScrollbar() const { return verticalScrollbar_.get(); }
    void SetVerticalScrollbar(Scrollbar* bar);

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const { return Axis(0); }
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const { return Axis(1); }
    void SetVerticalNormalizedPosition(float v);

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

  private:
    bool Bounds(Rect& view, Rect& content) const;
    float Axis(int axis) const;
    void SetAxis(int axis, float value);
    void MoveContent(Vector2 viewportDelta);
    void UpdateBars();
    void Listen(bool on);
    void OnHorizontalBar(float value);
    void OnVerticalBar(float value);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    Ref<Scrollbar> horizontalScrollbar_;
    Ref<Scrollbar> verticalScrollbar_;
    Ref<Scrollbar> listening_[2];
    bool dragging_ = false;
    bool updatingBars_ = false;
    Vector2 dragPointer_{};  // press position in viewport space
    Vector2 dragOffset_{};   // content offset applied so far in this drag, viewport space
};

}  // namespace Platform
