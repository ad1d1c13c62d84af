#pragma once
// The framework's analytics event names. Reports and dashboards outlive releases, so these texts
// are an external interface: every sender takes them from here.
#include <string>
#include <string_view>

namespace FrameworkEvents {

// The progression events' level name: Level_3 for level number 3.
inline std::string Level(int number) {
    return "Level_" + std::to_string(number);
}

// Design events.
inline constexpr std::string_view winPanelClaim = "Rewarded_WinPanelClaim";
inline constexpr std::string_view openDailyReward = "Button_OpenDailyReward";
inline constexpr std::string_view unlimitedAmmoAfterBonusLevel = "Rewarded_UnlimitedAmmo_AfterBonusLevel";

}  // namespace FrameworkEvents
