#pragma once
// The main job: the game booted headless from a content pack with a durable save file, its frame
// loop run at a fixed rate of simulated time, and what happens printed in plain lines.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/services/rewarded_ads.hpp"

namespace ratshot {

struct AutoplayOptions {
    std::string contentDir;
    std::string savePath = "ratshot-save.db";
    bool fresh = false;  // start a new save, keeping the old one beside it renamed
    std::string scene = "LoadingScene";
    double seconds = 60.0;  // 0: until interrupted
    double frameRate = 60.0;
    std::uint32_t seed = 1;
    std::string analyticsPath;  // JSON lines of every analytics event; empty for none
    int level = 0;              // a fresh run starting on this level number of the pack's list; 0: the save's
    // What becomes of every rewarded advertisement the bot asks for: watched, refused, unavailable.
    Platform::AdOutcome ads = Platform::AdOutcome::Reward;
    int levels = 0;  // the run ends once this many levels are finished; 0: no limit
    int levelsPerDay =
        0;  // the run's calendar turns one day every this many finished levels; 0: the profile's
    std::string profile = "perfect";  // the player profile the bot plays, from the pack
    bool verbose = false;             // print the game's debug log lines too
};

// The bot plays level after level; the run ends when the bot stops (at a screen it cannot answer),
// when the levels asked for are finished or when the seconds are up. Each finished level prints a
// line; the end prints the coin ledger, and the run fails when the saved balance is not what the
// ledger adds up to. Prints the run to `out`; the speed (simulated seconds per wall second) goes to `err`, so
// that `out` is the same for every run with the same seed and save, and so does what stops the
// program, one line each ("ratshot: error: ..."). A run refused for its arguments, its pack, its
// scene or its level, or because another run holds the save, leaves the save as it was.
int RunAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ratshot
