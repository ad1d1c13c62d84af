#include "framework/utilities/timer.hpp"

#include "framework/states/states.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/text.hpp"

namespace Vantor::Scripts::Utilities {

// The subscription ends with the component.
void Timer::Awake() {
    Core::States::GamePlayState::Instance()->Gameplay_OnEntered.Add<&Timer::StartX>(this);
    StartCoroutine(Count());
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
