#pragma once
// What the game reads: the current engine's input for this frame. Every query throws
// ServiceMissingError when the engine has no input system: a game without input would sit still
// without a word.
#include <span>
#include <string_view>

#include "platform/input/touch.hpp"

namespace Platform {

class Input {
  public:
    static bool touchSupported();
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool enabled);

    static int touchCount();
    // Throws IndexOutOfRangeError outside [0, touchCount()).
    static Touch GetTouch(int index);
    static std::span<const Touch> touches();

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();

    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
};

}  // namespace Platform
