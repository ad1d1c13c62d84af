/*
 * Forwards calls to a screen controller, with two sets of bodies chosen at compile time. When the
 * screen header can be found the calls reach the controller, and a null screen is skipped
 * silently; otherwise the three hand-overs log a warning.
 */
#include "progression/loot/screen_calls.hpp"

#include <string>

#include "framework/settings/ui_brain.hpp"
#include "platform/core/log.hpp"

#if __has_include("framework/ui/ui_template.hpp")
#include "framework/ui/ui_template.hpp"
#define RATSHOT_HAS_SCREENS 1
#else
#define RATSHOT_HAS_SCREENS 0
#endif

namespace ScreenCalls {

#if RATSHOT_HAS_SCREENS

void NextLevelButton(const Platform::Ref<UITemplate>& screen, float coeff) {
    if (UITemplate* s = screen.get()) s->NextLevelButton(coeff);
}

void OnLootScreenClosed(const Platform::Ref<UITemplate>& screen, bool isClaimed) {
    if (UITemplate* s = screen.get()) s->OnLootScreenClosed(isClaimed);
}

void BlackscreenCoins(int count) {
    // No screen is passed in, so the current one is looked up at each call.
    const auto ui = Vantor::Core::UI::UIBrain::Instance();
    if (!ui) return;
    if (UITemplate* s = ui->currentTemplate.get()) s->BlackscreenCoins(count);
}

void ReflectScreen(Platform::FieldVisitor& v, const char* name, Platform::Ref<UITemplate>& screen) {
    v(name, screen);
}

#else

// Built without the screens: the hand-overs have nowhere to go, and say so.
namespace {
void Missing(std::string_view what) {
    Platform::Log::Warning(std::string("No screen controller for ") + std::string(what));
}
}  // namespace

void NextLevelButton(const Platform::Ref<UITemplate>&, float) {
    Missing("NextLevelButton");
}
void OnLootScreenClosed(const Platform::Ref<UITemplate>&, bool) {
    Missing("OnLootScreenClosed");
}
void BlackscreenCoins(int) {
    Missing("BlackscreenCoins");
}
// Unlike its neighbours it logs nothing, and the field is not visited.
void ReflectScreen(Platform::FieldVisitor&, const char*, Platform::Ref<UITemplate>&) {}

#endif

}  // namespace ScreenCalls
