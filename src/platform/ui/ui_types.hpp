#pragma once

namespace Platform {

// Makes the interface components creatable by name: RectTransform, Canvas, CanvasGroup, Image,
// Text, Button, Toggle, Scrollbar, ScrollRect, RectMask, UIParticle, EventSystem, EventTrigger.
void RegisterUiTypes();

}  // namespace Platform
