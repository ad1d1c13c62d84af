/*
 * Turns calls on a state into its events, in one shared order that departures_ adjusts. Execute
 * enters the state when the flag is clear, and Exit normally clears it so that the next visit
 * enters again.
 */
#include "framework/states/states.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace Vantor::Core::States {

// Only the slots let go: a state still held by a StateBrain lives on but is no longer what
// Instance returns.
void ResetStateInstances() {
    detail::InstanceSlot<MainMenuState>::value.reset();
    detail::InstanceSlot<GamePlayState>::value.reset();
    detail::InstanceSlot<PauseState>::value.reset();
    detail::InstanceSlot<CutSceneState>::value.reset();
    detail::InstanceSlot<LevelSuccessState>::value.reset();
    detail::InstanceSlot<LevelFailedState>::value.reset();
}

// ---- the common behaviour

void CommonState::BeforeEnter() {
    events_.beforeEntered->Invoke();
}

void CommonState::Enter() {
    // For the cut-scene the flag is still false while the before-entered event runs; for the other
    // states it is already true.
    if (departures_.flagsEntryAfterBeforeEnter) {
        BeforeEnter();
        isStateEntered = true;
    } else {
        isStateEntered = true;
        BeforeEnter();
    }
    Entering();
    events_.entered->Invoke();
}

void CommonState::FixedExecute() {
    events_.fixedExecuted->Invoke();
}

void CommonState::Execute() {
    if (!isStateEntered) Enter();
    events_.executed->Invoke();
}

void CommonState::LateExecute() {
    events_.lateExecuted->Invoke();
}

void CommonState::Exit() {
    Exiting();
    events_.exited->Invoke();
    if (!departures_.exitKeepsEntry) isStateEntered = false;
}

// ---- pause

void PauseState::Entering() {
    Platform::Time::SetTimeScale(0.0f);
}

// Runs within SetState, before the next state becomes current.
void PauseState::Exiting() {
    Platform::Log::Info("Pause Exit");
    Platform::Time::SetTimeScale(1.0f);
}

}  // namespace Vantor::Core::States
