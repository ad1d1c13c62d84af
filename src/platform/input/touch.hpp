#pragma once
// One finger on the screen as reported for one frame. Positions are screen pixels with the origin
// at the bottom-left corner, y up.
#include "platform/core/math.hpp"

namespace Platform {

// Numbered as content and saved data expect: Began 0 ... Canceled 4.
enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
enum class TouchType : int { Direct = 0, Indirect = 1, Stylus = 2 };

struct Touch {
    int fingerId = 0;
    Vector2 position{};
    Vector2 rawPosition{};
    Vector2 deltaPosition{};  // since the previous frame
    float deltaTime = 0.0f;   // real seconds since the previous frame; 0 on Began
    int tapCount = 0;
    TouchPhase phase = TouchPhase::Began;
    TouchType type = TouchType::Direct;
    constexpr bool operator==(const Touch&) const = default;
};

}  // namespace Platform
