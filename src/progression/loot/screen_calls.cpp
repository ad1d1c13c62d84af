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

namespace {

// A hand-over the screen controller does not take yet is reported, never dropped in silence.
void Missing(std::string_view what) {
    Platform::Log::Warning("The screen controller has no " + std::string(what));
}

#if RATSHOT_HAS_SCREENS
template <class Screen>
void Next(Screen* s, float coeff) {
    if constexpr (requires { s->NextLevelButton(coeff); })
        s->NextLevelButton(coeff);
    else
        Missing("NextLevelButton");
}
template <class Screen>
void Closed(Screen* s, bool isClaimed) {
    if constexpr (requires { s->OnLootScreenClosed(isClaimed); })
        s->OnLootScreenClosed(isClaimed);
    else
        Missing("OnLootScreenClosed");
}
template <class Screen>
void Burst(Screen* s, int count) {
    if constexpr (requires { s->BlackscreenCoins(count); })
        s->BlackscreenCoins(count);
    else
        Missing("BlackscreenCoins");
}
#endif

}  // namespace

#if RATSHOT_HAS_SCREENS

void NextLevelButton(const Platform::Ref<UITemplate>& screen, float coeff) {
    if (UITemplate* s = screen.get()) Next(s, coeff);
}

void OnLootScreenClosed(const Platform::Ref<UITemplate>& screen, bool isClaimed) {
    if (UITemplate* s = screen.get()) Closed(s, isClaimed);
}

void BlackscreenCoins(int count) {
    const auto ui = Vantor::Core::UI::UIBrain::Instance();
    if (!ui) return;
    if (UITemplate* s = ui->currentTemplate.get()) Burst(s, count);
}

void ReflectScreen(Platform::FieldVisitor& v, const char* name, Platform::Ref<UITemplate>& screen) {
    v(name, screen);
}

#else

void NextLevelButton(const Platform::Ref<UITemplate>&, float) {
    Missing("NextLevelButton");
}
void OnLootScreenClosed(const Platform::Ref<UITemplate>&, bool) {
    Missing("OnLootScreenClosed");
}
void BlackscreenCoins(int) {
    Missing("BlackscreenCoins");
}
void ReflectScreen(Platform::FieldVisitor&, const char*, Platform::Ref<UITemplate>&) {}

#endif

}  // namespace ScreenCalls
