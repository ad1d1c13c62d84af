#include "platform/tween/ease.hpp"

namespace Platform {
namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kBack = 1.70158f;             // about 10 % overshoot
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot on each half

// sin(t * pi / 2) for t in [0, 1], by its series to the x^13 term (error below 1e-9 before
// rounding). Our own polynomial instead of the C library's sine: cheaper, and the same result
// on every platform, which keeps runs reproducible.
float SinQuarter(float t) {
    const float x = t * kHalfPi;
    const float x2 = x * x;
    return x * (1.0f + x2 * (-1.0f / 6.0f +
                             x2 * (1.0f / 120.0f +
                                   x2 * (-1.0f / 5040.0f +
                                         x2 * (1.0f / 362880.0f +
                                               x2 * (-1.0f / 39916800.0f + x2 * (1.0f / 6227020800.0f)))))));
}

}  // namespace

float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:  // 1 - cos(t pi/2)
            return 1.0f - SinQuarter(1.0f - t);
        case Ease::OutSine:  // sin(t pi/2)
            return SinQuarter(t);
        case Ease::InOutSine: {  // (1 - cos(t pi)) / 2 = sin^2(t pi/2)
            const float s = SinQuarter(t);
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
            return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
        }
        case Ease::InOutBack: {
            const float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
            const float v = u - 2.0f;
            return 0.5f * (v * v * ((kBackInOut + 1.0f) * v + kBackInOut) + 2.0f);
        }
    }
    return t;
}

}  // namespace Platform
