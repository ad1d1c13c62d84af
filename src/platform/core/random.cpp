/*
 * Produces a repeatable stream of 32-bit draws from four words of state and shapes them into
 * integers and floats. Seeding spreads one 64-bit value over the state, and both ranges and Value
 * draw through NextU32, so each such draw advances the same sequence.
 */
#include "platform/core/random.hpp"

namespace Platform {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

void RandomSource::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    std::uint64_t a = SplitMix(x);
    std::uint64_t b = SplitMix(x);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
    // An all-zero state would only ever produce zeros, since the step is made of xors, shifts and
    // rotations.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t RandomSource::NextU32() {
    const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int RandomSource::Range(int a, int b) {
    if (b <= a) return a;
    // Widened first, because b - a can exceed int, as from INT_MIN to INT_MAX.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Multiply-shift keeps the draw unbiased enough for game use and costs one multiplication.
    const std::uint64_t r = (static_cast<std::uint64_t>(NextU32()) * span) >> 32;
    // For Range(0, 10), a draw of 0x80000000 is half of 2^32, so r is 5.
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(r));
}

float RandomSource::Value() {
    // 24 bits give every float step in [0, 1] and let 1 itself come out.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float RandomSource::Range(float a, float b) {
    return a + (b - a) * Value();
}

RandomSource& Random::Shared() {
    // Starts from seed 1, so runs repeat the same sequence until InitState is called.
    static RandomSource source(1);
    return source;
}

}  // namespace Platform
