/*
 * Finds the graphic a control acts on and decides whether it may take input, working both out
 * afresh on each call.
 */
#include "platform/ui/selectable.hpp"

#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"

namespace Platform {

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return GetComponent<Graphic>();
}

Image* Selectable::image() const {
    // The cast gives null both when there is no graphic and when it is another kind.
    return dynamic_cast<Image*>(targetGraphic());
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("interactable", interactable_);
    v("targetGraphic", targetGraphic_);
}

}  // namespace Platform
