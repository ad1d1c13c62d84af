#pragma once
// A game state turns the forwarded frame, physics-step and after-update ticks into its own events.
#include <memory>

namespace Vantor::Core::States {

class State : public std::enable_shared_from_this<State> {
  public:
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    virtual void BeforeEnter() = 0;
    virtual void Enter() = 0;
    virtual void FixedExecute() = 0;
    virtual void Execute() = 0;
    virtual void LateExecute() = 0;
    virtual void Exit() = 0;

  protected:
    State() = default;
};

}  // namespace Vantor::Core::States
