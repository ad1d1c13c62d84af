#pragma once
// How kinds of players play, for the tools that tune the economy against them: a data asset of the
// pack ("Player Profiles"), read by the autoplay bot and never by the game. It is registered with
// the game's types because every run loads the whole pack.
//
//     {"$type": "PlayerProfiles", "profiles": [{"name": "casual", "aimSpread": 1.2, ...}, ...]}
//
// Times are seconds of real time; chances are from 0 (never) to 1 (always). A drawn time is
// uniform between half and one and a half times the authored one.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/core/reflect.hpp"

namespace Vantor::Core {

struct PlayerProfile {
    // How the store is shopped: the cheapest affordable item, weapons first ("cheapest"); the same
    // once the balance covers the price twice ("saver"); skins before anything else ("cosmetics
    // first").
    static constexpr std::array<std::string_view, 3> kShoppingRules{"cheapest", "saver", "cosmetics first"};

    std::string name;
    // Degrees: the standard deviation, on each axis, of where a release lands from the point aimed at.
    float aimSpread = 0.0f;
    float headChance = 1.0f;  // a visible head is aimed at rather than the body
    float reaction = 0.0f;    // before the first touch on a new group of rats
    float shotPause = 0.0f;   // between a shot and the next touch
    // Chances of taking each kind of offer; declined, the screen's other button is pressed.
    float winClaim = 1.0f;       // the win screen's multiplied claim
    float chestClaim = 1.0f;     // the loot chest's prize
    float missionDouble = 1.0f;  // a mission's doubled reward
    float moreTime = 1.0f;       // a bonus level's extra time
    float unlimitedAmmo = 1.0f;  // unlimited ammunition after a bonus level
    float storeViews = 1.0f;     // an advertisement watched on a store visit
    std::string shopping = "cheapest";
    int levelsPerDay = 3;  // levels finished per day of the calendar

    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("aimSpread", aimSpread);
        v("headChance", headChance);
        v("reaction", reaction);
        v("shotPause", shotPause);
        v("winClaim", winClaim);
        v("chestClaim", chestClaim);
        v("missionDouble", missionDouble);
        v("moreTime", moreTime);
        v("unlimitedAmmo", unlimitedAmmo);
        v("storeViews", storeViews);
        v("shopping", shopping);
        v("levelsPerDay", levelsPerDay);
    }
};

class PlayerProfiles : public Platform::Asset {
  public:
    static constexpr std::string_view kResourceName = "Player Profiles";

    std::vector<PlayerProfile> profiles;

    const PlayerProfile* Find(std::string_view name) const {
        for (const PlayerProfile& p : profiles)
            if (p.name == name) return &p;
        return nullptr;
    }

    void Reflect(Platform::FieldVisitor& v) override {
        Asset::Reflect(v);
        v("profiles", profiles);
    }
};

}  // namespace Vantor::Core
