/*
 * Registers a check on UITemplate's authored fields, which reports unset panels, an unset black
 * screen, map or loot panel, and empty level titles under the field's name. The fields that it
 * does not list may stay unset, and the controller tests those it uses for null.
 */
#include "framework/ui/screen_checks.hpp"

#include "framework/ui/ui_template.hpp"
#include "platform/content/content_checks.hpp"
#include "progression/loot/loot_panel.hpp"
#include "progression/loot/multiply_bar.hpp"
#include "progression/map/map_brain.hpp"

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
    // A missing clip passes; a clip without events fails, since OnWinClipEvent would never run to
    // start the bar.
    if (t.successWinClip.clip && t.successWinClip.clip->events.empty())
        p.Fail("successWinClip", "the win clip needs an event to start the multiplier bar");
}

}  // namespace

void RegisterScreenChecks() {
    Platform::ContentChecks::ForType<UITemplate>(&CheckScreens);
}
