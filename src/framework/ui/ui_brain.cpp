/*
 * Visits the brain's authored references by name, after those of the singleton base, and forwards
 * the settings lookup to the global holder. Each string names a field to the visitor, so renaming
 * one also affects data that uses it.
 */
#include "framework/ui/ui_brain.hpp"

#include "framework/settings/global_settings_holder.hpp"
#include "framework/ui/ui_template.hpp"
#include "shooting/firing/bullet_ui.hpp"
#include "targets/rats/health_bar.hpp"

namespace Vantor::Core::UI {

Platform::Ref<Core::UISettings> UIBrain::UISettings() {
    return GlobalSettingsHolder::UISettings();
}

void UIBrain::Reflect(Platform::FieldVisitor& v) {
    Singleton::Reflect(v);
    v("goldParticle", goldParticle);
    v("mainCanvas", mainCanvas);
    v("bulletController", bulletController);
    v("headshotUI", headshotUI);
    v("laserPoint", laserPoint);
    v("gameplayStoreButton", gameplayStoreButton);
    v("currentTemplate", currentTemplate);
    v("timerFillImage", timerFillImage);
}

}  // namespace Vantor::Core::UI
