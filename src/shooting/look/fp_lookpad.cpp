/*
 * Turns pointer events into a speed. The handlers only record positions and the pressed state;
 * Update then compares dragInput with prevDelta once per frame and stores the result in touchInput
 * for the look code to read.
 */
#include "shooting/look/fp_lookpad.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"

using Platform::EventTriggerType;

void FP_Lookpad::Awake() {
    // A second Awake would add every handler again.
    if (_listening) return;
    if (!eventTrigger) {
        eventTrigger = GetComponent<Platform::EventTrigger>();
        if (!eventTrigger) eventTrigger = gameObject().AddComponent<Platform::EventTrigger>();
    }
    if (!canvasGroup) {
        canvasGroup = GetComponent<Platform::CanvasGroup>();
        if (!canvasGroup) canvasGroup = gameObject().AddComponent<Platform::CanvasGroup>();
    }
    eventTrigger->On(EventTriggerType::PointerDown).Add<&FP_Lookpad::OnPointerDown>(this);
    eventTrigger->On(EventTriggerType::Drag).Add<&FP_Lookpad::OnDrag>(this);
    eventTrigger->On(EventTriggerType::EndDrag).Add<&FP_Lookpad::OnEndDrag>(this);
    // A tap without a drag gets no end of drag: the release must end the press as well.
    eventTrigger->On(EventTriggerType::PointerUp).Add<&FP_Lookpad::OnPointerUp>(this);
    _listening = true;
    canvasGroup->SetAlpha(0.0f);
}

void FP_Lookpad::OnPointerDown(Platform::PointerEventData& e) {
    isPressed = true;
    // Both positions start at the press point, so the distance from the previous touch does not
    // count as movement.
    prevDelta = e.position;
    dragInput = e.position;
}

void FP_Lookpad::OnDrag(Platform::PointerEventData& e) {
    dragInput = e.position;
}

void FP_Lookpad::OnEndDrag(Platform::PointerEventData&) {
    Release();
}

void FP_Lookpad::OnPointerUp(Platform::PointerEventData&) {
    Release();
}

// A pad disabled during a press may not get its release event, which would leave isPressed set.
void FP_Lookpad::OnDisable() {
    Release();
}

void FP_Lookpad::Release() {
    isPressed = false;
    touchInput = {};
}

void FP_Lookpad::Update() {
    const float dt = Platform::Time::deltaTime();
    // Moving 10 pixels in 0.02 seconds gives 500. A zero frame time yields zero instead of a
    // division by zero.
    touchInput = dt > 0.0f ? (dragInput - prevDelta) / dt : Platform::Vector2{};
    prevDelta = dragInput;
}

Platform::Vector2 FP_Lookpad::LookInput() const {
    return touchInput * Platform::Time::deltaTime();
}
