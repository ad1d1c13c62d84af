#include "platform/input/input.hpp"

#include <string>

#include "platform/core/engine.hpp"
#include "platform/input/input_system.hpp"

namespace Platform {

namespace {
InputSystem* Sys() {
    return InputSystem::Current();
}
}  // namespace

bool Input::touchSupported() {
    return Sys() && Sys()->touchSupported();
}

bool Input::multiTouchEnabled() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->settings().multiTouchEnabled : true;
}

void Input::SetMultiTouchEnabled(bool enabled) {
    if (Engine* e = Engine::CurrentOrNull()) e->settings().multiTouchEnabled = enabled;
}

bool Input::simulateMouseWithTouches() {
    return Sys() && Sys()->simulateMouseWithTouches();
}

void Input::SetSimulateMouseWithTouches(bool enabled) {
    if (Sys()) Sys()->SetSimulateMouseWithTouches(enabled);
}

int Input::touchCount() {
    return Sys() ? Sys()->touchCount() : 0;
}

Touch Input::GetTouch(int index) {
    if (!Sys())
        throw IndexOutOfRangeError("touch index " + std::to_string(index) +
                                   " is out of range (touchCount 0)");
    return Sys()->GetTouch(index);
}

std::span<const Touch> Input::touches() {
    return Sys() ? Sys()->touches() : std::span<const Touch>{};
}

bool Input::GetMouseButton(int button) {
    return Sys() && Sys()->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    return Sys() && Sys()->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return Sys() && Sys()->GetMouseButtonUp(button);
}
Vector3 Input::mousePosition() {
    return Sys() ? Sys()->mousePosition() : Vector3{};
}

bool Input::GetButton(std::string_view name) {
    return Sys() && Sys()->GetButton(name);
}
bool Input::GetButtonDown(std::string_view name) {
    return Sys() && Sys()->GetButtonDown(name);
}
bool Input::GetButtonUp(std::string_view name) {
    return Sys() && Sys()->GetButtonUp(name);
}

}  // namespace Platform
