#pragma once
// The game manager, the top of the framework: configures the frame loop, builds the managers in a
// fixed order, enters the main menu before its first frame, forwards the engine's ticks to the
// current game state, and reports a level's end. Every part that switches the game state includes
// this header, so it knows nothing beyond the state machine; the managers it builds are known to
// its source file only.
#include "framework/core/singleton.hpp"
#include "framework/states/state_brain.hpp"

namespace Vantor::Core {

class GameBrain : public Helpers::Singleton<GameBrain> {
  public:
    void SetState(States::State* newState) { _stateBrain.SetState(newState); }
    // The state machine's current and previous states (none before the first SetState).
    States::State* CurrentState() const { return _stateBrain.CurrentState(); }
    States::State* PreviousState() const { return _stateBrain.PreviousState(); }

    void SuccessLevel();
    void FailLevel();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

  private:
    void ReportEnd(States::State* endState, bool success);

    States::StateBrain _stateBrain;
};

}  // namespace Vantor::Core
