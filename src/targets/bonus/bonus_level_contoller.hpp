#pragma once
// A bonus level's controller: the aim camera hands it the end of the level when the last group
// is cleared.
#include "platform/core/component.hpp"

class BonusLevelContoller : public Platform::Component {
  public:
    virtual void LevelEndOffer() {}
    // The answers to the extra-time offer shown when the countdown runs out.
    virtual void OutOfAmmoClaimed() {}
    virtual void OutOfAmmoRejected() {}
};
