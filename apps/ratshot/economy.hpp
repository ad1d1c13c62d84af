#pragma once
// `ratshot economy`: the bot plays N levels headless on a fresh memory save, through the win
// screens, the loot chest, the map and the daily reward, and the run's economy is written to
// DIR/economy.json and DIR/economy.svg.
#include <cstdint>
#include <iosfwd>
#include <string>

namespace ratshot {

struct EconomyOptions {
    std::string contentDir;
    std::string outDir;
    int levels = 100;
    std::uint32_t seed = 1;
    std::string ads = "accept";  // rewarded advertisements watched (accept), refused, or unavailable (none)
    int levelsPerDay = 0;  // the run's calendar turns one day every this many levels won; 0: the profile's
    double maxSecondsPerLevel = 600.0;  // simulated; a level taking longer ends the run
    std::string profile = "perfect";    // the player profile the bot plays
    // A worker of a many-player run: the one player's rows go to this file as JSON instead of the
    // report files.
    std::string workerFile;
};

// 0 when every level asked for was played and both files were written; 1 when the run ended
// early (the files are still written, with the reason) or could not start.
int RunEconomy(const EconomyOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ratshot
