#pragma once
// The progression subsystem's keys in the preference store. Saves outlive releases, so these
// texts are an external interface: every reader and writer takes them from here.
#include <string>
#include <string_view>

namespace ProgressionKeys {

inline constexpr std::string_view money = "money";  // int: the coin balance

inline constexpr std::string_view targetPrizeIndex = "targetPrizeIndex";  // int: the loot rotation
// int 1, counted by its presence: the loot prize has been given.
inline std::string LootRewarded(std::string_view prizeName) {
    return std::string(prizeName) + "_lootRewarded";
}

// A mission's keys: its name, then missionSuffix, then one of the two below ("killrat_mission_value").
inline constexpr std::string_view missionSuffix = "_mission";
inline constexpr std::string_view missionValueSuffix = "_value";      // int: progress, never capped
inline constexpr std::string_view missionClaimedSuffix = "_claimed";  // int: 1 once the reward was paid

}  // namespace ProgressionKeys
