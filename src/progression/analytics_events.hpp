#pragma once
// The progression subsystem's analytics event names. Reports and dashboards outlive releases, so these texts
// are an external interface: every sender takes them from here.
#include <string>
#include <string_view>

namespace ProgressionEvents {

// The win screen's multiplier claimed: Claim_Level:3.
inline std::string ClaimMultiplier(int level) {
    return "Claim_Level:" + std::to_string(level);
}
inline constexpr std::string_view claimLoot = "Rewarded_ClaimLoot";
inline constexpr std::string_view missionClaim2x = "Rewarded_MissionClaimx2";

// The map's daily-reward panel, opened by the map itself and closed.
inline constexpr std::string_view openDailyRewardForced = "Button_OpenDailyReward_Force";
inline constexpr std::string_view closeDailyReward = "Button_CloseDailyReward";

// A daily reward granted: DailyReward_Claimed_coin:100, DailyReward_Claimed_weapon:pistol,
// DailyReward_Claimed_skin:pistol_gold.
inline std::string DailyCoins(int amount) {
    return "DailyReward_Claimed_coin:" + std::to_string(amount);
}
inline std::string DailyWeapon(std::string_view gun) {
    return "DailyReward_Claimed_weapon:" + std::string(gun);
}
inline std::string DailySkin(std::string_view gun, std::string_view skin) {
    return "DailyReward_Claimed_skin:" + std::string(gun) + "_" + std::string(skin);
}
// The calendar panel's claim, with the label of the claimed day: DailyRewardPanel_Claimed_100_Level:3.
inline std::string DailyPanelClaimed(std::string_view label, int level) {
    return "DailyRewardPanel_Claimed_" + std::string(label) + "_Level:" + std::to_string(level);
}

}  // namespace ProgressionEvents
