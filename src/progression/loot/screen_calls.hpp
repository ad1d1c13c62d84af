#pragma once
// What the chest and the multiplier bar hand back to the win screen's controller. The controller
// belongs to the success flow; these are the only places that call into it.
#include <string_view>

#include "platform/core/object.hpp"
#include "platform/core/reflect.hpp"

namespace Vantor::Core::UI {
class UITemplate;
}

namespace ScreenCalls {

using Vantor::Core::UI::UITemplate;

void NextLevelButton(const Platform::Ref<UITemplate>& screen, float coeff);
void OnLootScreenClosed(const Platform::Ref<UITemplate>& screen, bool isClaimed);
// The coin burst of the screen controller that is current.
void BlackscreenCoins(int count);
void ReflectScreen(Platform::FieldVisitor& v, const char* name, Platform::Ref<UITemplate>& screen);

}  // namespace ScreenCalls
