/*
 * Content rules for daily-reward calendars and the panel that shows them, run through the
 * platform's ContentChecks. Two of the functions look at one calendar or one panel and report
 * through FieldProblems. The third works on the whole pack, because only there can a description
 * be matched against the guns and skins that exist. Descriptions are read through DailyRewardText,
 * as the grant does, so a text is split here into the same names it will grant.
 */
#include "progression/daily/daily_checks.hpp"

#include <cstdint>
#include <string>

#include "platform/calendar/daily_calendar.hpp"
#include "platform/content/content_checks.hpp"
#include "progression/daily/daily_reward_panel.hpp"
#include "progression/daily/daily_reward_text.hpp"
#include "shooting/weapons/weapon_checks.hpp"

namespace {

using Platform::DailyRewardCalendar;
using Platform::FieldProblems;

constexpr int kMaxCoins = 1000000;

void CheckCalendar(const DailyRewardCalendar& calendar, FieldProblems& p) {
    p.RequireNotEmpty("days", calendar.days);
    for (std::size_t i = 0; i < calendar.days.size(); ++i) {
        const Platform::DailyReward& day = calendar.days[i];
        // The amount is checked for coin days only; the weapon and skin grants never read it.
        if (DailyRewardText::KindOf(day.description) == DailyRewardText::Kind::Coin)
            p.RequireRange(FieldProblems::Entry("days", i) + "/amount", std::int64_t{day.amount},
                           std::int64_t{1}, std::int64_t{kMaxCoins});
    }
}

// A panel opened with a day waiting is left only by claiming it or closing it.
void CheckPanel(const DailyRewardPanel& panel, FieldProblems& p) {
    p.RequireSet("claimButton", panel.claimButton);
}

// Across files: the weapons and skins named must exist somewhere in the pack.
void CheckCalendarItems(Platform::PackProblems& p) {
    const PackItemNames items = PackItemNames::Of(p);

    for (const auto& [name, calendar] : p.AssetsUnder<DailyRewardCalendar>("")) {
        for (std::size_t i = 0; i < calendar->days.size(); ++i) {
            const std::string& text = calendar->days[i].description;
            const std::string where = "/" + FieldProblems::Entry("days", i) + "/description";
            switch (DailyRewardText::KindOf(text)) {
                case DailyRewardText::Kind::Coin:
                    break;
                case DailyRewardText::Kind::Weapon:
                    // Only the second part is looked up: "weapon_a_b" is checked as gun "a".
                    if (!items.guns.contains(DailyRewardText::WeaponOf(text).gunName))
                        p.Fail(name, where, "\"" + text + "\" names a weapon the pack does not have");
                    break;
                case DailyRewardText::Kind::Skin: {
                    const DailyRewardText::Item item = DailyRewardText::SkinOf(text);
                    // The skin name keeps its own underscores: "skin_a_b_c" asks for skin "b_c" of
                    // gun "a".
                    if (!items.HasGunSkin(item.gunName, item.skinName))
                        p.Fail(name, where, "\"" + text + "\" names a weapon skin the pack does not have");
                    break;
                }
                case DailyRewardText::Kind::None:
                    // OnRewardClaimed passes over such a day without a log line, so a misspelt
                    // description has to be caught here.
                    p.Fail(name, where,
                           "\"" + text +
                               "\" grants nothing; write \"coin\", \"weapon_<gunName>\" or "
                               "\"skin_<gunName>_<skinName>\"");
                    break;
            }
        }
    }
}

}  // namespace

void RegisterDailyChecks() {
    Platform::ContentChecks::ForType<DailyRewardCalendar>(&CheckCalendar);
    Platform::ContentChecks::ForType<DailyRewardPanel>(&CheckPanel);
    Platform::ContentChecks::ForPack(&CheckCalendarItems);
}
