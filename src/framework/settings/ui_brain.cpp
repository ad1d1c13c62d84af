#include "framework/settings/ui_brain.hpp"

#include "framework/settings/global_settings_holder.hpp"
#include "shooting/firing/bullet_ui.hpp"

namespace Vantor::Core::UI {

Platform::Ref<Core::UISettings> UIBrain::UISettings() {
    return GlobalSettingsHolder::UISettings();
}

// headshotUI and currentTemplate join the authored fields together with their
// classes.
void UIBrain::Reflect(Platform::FieldVisitor& v) {
    Singleton::Reflect(v);
    v("goldParticle", goldParticle);
    v("mainCanvas", mainCanvas);
    v("bulletController", bulletController);
    v("laserPoint", laserPoint);
    v("gameplayStoreButton", gameplayStoreButton);
    v("timerFillImage", timerFillImage);
}

}  // namespace Vantor::Core::UI
