#include "framework/utilities/timer.hpp"

#include "framework/states/states.hpp"
#include "platform/core/scene_object.hpp"

namespace Vantor::Scripts::Utilities {

namespace {
Timer::TextSetter g_textSetter = nullptr;
}  // namespace

void Timer::SetTextSetter(TextSetter setter) {
    g_textSetter = setter;
}

void Timer::Awake() {
    Core::States::GamePlayState* gameplay = Core::States::GamePlayState::Instance();
    gameplay->Gameplay_OnEntered.Add<&Timer::StartX>(this);
    _gameplay = std::static_pointer_cast<Core::States::GamePlayState>(gameplay->shared_from_this());
    StartCoroutine(Count());
}

void Timer::OnDestroy() {
    // The state instances may have been replaced since (a second boot in one process).
    if (auto gameplay = _gameplay.lock()) gameplay->Gameplay_OnEntered.Remove<&Timer::StartX>(this);
    _gameplay.reset();
}

// Stops with the object's deactivation, like every routine.
Platform::Routine Timer::Count() {
    for (;;) {
        co_await Platform::WaitForSecondsRealtime(1.0f);
        ++time;
        _text = "Time: " + std::to_string(time);
        if (g_textSetter) g_textSetter(gameObject(), _text);
    }
}

}  // namespace Vantor::Scripts::Utilities
