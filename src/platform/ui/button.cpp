/*
 * Sends a left click and a direct Click() through the same interactable check, so neither path can
 * bypass it.
 */
#include "platform/ui/button.hpp"

namespace Platform {

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    Click();
}

void Button::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v("onClick", onClick);
}

}  // namespace Platform
