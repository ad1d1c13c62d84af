#pragma once
// A scroll bar: a value from 0 to 1 (clamped, optionally snapped to steps) and a handle whose
// length is the size fraction. Dragging the handle, or anywhere on the bar, moves the value while
// the bar is interactable; every change runs onValueChanged with the new value.
#include "platform/core/reflect.hpp"
#include "platform/ui/event_handlers.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_action.hpp"

namespace Platform {

class RectTransform;

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar final : public Selectable, public IBeginDragHandler, public IDragHandler {
  public:
    ActionEvent<float> onValueChanged;

    float value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return Mathf::Clamp01(size_); }
    void SetSize(float s);
    int numberOfSteps() const { return numberOfSteps_; }
    void SetNumberOfSteps(int steps);
    ScrollbarDirection direction() const { return direction_; }
    void SetDirection(ScrollbarDirection d);
    // The handle slides inside its parent's rectangle; its anchors follow the value and size.
    RectTransform* handleRect() const { return handleRect_.get(); }
    void SetHandleRect(RectTransform* handle);

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    void OnEnable() override;
    void Reflect(FieldVisitor& v) override;

  private:
    float Snap(float v) const;
    void PlaceHandle();
    bool vertical() const {
        return direction_ == ScrollbarDirection::BottomToTop || direction_ == ScrollbarDirection::TopToBottom;
    }
    bool reversed() const {
        return direction_ == ScrollbarDirection::RightToLeft || direction_ == ScrollbarDirection::TopToBottom;
    }

    float value_ = 0.0f;
    float size_ = 0.2f;
    int numberOfSteps_ = 0;
    ScrollbarDirection direction_ = ScrollbarDirection::LeftToRight;
    Ref<RectTransform> handleRect_;
    Vector2 grab_{};  // pointer offset from the handle's centre when the drag began
};

}  // namespace Platform

PLATFORM_ENUM_NAMES(Platform::ScrollbarDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");
