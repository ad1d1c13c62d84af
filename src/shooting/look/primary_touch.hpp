#pragma once
// The one pointer the aiming code follows: the first touch of the touch facade (the mouse stands
// in for it where there is no touch screen). Every query of one frame sees the same touch.
#include <optional>

#include "framework/input/input_wrapper.hpp"
#include "platform/core/math.hpp"

class PrimaryTouch {
  public:
    static std::optional<Platform::Touch> Current();
    // Down this frame: began, moved or stationary.
    static bool Held();
    static bool Began();
    // Lifted (or cancelled) this frame.
    static bool Ended();
    // The touch's screen position; the mouse position when no finger is down.
    static Platform::Vector2 Position();
};
