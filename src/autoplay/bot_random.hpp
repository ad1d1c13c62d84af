#pragma once
// The bot's own dice, seeded from the run's seed: what a player decides (where a shot lands, which
// offer it takes) never draws from the engine's random source, so the game's own draws stay the
// same whatever the player is like. A fixed algorithm (splitmix64), not a standard-library
// distribution, so that a seed gives the same player on every build.
#include <cmath>
#include <cstdint>

namespace Autoplay {

class BotRandom {
  public:
    explicit BotRandom(std::uint64_t seed = 0) : state_(seed ^ 0x5851f42d4c957f2dULL) {}

    // Uniform in [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    // True with probability `p`; no draw when the answer is certain.
    bool Chance(double p) {
        if (p >= 1.0) return true;
        if (p <= 0.0) return false;
        return Uniform() < p;
    }
    // Standard normal (Box-Muller).
    double Normal() {
        const double u = 1.0 - Uniform();  // (0, 1]
        const double v = Uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }
    // Uniform between half and one and a half times `mean`; 0 with no draw when `mean` is 0.
    double Around(double mean) { return mean > 0.0 ? mean * (0.5 + Uniform()) : 0.0; }

  private:
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

}  // namespace Autoplay
