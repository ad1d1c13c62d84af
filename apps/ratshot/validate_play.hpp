#pragma once
// `validate --play`: a pack that validates is also played. Each level of the pack's list boots on a
// fresh memory save and the autoplay bot plays it through its win screen and map to the next
// level's start; a level that is lost, logs an error, runs out of time or where the bot stops
// (nothing to press, a rat it cannot reach) is reported with the last thing that happened.
#include <cstdint>
#include <iosfwd>
#include <string>

namespace ratshot {

struct ValidatePlayOptions {
    std::string contentDir;
    // Simulated seconds each level may take from its start to the next level's. The default pack's
    // levels take 20..50 s with their win screen, map and store visit; over three times the longest
    // leaves room for a longer level while a stalled one is found in a fraction of a wall second.
    double secondsPerLevel = 180.0;
    std::uint32_t seed = 1;
};

// Validates the pack, then plays each level; prints a line per level and the errors; returns 0
// when every level was won in time.
int RunValidatePlay(const ValidatePlayOptions& options, std::ostream& out);

}  // namespace ratshot
