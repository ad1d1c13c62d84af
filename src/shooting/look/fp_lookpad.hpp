#pragma once
// The invisible touch area that turns the view: it follows the pointer from press to release and
// reports the pointer's speed in pixels per second.
#include "framework/core/singleton.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/pointer_event_data.hpp"

class FP_Lookpad : public Vantor::Helpers::Singleton<FP_Lookpad> {
  public:
    Platform::Vector2 touchInput{};  // pixels per second
    Platform::Vector2 prevDelta{};   // pointer position at the previous frame
    Platform::Vector2 dragInput{};   // latest pointer position
    bool isPressed = false;
    Platform::Ref<Platform::EventTrigger> eventTrigger;
    Platform::Ref<Platform::CanvasGroup> canvasGroup;

    // This frame's pointer movement in pixels.
    Platform::Vector2 LookInput() const;
    bool IsPressed() const { return isPressed; }

    void OnPointerDown(Platform::PointerEventData& e);
    void OnDrag(Platform::PointerEventData& e);
    void OnEndDrag(Platform::PointerEventData& e);
    void OnPointerUp(Platform::PointerEventData& e);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void Reflect(Platform::FieldVisitor& v) override {
        Singleton::Reflect(v);
        v("eventTrigger", eventTrigger);
        v("canvasGroup", canvasGroup);
    }

  private:
    void Release();
    bool _listening = false;
};
