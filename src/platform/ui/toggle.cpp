/*
 * Holds an on/off value and matches the graphic's enabled state to it. A click ends in SetIsOn,
 * which updates the graphic before listeners run.
 */
#include "platform/ui/toggle.hpp"

#include "platform/core/reflect.hpp"
#include "platform/ui/graphic.hpp"

namespace Platform {

void Toggle::SetIsOn(bool on) {
    // Stops a listener that sets the same value again from looping.
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = graphic_.get()) g->SetEnabled(isOn_);
}

bool Toggle::Click() {
    if (!IsInteractable()) return false;
    SetIsOn(!isOn_);
    return true;
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    Click();
}

void Toggle::OnEnable() {
    // Reflect exposes isOn_ without touching the graphic, so they are matched here.
    ShowState();
}

void Toggle::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v("isOn", isOn_);
    v("graphic", graphic_);
    v("onValueChanged", onValueChanged);
}

}  // namespace Platform
