#pragma once
// The six game states. Each class has one process-wide instance: the first object of the class
// ever created (normally by the first StateBrain). `Instance()` makes one if none exists yet, so a
// component may subscribe to a state's events before the game manager is created.
#include <memory>

#include "framework/core/event_brain.hpp"
#include "framework/states/state.hpp"

namespace Vantor::Core::States {

namespace detail {
// Keeps the process-wide instance of each state class alive.
template <class T>
struct InstanceSlot {
    static inline std::shared_ptr<T> value;
    // Called as each object of T is made: the first one becomes the instance.
    static void Claim(const std::shared_ptr<T>& made) {
        if (!value) value = made;
    }
};
}  // namespace detail

// Forgets every state instance, so that the next StateBrain's states become the instances. For
// tests and tools that boot the game more than once in one process.
void ResetStateInstances();

class MainMenuState final : public State {
  public:
    StateHandler MainMenu_OnBeforeEntered;
    StateHandler MainMenu_OnEntered;
    StateHandler MainMenu_OnExited;
    StateHandler MainMenu_OnFixedExecuted;
    StateHandler MainMenu_OnExecuted;
    StateHandler MainMenu_OnLateExecuted;

    static MainMenuState* Instance();
    static std::shared_ptr<MainMenuState> Create();

    void BeforeEnter() override;
    void Enter() override;
    void FixedExecute() override;
    void Execute() override;
    void LateExecute() override;
    void Exit() override;

  private:
    MainMenuState() = default;
    bool isStateEntered = false;
};

class GamePlayState final : public State {
  public:
    StateHandler Gameplay_OnBeforeEntered;
    StateHandler Gameplay_OnEntered;
    StateHandler Gameplay_OnExited;
    StateHandler Gameplay_OnFixedExecuted;
    StateHandler Gameplay_OnExecuted;
    StateHandler Gameplay_OnLateExecuted;

    static GamePlayState* Instance();
    static std::shared_ptr<GamePlayState> Create();

    // Stays set across Exit, so that leaving gameplay and coming back does not enter it again;
    // the level teardown clears it.
    bool isStateEntered = false;

    void BeforeEnter() override;
    void Enter() override;
    void FixedExecute() override;
    void Execute() override;
    void LateExecute() override;
    void Exit() override;

  private:
    GamePlayState() = default;
};

class PauseState final : public State {
  public:
    StateHandler Pause_OnBeforeEntered;
    StateHandler Pause_OnEntered;
    StateHandler Pause_OnExited;
    StateHandler Pause_OnFixedExecuted;
    StateHandler Pause_OnExecuted;
    StateHandler Pause_OnLateExecuted;

    static PauseState* Instance();
    static std::shared_ptr<PauseState> Create();

    // Enter stops scaled time; Exit restarts it.
    void BeforeEnter() override;
    void Enter() override;
    void FixedExecute() override;
    void Execute() override;
    void LateExecute() override;
    void Exit() override;

  private:
    PauseState() = default;
    bool isStateEntered = false;
};

class CutSceneState final : public State {
  public:
    StateHandler CutScene_OnBeforeEntered;
    StateHandler CutScene_OnEntered;
    StateHandler CutScene_OnExited;
    StateHandler CutScene_OnFixedExecuted;
    StateHandler CutScene_OnExecuted;
    StateHandler CutScene_OnLateExecuted;

    static CutSceneState* Instance();
    static std::shared_ptr<CutSceneState> Create();

    void BeforeEnter() override;
    void Enter() override;
    void FixedExecute() override;
    void Execute() override;
    void LateExecute() override;
    void Exit() override;

  private:
    CutSceneState() = default;
    bool isStateEntered = false;
};

class LevelSuccessState final : public State {
  public:
    StateHandler LevelSuccess_OnBeforeEntered;
    StateHandler LevelSuccess_OnEntered;
    StateHandler LevelSuccess_OnExited;
    StateHandler LevelSuccess_OnFixedExecuted;
    StateHandler LevelSuccess_OnExecuted;
    StateHandler LevelSuccess_OnLateExecuted;

    static LevelSuccessState* Instance();
    static std::shared_ptr<LevelSuccessState> Create();

    void BeforeEnter() override;
    void Enter() override;
    void FixedExecute() override;
    void Execute() override;
    void LateExecute() override;
    void Exit() override;

  private:
    LevelSuccessState() = default;
    bool isStateEntered = false;
};

class LevelFailedState final : public State {
  public:
    StateHandler LevelFailed_OnBeforeEntered;
    StateHandler LevelFailed_OnEntered;
    StateHandler LevelFailed_OnExited;
    StateHandler LevelFailed_OnFixedExecuted;
    StateHandler LevelFailed_OnExecuted;
    StateHandler LevelFailed_OnLateExecuted;

    static LevelFailedState* Instance();
    static std::shared_ptr<LevelFailedState> Create();

    void BeforeEnter() override;
    void Enter() override;
    void FixedExecute() override;
    void Execute() override;
    void LateExecute() override;
    void Exit() override;

  private:
    LevelFailedState() = default;
    bool isStateEntered = false;
};

}  // namespace Vantor::Core::States
