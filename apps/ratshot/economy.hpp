#pragma once
// `ratshot economy`: the bot plays N levels headless on a fresh memory save, through the win
// screens, the loot chest, the map and the daily reward, and the run's economy is written to
// DIR/economy.json and DIR/economy.svg.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "economy_report.hpp"

namespace Platform {
class Resources;
}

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

// What the economy commands share.
// The store items a player can buy with coins: no coin pack, no skin card, no weapon's own skin.
std::vector<EconomyItem> StoreItems(Platform::Resources& resources);
// Whether `dir` is a folder; says so on `err` when it is not.
bool ContentFolderExists(const std::string& dir, std::ostream& err);
// Runs `body`: what stops it (a profile not found, a pack's issues, an engine error) is said on
// `err`, and the command fails.
int SayingWhatStops(std::ostream& err, const std::function<int()>& body);

}  // namespace ratshot
