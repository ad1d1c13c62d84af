#pragma once
// The base of controls that take input (buttons, toggles, scroll bars).
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/graphic.hpp"

namespace Platform {

class Image;

class Selectable : public Component {
  public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // The authored target graphic, else the first graphic on this object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }
    // The target graphic when it is an image (a button's background), else null.
    Image* image() const;

    // Takes input: interactable, active and enabled, and every canvas group above it allows it.
    bool IsInteractable() const;

    void Reflect(FieldVisitor& v) override;

  private:
    Ref<Graphic> targetGraphic_;
    bool interactable_ = true;
};

}  // namespace Platform
