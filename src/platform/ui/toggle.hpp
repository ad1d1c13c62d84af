#pragma once
// An on/off switch: a left click on it, or Click(), flips isOn while it is interactable; every
// change of the value (from a click or SetIsOn) runs onValueChanged with the new value. The
// optional graphic (a check mark) is enabled exactly while the toggle is on.
#include "platform/ui/event_handlers.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_action.hpp"

namespace Platform {

class Toggle final : public Selectable, public IPointerClickHandler {
  public:
    ActionEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* g);

    bool Click();
    void OnPointerClick(PointerEventData& eventData) override;

    void OnEnable() override;
    void Reflect(FieldVisitor& v) override;

  private:
    void ShowState();
    bool isOn_ = false;
    Ref<Graphic> graphic_;
};

}  // namespace Platform
