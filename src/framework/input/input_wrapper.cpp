/*
 * Answers touch queries from the engine or, without touch support, from one touch simulated out of
 * the mouse. The choice is made again on each query through touchSupported. On the simulated path
 * the query itself calls update, which samples the mouse, derives a phase and stores the touch in
 * the shared instance. Button queries go straight to the engine either way.
 */
#include "framework/input/input_wrapper.hpp"

#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/input/input.hpp"

namespace InputWrapper {

SimulateTouchWithMouse& SimulateTouchWithMouse::Instance() {
    static SimulateTouchWithMouse instance;
    return instance;
}

void SimulateTouchWithMouse::update() {
    const float now = Platform::Time::time();
    // A second sample in the same frame would measure no movement: after a drag of 5 the first
    // caller would see Moved and the next one Stationary with a zero delta.
    if (now == lastUpdateTime) return;
    lastUpdateTime = now;
    const Platform::Vector3 position = Platform::Input::mousePosition();
    const Platform::Vector3 delta = position - prevMousePos;
    prevMousePos = position;
    fakeTouch = createTouch(getPhase(delta), delta);
}

std::optional<TouchPhase> SimulateTouchWithMouse::getPhase(Platform::Vector3 delta) {
    // Tested first because a button also counts as held in the frame it goes down, and the held
    // test would then hide Began.
    if (Platform::Input::GetMouseButtonDown(0)) return TouchPhase::Began;
    // The limit applies to the squared length, so it stands for a move of 0.1: a move of 0.05
    // gives 0.0025 and is Stationary, 0.2 gives 0.04 and is Moved.
    if (Platform::Input::GetMouseButton(0))
        return delta.sqrMagnitude() < 0.01f ? TouchPhase::Stationary : TouchPhase::Moved;
    if (Platform::Input::GetMouseButtonUp(0)) return TouchPhase::Ended;
    return std::nullopt;
}

std::optional<Touch> SimulateTouchWithMouse::createTouch(std::optional<TouchPhase> phase,
                                                         Platform::Vector3 delta) {
    if (!phase) return std::nullopt;
    const Platform::Vector3 mouse = Platform::Input::mousePosition();
    Touch t;
    t.phase = *phase;
    t.type = Platform::TouchType::Indirect;
    t.position = {mouse.x, mouse.y};
    t.rawPosition = {mouse.x, mouse.y};
    t.fingerId = 0;
    t.tapCount = 1;
    t.deltaTime = Platform::Time::deltaTime();
    t.deltaPosition = {delta.x, delta.y};
    return t;
}

std::span<const Touch> SimulateTouchWithMouse::AsSpan() const {
    if (!fakeTouch) return {};
    // The span points at the stored touch, not a copy, so a later update changes or clears what a
    // kept span refers to.
    return {&*fakeTouch, 1};
}

void SimulateTouchWithMouse::Reset() {
    lastUpdateTime = -1.0f;
    prevMousePos = {};
    fakeTouch.reset();
}

bool Input::touchSupported() {
    return Platform::Input::touchSupported();
}

std::optional<Touch> Input::fakeTouch() {
    auto& sim = SimulateTouchWithMouse::Instance();
    sim.update();
    return sim.FakeTouch();
}

bool Input::GetButton(std::string_view buttonName) {
    return Platform::Input::GetButton(buttonName);
}
bool Input::GetButtonDown(std::string_view buttonName) {
    return Platform::Input::GetButtonDown(buttonName);
}
bool Input::GetButtonUp(std::string_view buttonName) {
    return Platform::Input::GetButtonUp(buttonName);
}
bool Input::GetMouseButton(int button) {
    return Platform::Input::GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    return Platform::Input::GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return Platform::Input::GetMouseButtonUp(button);
}

int Input::touchCount() {
    if (touchSupported()) return Platform::Input::touchCount();
    return fakeTouch() ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    if (touchSupported()) return Platform::Input::GetTouch(index);
    if (auto t = fakeTouch()) return *t;
    throw Platform::IndexOutOfRangeError("touch index " + std::to_string(index) +
                                         " is out of range: there is no touch");
}

std::span<const Touch> Input::touches() {
    if (touchSupported()) return Platform::Input::touches();
    auto& sim = SimulateTouchWithMouse::Instance();
    sim.update();
    return sim.AsSpan();
}

}  // namespace InputWrapper
