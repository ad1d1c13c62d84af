#pragma once
// Easing curves: map a tween's progress t in [0, 1] to an interpolation factor. Every curve gives
// 0 at t = 0 and 1 at t = 1; the back curves overshoot in between.
#include <cstdint>

namespace Platform {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
};

// The curve a tween gets unless it asks for another.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);

}  // namespace Platform
