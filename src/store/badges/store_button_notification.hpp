#pragma once
// Draws the player to the store: while anything in it can be bought now, the store button pops
// and wiggles once every 15 seconds of game time. Deactivated, it stops and snaps back upright at
// its own scale.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/routine.hpp"
#include "platform/tween/tween.hpp"

class StoreButtonNotification : public Platform::Component {
  public:
    static constexpr float kInterval = 15.0f;

    Platform::RoutineHandle timerRoutine;
    Platform::Vector3 originalScale{1, 1, 1};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void DoAnim();
    Platform::Routine Timer();

    Platform::Sequence anim_;
};
