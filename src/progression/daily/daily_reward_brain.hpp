#pragma once
// The game's side of the daily-rewards calendar: turns a claimed day's reward into coins, a
// weapon or a weapon skin, and reports the claim to analytics.
//
// A day's description says what it grants:
//   "coin"                      the day's amount in coins, at once;
//   "weapon_<gunName>"          that weapon, owned but not equipped;
//   "skin_<gunName>_<skinName>" that skin of that weapon, owned but not equipped.
// Anything else grants nothing. A weapon or skin reward that does not name its item grants
// nothing and logs a warning; a weapon missing from the catalogue is the catalogue's error.
#include <string>
#include <string_view>

#include "framework/core/singleton.hpp"
#include "platform/calendar/daily_rewards.hpp"

class DailyRewardBrain : public Vantor::Helpers::Singleton<DailyRewardBrain> {
  public:
    // Grants the reward of `day` of the installed calendar.
    void OnRewardClaimed(int day);

    void Awake() override;
    void OnDestroy() override;

  private:
    void GrantCoins(int amount);
    void GrantWeapon(const std::string& description);
    void GrantSkin(const std::string& description);

    // Kept so that the subscription leaves the calendar it was made on.
    Platform::DailyRewards* calendar_ = nullptr;
    Platform::DailyRewards::SubscriptionId subscription_ = 0;
};
