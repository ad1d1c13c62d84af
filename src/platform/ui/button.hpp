#pragma once
// A push button: a left click on it, or Click(), runs onClick while it is interactable.
#include "platform/ui/event_handlers.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_action.hpp"

namespace Platform {

class Button final : public Selectable, public IPointerClickHandler {
  public:
    ActionEvent<> onClick;

    // Clicks as a player would: does nothing (and returns false) unless the button is interactable.
    bool Click();
    void OnPointerClick(PointerEventData& eventData) override;

    void Reflect(FieldVisitor& v) override;
};

}  // namespace Platform
