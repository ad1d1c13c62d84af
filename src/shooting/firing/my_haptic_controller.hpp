#pragma once
// The one haptic the game triggers: a medium impact per single shot.
#include "framework/core/singleton.hpp"
#include "platform/services/haptics.hpp"

class MyHapticController : public Vantor::Helpers::Singleton<MyHapticController> {
  public:
    void MediumHaptic() { Platform::Haptics::Current().MediumImpact(); }
};
