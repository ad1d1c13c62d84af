#include "framework/utilities/timer.hpp"

#include "framework/states/states.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/text.hpp"

namespace Vantor::Scripts::Utilities {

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
        if (auto* shown = gameObject().GetComponent<Platform::Text>()) shown->SetText(_text);
    }
}

}  // namespace Vantor::Scripts::Utilities
