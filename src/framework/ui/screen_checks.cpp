#include "framework/ui/screen_checks.hpp"

#include "framework/ui/ui_template.hpp"
#include "platform/content/content_checks.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_action.hpp"
#include "progression/loot/loot_panel.hpp"
#include "progression/loot/multiply_bar.hpp"

namespace {

using Platform::FieldProblems;
using Vantor::Core::UI::UITemplate;

// A panel left unset would leave the previous one on screen with no way off it.
void CheckScreens(const UITemplate& t, FieldProblems& p) {
    p.RequireSet("mainMenuParent", t.mainMenuParent);
    p.RequireSet("gameplayParent", t.gameplayParent);
    p.RequireSet("pauseParent", t.pauseParent);
    p.RequireSet("failParent", t.failParent);
    p.RequireSet("successParent", t.successParent);
    p.RequireSet("successPanelParent", t.successPanelParent);
    p.RequireSet("blackScreen", t.blackScreen);
    p.RequireSet("mapBrain", t.mapBrain);
    p.RequireSet("lootPanel", t.lootPanel);
    p.RequireEntriesSet("levelTexts", t.levelTexts);
    // The win screen goes on only through these.
    p.RequireSet("claimButton", t.claimButton);
    p.RequireSet("claim2xButton", t.claim2xButton);
    p.RequireSet("continueButton", t.continueButton);
    if (t.successWinClip.clip && t.successWinClip.clip->events.empty())
        p.Fail("successWinClip", "the win clip needs an event to start the multiplier bar");
}

// An authored call that would not run leaves its control pressable and doing nothing: a screen
// that waits on it never goes on.
template <class... Args>
void CheckCalls(const Platform::ActionEvent<Args...>& event, std::string_view field,
                Platform::CallArgument dynamic, FieldProblems& p) {
    for (std::size_t i = 0; i < event.calls.size(); ++i) {
        const std::string problem = Platform::UiActions::ProblemOf(event.calls[i], dynamic);
        if (!problem.empty()) p.Fail(std::string(field) + "/calls/" + std::to_string(i), problem);
    }
}

void CheckButton(const Platform::Button& button, FieldProblems& p) {
    // The game adds no listener of its own to a button: one that calls nothing does nothing.
    if (button.onClick.calls.empty())
        p.Fail("onClick", "calls nothing; pressing the button would do nothing");
    CheckCalls(button.onClick, "onClick", Platform::CallArgument::None, p);
}

void CheckToggle(const Platform::Toggle& toggle, FieldProblems& p) {
    CheckCalls(toggle.onValueChanged, "onValueChanged", Platform::CallArgument::Bool, p);
}

}  // namespace

void RegisterScreenChecks() {
    Platform::ContentChecks::ForType<UITemplate>(&CheckScreens);
    Platform::ContentChecks::ForType<Platform::Button>(&CheckButton);
    Platform::ContentChecks::ForType<Platform::Toggle>(&CheckToggle);
}
