/*
 * Reaches the screen controller through the UI brain; if either is missing, the call ends without
 * a burst.
 */
#include "framework/ui/coin_burst.hpp"

#include "framework/ui/ui_brain.hpp"
#include "framework/ui/ui_template.hpp"

namespace Vantor::Core::UI {

void PlayCoinBurst(int count) {
    const Platform::Ref<UIBrain> ui = UIBrain::Instance();
    if (UITemplate* screens = ui ? ui->currentTemplate.get() : nullptr) screens->BlackscreenCoins(count);
}

}  // namespace Vantor::Core::UI
