#pragma once
// The value and handle types of tweens.
#include <cstdint>

#include "platform/tween/small_function.hpp"

namespace Platform {

class TweenEngine;

enum class LoopType : std::uint8_t { Restart, Yoyo };

// How a rotation shake draws its swings. Full: each swing may vary in strength and, at high
// randomness, direction. Harmonic: swings always alternate and only their strength varies.
enum class ShakeRandomness : std::uint8_t { Full, Harmonic };

// Raw storage for any animated value.
struct TweenValue {
    union {
        float f[4];
        int i;
    };
};

using TweenCallback = SmallFunction<void()>;
using TweenGetter = SmallFunction<TweenValue()>;
using TweenSetter = SmallFunction<void(const TweenValue&)>;

struct TweenId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 means none
    constexpr bool IsValid() const { return generation != 0; }
    constexpr bool operator==(const TweenId&) const = default;
};

}  // namespace Platform
