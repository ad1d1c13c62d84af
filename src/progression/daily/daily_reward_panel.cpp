/*
 * Shows the calendar's days as labels and offers the claim button while a day is waiting. The
 * panel keeps no claim state of its own: Open, OnEnable and ClaimDailyReward all go through
 * Refresh, which reads the calendar anew. Claim raises the calendar's event before it returns, so
 * the grants have run by the time the panel reports to analytics.
 */
#include "progression/daily/daily_reward_panel.hpp"

#include "framework/settings/prefs_brain.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/services/analytics.hpp"
#include "progression/analytics_events.hpp"
#include "progression/daily/daily_reward_text.hpp"

std::string DailyRewardPanel::Label(const Platform::DailyReward& reward) {
    switch (DailyRewardText::KindOf(reward.description)) {
        case DailyRewardText::Kind::Coin:
            return std::to_string(reward.amount);
        case DailyRewardText::Kind::Weapon:
            return DailyRewardText::WeaponOf(reward.description).gunName;
        case DailyRewardText::Kind::Skin: {
            const DailyRewardText::Item item = DailyRewardText::SkinOf(reward.description);
            return item.gunName + " " + item.skinName;
        }
        case DailyRewardText::Kind::None:
            break;
    }
    // A description of no known kind is shown as written.
    return reward.description;
}

void DailyRewardPanel::Open() {
    Platform::DailyRewards::Current().Recompute();  // the clock may have passed midnight
    gameObject().SetActive(true);
    Refresh();  // already open: OnEnable does not run again
}

void DailyRewardPanel::Close() {
    gameObject().SetActive(false);
}

void DailyRewardPanel::OnEnable() {
    Refresh();
}

void DailyRewardPanel::Refresh() {
    Platform::DailyRewards& calendar = Platform::DailyRewards::Current();
    const int days = calendar.DayCount();
    // Stops at the shorter list: with 7 labels and 5 days, the last two labels keep their old
    // text. Index i shows day i + 1.
    for (std::size_t i = 0; i < dayTexts.size() && static_cast<int>(i) < days; ++i)
        if (Platform::Text* text = dayTexts[i].get())
            text->SetText(Label(calendar.Reward(static_cast<int>(i) + 1)));
    if (Platform::SceneObject* button = claimButton.get()) button->SetActive(calendar.IsAvailable());
}

void DailyRewardPanel::ClaimDailyReward() {
    Platform::DailyRewards& calendar = Platform::DailyRewards::Current();
    int day = 0;
    try {
        day = calendar.Claim();
    } catch (...) {
        Refresh();  // the claim is stored even when a grant failed: it must not be offered again
        // Rethrown so that the caller learns of the failure; the analytics event below is skipped.
        throw;
    }
    Refresh();
    // Day 0 means nothing was claimed, so there is no reward to label or report.
    if (day == 0) return;
    Platform::Analytics::Current().DesignEvent(ProgressionEvents::DailyPanelClaimed(
        Label(calendar.Reward(day)), Vantor::Core::PrefsBrain::LevelNumber()));
}
