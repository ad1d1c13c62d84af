#pragma once
// An authored curve: keys of (time, value), evaluated piecewise linearly and held flat beyond
// the first and last key. With no key it is the identity, value = time.
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"

struct AnimationCurve {
    std::vector<Platform::Vector2> keys;  // (time, value), in increasing time

    float Evaluate(float t) const {
        if (keys.empty()) return t;
        if (t <= keys.front().x) return keys.front().y;
        for (std::size_t i = 1; i < keys.size(); ++i) {
            const Platform::Vector2 a = keys[i - 1];
            const Platform::Vector2 b = keys[i];
            if (t <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
        }
        return keys.back().y;
    }

    template <class V>
    void Reflect(V& v) {
        v("keys", keys);
    }
};
