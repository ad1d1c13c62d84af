/*
 * Creates the states and passes each tick to the current one. SetState exits the old state,
 * records it as previous, switches and then raises OnStateChanged; entering the new state is left
 * to its Execute.
 */
#include "framework/states/state_brain.hpp"

#include "framework/states/states.hpp"

namespace Vantor::Core::States {

StateBrain::StateBrain() {
    _states.push_back(MainMenuState::Create());
    _states.push_back(GamePlayState::Create());
    _states.push_back(PauseState::Create());
    _states.push_back(CutSceneState::Create());
    _states.push_back(LevelSuccessState::Create());
    _states.push_back(LevelFailedState::Create());
}

void StateBrain::SetState(State* newState) {
    if (_currentState) {
        // Hold the old state through its Exit: a listener may reset the process-wide instances.
        std::shared_ptr<State> old = _currentState;
        old->Exit();
        _previousState = std::move(old);
    } else {
        _previousState.reset();
    }
    // shared_from_this needs a state already owned by a shared_ptr, as those from Create and
    // Instance are.
    _currentState = newState ? newState->shared_from_this() : nullptr;
    OnStateChanged.Invoke();
}

void StateBrain::UpdateState() {
    // The local copy keeps the state alive until its tick returns, even if a listener switches
    // states meanwhile.
    if (std::shared_ptr<State> s = _currentState) s->Execute();
}
void StateBrain::FixedUpdateState() {
    if (std::shared_ptr<State> s = _currentState) s->FixedExecute();
}
void StateBrain::LateUpdateState() {
    if (std::shared_ptr<State> s = _currentState) s->LateExecute();
}
void StateBrain::ExitState() {
    if (std::shared_ptr<State> s = _currentState) s->Exit();
}

}  // namespace Vantor::Core::States
