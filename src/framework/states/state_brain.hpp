#pragma once
// The game state machine. A new state is entered at the first frame tick that reaches it, not when
// it is set, so its physics-step and after-update events can run before its Enter.
#include <memory>
#include <vector>

#include "framework/core/event_brain.hpp"
#include "framework/states/state.hpp"

namespace Vantor::Core::States {

class StateBrain {
  private:
    std::shared_ptr<State> _previousState;  // current before the last change; none if there was none
    std::shared_ptr<State> _currentState;   // none until the first SetState

  public:
    StateHandler OnStateChanged;  // raised after every change

    // Creates the six states: main menu, gameplay, pause, cut-scene, level success, level failed.
    StateBrain();

    // Exits the current state (if any) and makes `newState` current; none leaves no current state.
    void SetState(State* newState);
    void UpdateState();
    void FixedUpdateState();
    void LateUpdateState();
    // Exits the current state without changing it.
    void ExitState();
    void EnterState() {}

    State* CurrentState() const { return _currentState.get(); }
    State* PreviousState() const { return _previousState.get(); }

  private:
    std::vector<std::shared_ptr<State>> _states;
};

}  // namespace Vantor::Core::States
