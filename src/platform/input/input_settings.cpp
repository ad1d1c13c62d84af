/*
 * Carries a scene's touch options to the running engine: the multi-touch switch lands in the
 * engine's settings, the rest in its input system, where they stay until something sets them
 * again.
 */
#include "platform/input/input_settings.hpp"

#include "platform/core/reflect.hpp"
#include "platform/input/input.hpp"
#include "platform/input/input_system.hpp"

namespace Platform {

void InputSettings::Apply() const {
    InputSystem& in = InputSystem::Current();
    Input::SetMultiTouchEnabled(multiTouchEnabled);
    in.SetSimulateMouseWithTouches(simulateMouseWithTouches);
    in.SetMultiTap(multiTapTime, multiTapDistance);
}

void InputSettings::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("multiTouchEnabled", multiTouchEnabled);
    v("simulateMouseWithTouches", simulateMouseWithTouches);
    v("multiTapTime", multiTapTime);
    v("multiTapDistance", multiTapDistance);
}

}  // namespace Platform
