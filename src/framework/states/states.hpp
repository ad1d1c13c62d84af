#pragma once
// The six game states. Each class has one process-wide instance: the first object of the class
// ever created (normally by the first StateBrain). `Instance()` makes one if none exists yet, so a
// component may subscribe to a state's events before the game manager is created.
//
// What a state does with its six events is common to all of them (CommonState); each class names
// its events and says only where it differs.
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

// The common behaviour, with P the state's prefix:
//   BeforeEnter   raises P_OnBeforeEntered
//   Enter         sets isStateEntered, calls BeforeEnter, raises P_OnEntered
//   Execute       calls Enter unless entered, then raises P_OnExecuted
//   FixedExecute  raises P_OnFixedExecuted
//   LateExecute   raises P_OnLateExecuted
//   Exit          raises P_OnExited, clears isStateEntered
class CommonState : public State {
  public:
    void BeforeEnter() final;
    void Enter() final;
    void FixedExecute() final;
    void Execute() final;
    void LateExecute() final;
    void Exit() final;

  protected:
    // The state's own events, in the order of the list above.
    struct Events {
        StateHandler* beforeEntered;
        StateHandler* entered;
        StateHandler* exited;
        StateHandler* fixedExecuted;
        StateHandler* executed;
        StateHandler* lateExecuted;
    };
    // Where a state departs from the common order.
    struct Departures {
        bool flagsEntryAfterBeforeEnter = false;  // Enter raises P_OnBeforeEntered first
        bool exitKeepsEntry = false;              // Exit leaves isStateEntered set
    };
    CommonState(const Events& events, Departures departures) : events_(events), departures_(departures) {}
    explicit CommonState(const Events& events) : CommonState(events, Departures()) {}

    // Runs in Enter after P_OnBeforeEntered, before P_OnEntered.
    virtual void Entering() {}
    // Runs in Exit before P_OnExited.
    virtual void Exiting() {}

    bool isStateEntered = false;

  private:
    Events events_;
    Departures departures_;
};

// The process-wide instance of each state class.
template <class Derived>
class StateOf : public CommonState {
  public:
    static Derived* Instance() {
        if (!detail::InstanceSlot<Derived>::value) Create();
        return detail::InstanceSlot<Derived>::value.get();
    }
    static std::shared_ptr<Derived> Create() {
        std::shared_ptr<Derived> made(new Derived());
        detail::InstanceSlot<Derived>::Claim(made);
        return made;
    }

  protected:
    using CommonState::CommonState;
};

class MainMenuState final : public StateOf<MainMenuState> {
  public:
    StateHandler MainMenu_OnBeforeEntered;
    StateHandler MainMenu_OnEntered;
    StateHandler MainMenu_OnExited;
    StateHandler MainMenu_OnFixedExecuted;
    StateHandler MainMenu_OnExecuted;
    StateHandler MainMenu_OnLateExecuted;

  private:
    friend StateOf;
    MainMenuState()
        : StateOf({&MainMenu_OnBeforeEntered, &MainMenu_OnEntered, &MainMenu_OnExited,
                   &MainMenu_OnFixedExecuted, &MainMenu_OnExecuted, &MainMenu_OnLateExecuted}) {}
};

// Leaving gameplay for pause, a cut-scene or the store and coming back is not a new entry: the
// entered flag survives Exit, and the level teardown clears it.
class GamePlayState final : public StateOf<GamePlayState> {
  public:
    StateHandler Gameplay_OnBeforeEntered;
    StateHandler Gameplay_OnEntered;
    StateHandler Gameplay_OnExited;
    StateHandler Gameplay_OnFixedExecuted;
    StateHandler Gameplay_OnExecuted;
    StateHandler Gameplay_OnLateExecuted;

    using StateOf::isStateEntered;

  private:
    friend StateOf;
    GamePlayState()
        : StateOf({&Gameplay_OnBeforeEntered, &Gameplay_OnEntered, &Gameplay_OnExited,
                   &Gameplay_OnFixedExecuted, &Gameplay_OnExecuted, &Gameplay_OnLateExecuted},
                  {.exitKeepsEntry = true}) {}
};

// Scaled game time stands still while paused.
class PauseState final : public StateOf<PauseState> {
  public:
    StateHandler Pause_OnBeforeEntered;
    StateHandler Pause_OnEntered;
    StateHandler Pause_OnExited;
    StateHandler Pause_OnFixedExecuted;
    StateHandler Pause_OnExecuted;
    StateHandler Pause_OnLateExecuted;

  private:
    friend StateOf;
    PauseState()
        : StateOf({&Pause_OnBeforeEntered, &Pause_OnEntered, &Pause_OnExited, &Pause_OnFixedExecuted,
                   &Pause_OnExecuted, &Pause_OnLateExecuted}) {}
    void Entering() override;  // time scale 0
    void Exiting() override;   // "Pause Exit", time scale 1
};

class CutSceneState final : public StateOf<CutSceneState> {
  public:
    StateHandler CutScene_OnBeforeEntered;
    StateHandler CutScene_OnEntered;
    StateHandler CutScene_OnExited;
    StateHandler CutScene_OnFixedExecuted;
    StateHandler CutScene_OnExecuted;
    StateHandler CutScene_OnLateExecuted;

  private:
    friend StateOf;
    CutSceneState()
        : StateOf({&CutScene_OnBeforeEntered, &CutScene_OnEntered, &CutScene_OnExited,
                   &CutScene_OnFixedExecuted, &CutScene_OnExecuted, &CutScene_OnLateExecuted},
                  {.flagsEntryAfterBeforeEnter = true}) {}
};

class LevelSuccessState final : public StateOf<LevelSuccessState> {
  public:
    StateHandler LevelSuccess_OnBeforeEntered;
    StateHandler LevelSuccess_OnEntered;
    StateHandler LevelSuccess_OnExited;
    StateHandler LevelSuccess_OnFixedExecuted;
    StateHandler LevelSuccess_OnExecuted;
    StateHandler LevelSuccess_OnLateExecuted;

  private:
    friend StateOf;
    LevelSuccessState()
        : StateOf({&LevelSuccess_OnBeforeEntered, &LevelSuccess_OnEntered, &LevelSuccess_OnExited,
                   &LevelSuccess_OnFixedExecuted, &LevelSuccess_OnExecuted, &LevelSuccess_OnLateExecuted}) {}
};

class LevelFailedState final : public StateOf<LevelFailedState> {
  public:
    StateHandler LevelFailed_OnBeforeEntered;
    StateHandler LevelFailed_OnEntered;
    StateHandler LevelFailed_OnExited;
    StateHandler LevelFailed_OnFixedExecuted;
    StateHandler LevelFailed_OnExecuted;
    StateHandler LevelFailed_OnLateExecuted;

  private:
    friend StateOf;
    LevelFailedState()
        : StateOf({&LevelFailed_OnBeforeEntered, &LevelFailed_OnEntered, &LevelFailed_OnExited,
                   &LevelFailed_OnFixedExecuted, &LevelFailed_OnExecuted, &LevelFailed_OnLateExecuted}) {}
};

}  // namespace Vantor::Core::States
