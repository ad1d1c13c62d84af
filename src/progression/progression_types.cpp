#include "progression/progression_types.hpp"

#include "platform/core/type_registry.hpp"
#include "platform/ui/ui_action.hpp"
#include "progression/coins/count_text_animator.hpp"
#include "progression/coins/money_brain.hpp"
#include "progression/missions/missions_brain.hpp"

void RegisterProgressionTypes() {
    using Platform::TypeRegistry;
    TypeRegistry::Register<MoneyBrain>("MoneyBrain");
    TypeRegistry::Register<CountTextAnimator>("CountTextAnimator");
    TypeRegistry::Register<MissionsBrain>("MissionsBrain");
    using Platform::UiActions;
    UiActions::Register<&MissionsBrain::OpenPanel>("OpenPanel");
    UiActions::Register<&MissionsBrain::ClosePanel>("ClosePanel");
    UiActions::Register<&MissionsBrain::ClaimButton>("ClaimButton");
    UiActions::Register<&MissionsBrain::Claim2xButton>("Claim2xButton");
}
