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

namespace detail {

inline constexpr float kBack = 1.70158f;             // about 10 % overshoot
inline constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot on each half

// sin(t * pi / 2) for t in [0, 1]: a minimax odd polynomial (error about 2e-7, at float
// precision), evaluated in Estrin's order so that its terms run in parallel. Our own polynomial
// instead of the C library's sine: cheaper, and the same result on every platform, which keeps
// runs reproducible.
inline float SinQuarter(float t) {
    const float u = t * t;
    const float u2 = u * u;
    const float low = 1.570796251f + -0.6459633708f * u;
    const float high = 7.968848199e-2f + -4.672228824e-3f * u + 1.508208516e-4f * u2;
    return t * (low + u2 * high);
}

}  // namespace detail

// Inline: a tween step evaluates one curve per tween.
[[gnu::always_inline]] inline float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:  // 1 - cos(t pi/2)
            return 1.0f - detail::SinQuarter(1.0f - t);
        case Ease::OutSine:  // sin(t pi/2)
            return detail::SinQuarter(t);
        case Ease::InOutSine: {  // (1 - cos(t pi)) / 2 = sin^2(t pi/2)
            const float s = detail::SinQuarter(t);
            return s * s;
        }
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InBack:
            return t * t * ((detail::kBack + 1.0f) * t - detail::kBack);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((detail::kBack + 1.0f) * u + detail::kBack) + 1.0f;
        }
        case Ease::InOutBack: {
            const float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * u * u * ((detail::kBackInOut + 1.0f) * u - detail::kBackInOut);
            const float v = u - 2.0f;
            return 0.5f * (v * v * ((detail::kBackInOut + 1.0f) * v + detail::kBackInOut) + 2.0f);
        }
    }
    return t;
}

}  // namespace Platform
