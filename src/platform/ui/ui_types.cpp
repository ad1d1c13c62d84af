/*
 * Binds the interface component classes to the string names under which the type registry knows
 * them, in one function that has to run before such a name is looked up.
 */
#include "platform/ui/ui_types.hpp"

#include "platform/core/type_registry.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/scrollbar.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_particle.hpp"

namespace Platform {

void RegisterUiTypes() {
    // The names are string literals, independent of the C++ identifiers: renaming a class leaves
    // its registered name as it was, while editing a literal changes the name that lookups must
    // use. A new component needs its include and its own line here.
    TypeRegistry::Register<RectTransform>("RectTransform");
    TypeRegistry::Register<Canvas>("Canvas");
    TypeRegistry::Register<CanvasGroup>("CanvasGroup");
    TypeRegistry::Register<Image>("Image");
    TypeRegistry::Register<Text>("Text");
    TypeRegistry::Register<Button>("Button");
    TypeRegistry::Register<Toggle>("Toggle");
    TypeRegistry::Register<Scrollbar>("Scrollbar");
    TypeRegistry::Register<ScrollRect>("ScrollRect");
    TypeRegistry::Register<RectMask>("RectMask");
    TypeRegistry::Register<UIParticle>("UIParticle");
    TypeRegistry::Register<EventSystem>("EventSystem");
    TypeRegistry::Register<EventTrigger>("EventTrigger");
}

}  // namespace Platform
