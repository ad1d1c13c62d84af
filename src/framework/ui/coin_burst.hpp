#pragma once
// The screens' burst of flying coin icons, for what pays coins away from the win screen (a
// mission's claim, a daily reward, a loot prize, a coin pack), without the whole screen controller.

namespace Vantor::Core::UI {

// Flies `count` coin icons on the current screen controller; nothing while there is none.
void PlayCoinBurst(int count);

}  // namespace Vantor::Core::UI
