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

}  // namespace ProgressionKeys
