#pragma once
// How the bot plays (its settings and player profile) and what it did, for checking it against
// its profile.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/settings/player_profiles.hpp"

namespace Autoplay {

struct BotSettings {
    int finger = 0;
    // Most seconds a fired-at rat is left alone while no bullet is seen flying to it.
    double bulletGrace = 1.0;
    // Seconds of aiming at one rat before the bot tries another of the group.
    double aimPatience = 4.0;
    // The finger stays this far (a fraction of the screen) from the edges, where the view turns
    // on its own.
    float margin = 0.16f;
    // Most pixels the finger moves in one frame.
    float maxStep = 60.0f;
    // Seconds outside gameplay with nothing to press before the bot gives up.
    double idleLimit = 10.0;
    // Seconds a screen is looked at before a button of it is pressed, and between presses on it.
    double screenDelay = 1.5;
    // Seconds of game time in play with no rat killed and no move to another group before the bot
    // gives up on the level. The longest such wait in hundreds of default levels is under 5 s
    // (travel, reload and a few tries of aimPatience); 60 s leaves a level that can still be won
    // every chance, while a stuck run ends in about a second of wall time.
    double stallLimit = 60.0;
    Vantor::Core::PlayerProfile profile;  // the default is the perfect player
    std::uint64_t seed = 0;               // of the bot's own draws
};

// The kinds of offer a profile takes by chance.
enum class OfferKind { WinClaim, ChestClaim, MissionDouble, MoreTime, UnlimitedAmmo, StoreViews, Count };
inline constexpr std::array<const char*, static_cast<std::size_t>(OfferKind::Count)> kOfferKindNames{
    "winClaim", "chestClaim", "missionDouble", "moreTime", "unlimitedAmmo", "storeViews"};

// What the bot did, for checking it against its profile.
struct BotStats {
    int shots = 0;
    int missed = 0;       // released with the aim ray on no living rat (or off the barrel aimed at)
    int headInSight = 0;  // shots at a rat whose head was in sight when its aim was chosen
    int headAimed = 0;    // of those, aimed at the head
    int onHead = 0;       // of those, released with the aim ray on a head
    // Releases of a profile with a spread, by how far the aim ray was from the point aimed at,
    // in spreads: within one, within two, and beyond.
    int releases = 0;
    int withinOneSpread = 0;
    int withinTwoSpreads = 0;
    int failures = 0;                 // failure screens met
    std::vector<std::string> bought;  // store items whose purchase was pressed, in order
    std::array<int, static_cast<std::size_t>(OfferKind::Count)> offered{};
    std::array<int, static_cast<std::size_t>(OfferKind::Count)> taken{};
};

}  // namespace Autoplay
