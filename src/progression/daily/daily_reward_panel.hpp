#pragma once
// The calendar's panel: one label per day and a claim button that claims the waiting day. The
// calendar raises its claim event (and the game grants the reward) before the panel reports the
// claim with the label of the claimed day.
#include <string>
#include <string_view>
#include <vector>

#include "platform/calendar/daily_rewards.hpp"
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/text.hpp"

class DailyRewardPanel : public Platform::Component {
  public:
    std::vector<Platform::Ref<Platform::Text>> dayTexts;  // day 1 first; missing ones are skipped
    Platform::Ref<Platform::SceneObject> claimButton;     // shown while a day is waiting

    // What a day's entry shows: the coins in decimal, the weapon's name, or "<gun> <skin>".
    static std::string Label(const Platform::DailyReward& reward);

    // Wired to the map's daily button and the panel's close button.
    void Open();
    void Close();
    // Wired to the claim button. Nothing happens when no day is waiting.
    void ClaimDailyReward();
    // Rewrites the labels and shows the claim button exactly while a day is waiting.
    void Refresh();

    void OnEnable() override;
    void Reflect(Platform::FieldVisitor& v) override {
        Component::Reflect(v);
        v("dayTexts", dayTexts);
        v("claimButton", claimButton);
    }
};
