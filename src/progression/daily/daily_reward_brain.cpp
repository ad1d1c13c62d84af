/*
 * Listens for claims on the installed calendar and turns each claimed day into a grant. Awake
 * subscribes, OnDestroy unsubscribes, and in between every claim runs OnRewardClaimed, which picks
 * a grant method by the kind of the description. The weapon and skin grants check their names
 * first, then unlock through WeaponsBrain, and send their analytics event last, so a reward
 * refused with a warning is not reported as given.
 */
#include "progression/daily/daily_reward_brain.hpp"

#include <string>
#include <vector>

#include "framework/ui/coin_burst.hpp"
#include "platform/core/log.hpp"
#include "platform/services/analytics.hpp"
#include "progression/analytics_events.hpp"
#include "progression/coins/money_brain.hpp"
#include "progression/daily/daily_reward_text.hpp"
#include "shooting/weapons/gun_data.hpp"
#include "shooting/weapons/weapons_brain.hpp"

namespace {

constexpr int kCoinBurst = 10;

void Warn(std::string_view what, const std::string& description) {
    Platform::Log::Warning("[DailyRewardBrain] " + std::string(what) + ": \"" + description + "\"");
}

}  // namespace

void DailyRewardBrain::Awake() {
    calendar_ = &Platform::DailyRewards::Current();
    // The callback captures this, so the subscription must end before the object does; OnDestroy
    // sees to that.
    subscription_ = calendar_->SubscribeClaimed([this](int day) { OnRewardClaimed(day); });
}

void DailyRewardBrain::OnDestroy() {
    // The pointer is null if Awake never ran or OnDestroy has already run, so a second call does
    // nothing.
    if (calendar_) calendar_->UnsubscribeClaimed(subscription_);
    calendar_ = nullptr;
    subscription_ = 0;
}

void DailyRewardBrain::OnRewardClaimed(int day) {
    const Platform::DailyReward& reward = Platform::DailyRewards::Current().Reward(day);
    const DailyRewardText::Kind kind = DailyRewardText::KindOf(reward.description);
    switch (kind) {
        case DailyRewardText::Kind::Coin:
            GrantCoins(reward.amount);
            break;
        case DailyRewardText::Kind::Weapon:
            GrantWeapon(reward.description);
            break;
        case DailyRewardText::Kind::Skin:
            GrantSkin(reward.description);
            break;
        case DailyRewardText::Kind::None:
            break;
    }
}

void DailyRewardBrain::GrantCoins(int amount) {
    // The false turns the count-up off: the balance is saved and the counters take the new value
    // at once.
    if (const Platform::Ref<MoneyBrain> money = MoneyBrain::Instance())
        money->IncraseMoney(amount, false, "daily reward");
    Vantor::Core::UI::PlayCoinBurst(kCoinBurst);
    Platform::Analytics::Current().DesignEvent(ProgressionEvents::DailyCoins(amount));
}

void DailyRewardBrain::GrantWeapon(const std::string& description) {
    const DailyRewardText::Item item = DailyRewardText::WeaponOf(description);
    // A text such as "weapon_" has the right kind but no name; returning here keeps the empty name
    // away from the unlock and the event.
    if (item.gunName.empty()) {
        Warn("A weapon reward names no weapon", description);
        return;
    }
    WeaponsBrain::Instance()->UnlockWeapon(item.gunName);
    Platform::Analytics::Current().DesignEvent(ProgressionEvents::DailyWeapon(item.gunName));
}

void DailyRewardBrain::GrantSkin(const std::string& description) {
    const DailyRewardText::Item item = DailyRewardText::SkinOf(description);
    if (item.gunName.empty() || item.skinName.empty()) {
        Warn("A skin reward names no weapon and skin", description);
        return;
    }
    const Platform::Ref<WeaponsBrain> weapons = WeaponsBrain::Instance();
    const GunData* gun = weapons->GetGunData(item.gunName);
    // The gun is tested first because the skin is looked up through it.
    if (!gun || !gun->GetSkinData(item.skinName)) {
        // Ownership of a skin nobody can wear would only leave a stray key behind.
        Warn("A skin reward names a skin the catalogue does not have", description);
        return;
    }
    weapons->UnlockSkin(item.gunName, item.skinName);
    Platform::Analytics::Current().DesignEvent(ProgressionEvents::DailySkin(item.gunName, item.skinName));
}
