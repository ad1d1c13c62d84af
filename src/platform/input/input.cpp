/*
 * Forwards the game's static input queries to the input system of the current engine, looked up
 * anew on each call, so a change of engine changes the input read. The multi-touch switch is the
 * exception: it lives in the engine's settings. Nothing is stored here; touches and buttons are as
 * the last BeginFrame left them.
 */
#include "platform/input/input.hpp"

#include "platform/core/engine.hpp"
#include "platform/input/input_system.hpp"

namespace Platform {

namespace {
InputSystem& Sys() {
    return InputSystem::Current();
}
}  // namespace

bool Input::touchSupported() {
    return Sys().touchSupported();
}

bool Input::multiTouchEnabled() {
    return Engine::Current().settings().multiTouchEnabled;
}

void Input::SetMultiTouchEnabled(bool enabled) {
    Engine::Current().settings().multiTouchEnabled = enabled;
}

bool Input::simulateMouseWithTouches() {
    return Sys().simulateMouseWithTouches();
}

void Input::SetSimulateMouseWithTouches(bool enabled) {
    Sys().SetSimulateMouseWithTouches(enabled);
}

int Input::touchCount() {
    return Sys().touchCount();
}

Touch Input::GetTouch(int index) {
    return Sys().GetTouch(index);
}

// The span views the system's own list, which the next BeginFrame clears and refills; copy touches
// to keep them longer.
std::span<const Touch> Input::touches() {
    return Sys().touches();
}

bool Input::GetMouseButton(int button) {
    return Sys().GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    return Sys().GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return Sys().GetMouseButtonUp(button);
}
Vector3 Input::mousePosition() {
    return Sys().mousePosition();
}

bool Input::GetButton(std::string_view name) {
    return Sys().GetButton(name);
}
bool Input::GetButtonDown(std::string_view name) {
    return Sys().GetButtonDown(name);
}
bool Input::GetButtonUp(std::string_view name) {
    return Sys().GetButtonUp(name);
}

}  // namespace Platform
