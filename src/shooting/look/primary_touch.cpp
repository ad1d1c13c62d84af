/*
 * Answers each query from the first touch, fetched anew from the input facade, and stores nothing
 * itself. With no touch, the three phase queries are false.
 */
#include "shooting/look/primary_touch.hpp"

#include "platform/input/input.hpp"

using Platform::TouchPhase;

std::optional<Platform::Touch> PrimaryTouch::Current() {
    if (InputWrapper::Input::touchCount() <= 0) return std::nullopt;
    return InputWrapper::Input::GetTouch(0);
}

bool PrimaryTouch::Held() {
    const auto t = Current();
    return t && (t->phase == TouchPhase::Began || t->phase == TouchPhase::Moved ||
                 t->phase == TouchPhase::Stationary);
}

bool PrimaryTouch::Began() {
    const auto t = Current();
    return t && t->phase == TouchPhase::Began;
}

bool PrimaryTouch::Ended() {
    const auto t = Current();
    // A cancelled touch counts as lifted, so ShootController::GameUpdate treats it as a release
    // too.
    return t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
}

Platform::Vector2 PrimaryTouch::Position() {
    if (const auto t = Current()) return t->position;
    const Platform::Vector3 m = Platform::Input::mousePosition();
    return {m.x, m.y};
}
