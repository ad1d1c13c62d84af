#pragma once
// The engine's one seeded random source. The generator is our own (xoshiro128**) so that a seed
// gives the same sequence on every compiler and standard library.
#include <cstdint>

namespace Platform {

class RandomSource {
  public:
    explicit RandomSource(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();
    // Uniform integer in [a, b); returns a when b <= a.
    int Range(int a, int b);
    // Uniform float in [a, b], both ends included.
    float Range(float a, float b);
    // Uniform float in [0, 1].
    float Value();

  private:
    std::uint32_t s_[4];
};

// The shared source used by everything in the engine and the game.
class Random {
  public:
    static RandomSource& Shared();
    static void InitState(std::uint64_t seed) { Shared().Seed(seed); }
    static int Range(int a, int b) { return Shared().Range(a, b); }
    static float Range(float a, float b) { return Shared().Range(a, b); }
    static float Value() { return Shared().Value(); }
};

}  // namespace Platform
