#pragma once
// The commands that show the game: `play`, a window in which a person (or the bot) plays in real
// time, and `shot`, pictures of what the screen shows at moments of a headless run.
#include <iosfwd>
#include <string>

#include "platform/services/rewarded_ads.hpp"

namespace ratshot {

struct PlayOptions {
    std::string contentDir;
    std::string savePath = "ratshot-save.db";
    int level = 0;  // a fresh run on this level number, the old save kept beside it
    bool bot = false;
    int width = 1280;
    int height = 720;
    std::uint32_t seed = 1;
};

// Opens the window and plays until it is closed (or the bot stops): the mouse is the finger,
// Escape presses the game's pause button. Closing saves, as an interrupt does.
int RunPlay(const PlayOptions& options, std::ostream& out, std::ostream& err);

struct ShotOptions {
    std::string contentDir;
    int level = 0;
    double at = 3.0;     // simulated seconds
    double every = 0.0;  // > 0: a picture every this many seconds up to `at`, numbered
    bool bot = false;
    int width = 1280;
    int height = 720;
    std::uint32_t seed = 1;
    std::string out;
};

// Runs the game headless on a save in memory to `at` seconds and writes what the screen shows.
int RunShot(const ShotOptions& options, std::ostream& out, std::ostream& err);

// "shot.png", 3 -> "shot-0003.png"
std::string NumberedPath(const std::string& path, int number);

// "1280x720" -> 1280, 720; false for anything else (each side 16 to 8192).
bool ParseSize(const std::string& text, int& width, int& height);

}  // namespace ratshot
