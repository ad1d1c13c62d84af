#include "progression/progression_types.hpp"

#include "platform/core/type_registry.hpp"
#include "progression/coins/count_text_animator.hpp"
#include "progression/coins/money_brain.hpp"

void RegisterProgressionTypes() {
    using Platform::TypeRegistry;
    TypeRegistry::Register<MoneyBrain>("MoneyBrain");
    TypeRegistry::Register<CountTextAnimator>("CountTextAnimator");
}
