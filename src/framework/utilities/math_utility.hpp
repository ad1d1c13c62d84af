#pragma once
// Sign draws and angle normalisation to (-180, 180].
#include "platform/core/math.hpp"
#include "platform/core/random.hpp"

namespace Vantor::Scripts::Utilities {

struct MathUtility {
    // +1 or -1, equally likely.
    static int NegativeOrPositive() { return Platform::Random::Range(0, 2) == 0 ? 1 : -1; }

    // An angle above 180 loses one turn; nothing is reduced more than once (540 gives 180).
    static float CalculateEulerAngel(float x) { return x > 180.0f ? x - 360.0f : x; }
    static Platform::Vector3 CalculateEulerAngel(Platform::Vector3 v) {
        return {CalculateEulerAngel(v.x), CalculateEulerAngel(v.y), CalculateEulerAngel(v.z)};
    }

    template <class T>
    static T BoolReturn(bool condition, T first, T second) {
        return condition ? first : second;
    }
};

}  // namespace Vantor::Scripts::Utilities
