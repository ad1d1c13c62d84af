/*
 * Enters the progression components in the type registry and their button handlers in the action
 * registry, each under a fixed text name.
 */
#include "progression/progression_types.hpp"

#include "platform/core/type_registry.hpp"
#include "platform/ui/ui_action.hpp"
#include "progression/coins/count_text_animator.hpp"
#include "progression/coins/money_brain.hpp"
#include "progression/daily/daily_reward_brain.hpp"
#include "progression/daily/daily_reward_panel.hpp"
#include "progression/loot/loot_panel.hpp"
#include "progression/loot/multiply_bar.hpp"
#include "progression/map/map_brain.hpp"
#include "progression/map/map_point.hpp"
#include "progression/missions/missions_brain.hpp"

// Content refers to these texts, so renaming a C++ class or method must leave its text unchanged.
void RegisterProgressionTypes() {
    using Platform::TypeRegistry;
    TypeRegistry::Register<MoneyBrain>("MoneyBrain");
    TypeRegistry::Register<CountTextAnimator>("CountTextAnimator");
    TypeRegistry::Register<MapBrain>("MapBrain");
    TypeRegistry::Register<MapPoint>("MapPoint");
    TypeRegistry::Register<LootPanel>("LootPanel");
    TypeRegistry::Register<MultiplyBar>("MultiplyBar");
    TypeRegistry::Register<DailyRewardBrain>("DailyRewardBrain");
    TypeRegistry::Register<DailyRewardPanel>("DailyRewardPanel");
    using Platform::UiActions;
    UiActions::Register<&MapBrain::OnDailyRewardClosed>("OnDailyRewardClosed");
    // An action name need not be unique across classes: "Claim" is registered for LootPanel and
    // MultiplyBar, and "ClosePanel" for LootPanel and MissionsBrain. The name alone therefore does
    // not identify a handler.
    UiActions::Register<&LootPanel::Claim>("Claim");
    UiActions::Register<&LootPanel::ClosePanel>("ClosePanel");
    UiActions::Register<&MultiplyBar::Claim>("Claim");
    UiActions::Register<&MultiplyBar::ContinueWithoutClaim>("ContinueWithoutClaim");
    UiActions::Register<&DailyRewardPanel::ClaimDailyReward>("ClaimDailyReward");
    // The registered name differs from the method's here: Open is entered as "OpenDailyReward" and
    // Close as "CloseDailyReward".
    UiActions::Register<&DailyRewardPanel::Open>("OpenDailyReward");
    UiActions::Register<&DailyRewardPanel::Close>("CloseDailyReward");
    TypeRegistry::Register<MissionsBrain>("MissionsBrain");
    UiActions::Register<&MissionsBrain::OpenPanel>("OpenPanel");
    UiActions::Register<&MissionsBrain::ClosePanel>("ClosePanel");
    // Unlike the panel's open and close actions, the two claim handlers take an int, the mission's
    // position in the list. Reordering the missions changes which one a button claims.
    UiActions::Register<&MissionsBrain::ClaimButton>("ClaimButton");
    UiActions::Register<&MissionsBrain::Claim2xButton>("Claim2xButton");
}
