// Analytics event names are an external interface: the full list is held here, so that renaming
// one is a visible change, and no sender under src/ writes a name of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "framework/analytics_events.hpp"
#include "progression/analytics_events.hpp"
#include "shooting/analytics_events.hpp"
#include "store/analytics_events.hpp"
#include "targets/analytics_events.hpp"

namespace {

// Expected texts are written out in full instead of being built from the constants, so a change to
// a constant or to a formatter's separators fails here.
TEST(AnalyticsEvents, EveryNameReadsAsItAlwaysHas) {
    struct Case {
        // Owns its text because the formatters return temporaries; the expected side can be a
        // view, since literals last for the whole program.
        std::string name;
        std::string_view expected;
    };
    const Case cases[] = {
        {FrameworkEvents::Level(3), "Level_3"},
        {std::string(FrameworkEvents::winPanelClaim), "Rewarded_WinPanelClaim"},
        {std::string(FrameworkEvents::openDailyReward), "Button_OpenDailyReward"},
        {std::string(FrameworkEvents::unlimitedAmmoAfterBonusLevel),
         "Rewarded_UnlimitedAmmo_AfterBonusLevel"},
        {ShootingEvents::NightVision(true, 3), "NightVision_on_Level:3"},
        {ShootingEvents::NightVision(false, 12), "NightVision_off_Level:12"},
        {TargetsEvents::BonusExtraTime(4), "Rewarded_BonusExtraTime_Level:4"},
        {ProgressionEvents::ClaimMultiplier(5), "Claim_Level:5"},
        {std::string(ProgressionEvents::claimLoot), "Rewarded_ClaimLoot"},
        {std::string(ProgressionEvents::missionClaim2x), "Rewarded_MissionClaimx2"},
        {std::string(ProgressionEvents::openDailyRewardForced), "Button_OpenDailyReward_Force"},
        {std::string(ProgressionEvents::closeDailyReward), "Button_CloseDailyReward"},
        {ProgressionEvents::DailyCoins(100), "DailyReward_Claimed_coin:100"},
        {ProgressionEvents::DailyWeapon("pistol"), "DailyReward_Claimed_weapon:pistol"},
        {ProgressionEvents::DailySkin("pistol", "gold"), "DailyReward_Claimed_skin:pistol_gold"},
        {ProgressionEvents::DailyPanelClaimed("pistol gold", 7),
         "DailyRewardPanel_Claimed_pistol gold_Level:7"},
        {std::string(StoreEvents::openStore), "Button_OpenStore"},
        {std::string(StoreEvents::openStoreInGameplay), "Button_OpenStore_inGamePlay"},
        {std::string(StoreEvents::closeStore), "Button_CloseStore"},
        {StoreEvents::BoughtWithMoney("airrifle"), "Store_BuyedWithMoney_Product:airrifle"},
        {StoreEvents::RewardedView("airrifle", 2, 3), "Store_Rewarded_Product:airrifle_Count:2/3"},
        {StoreEvents::BoughtWithRewarded("airrifle"), "Store_BuyedWithRewarded_Product:airrifle"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.name, c.expected);
}

// A sender's arguments, from the call's opening parenthesis to its matching close.
std::string Arguments(const std::string& text, std::size_t open) {
    // Counts nesting so that a call among the arguments does not end the text early: for
    // "(Level(3))" the depth goes 1, 2, 1, 0 and the whole text is returned, both outer
    // parentheses included.
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) return text.substr(open, i - open + 1);
    }
    // With no matching close, everything from the opening parenthesis on is returned.
    return text.substr(open);
}

// Searches the sources as plain text. Headers are not read, which is what lets the
// analytics_events.hpp files hold the literals.
TEST(AnalyticsEvents, NoSenderWritesANameOfItsOwn) {
    const std::filesystem::path src = std::filesystem::path(RATSHOT_SOURCE_DIR) / "src";
    int senders = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        // The generic form uses forward slashes on every system, so the prefix test below works on
        // Windows too.
        const std::string rel = entry.path().lexically_relative(src).generic_string();
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp" || rel.starts_with("platform/"))
            continue;
        std::ifstream in(entry.path());
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::string_view call : {"DesignEvent(", "ProgressionEvent("}) {
            // Moving on by one character, not past the arguments, also finds a call nested inside
            // another.
            for (std::size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
                ++senders;
                // Both search texts end in the opening parenthesis, so their last character is
                // where the arguments start: "DesignEvent(" has 12 characters, which gives at +
                // 11.
                std::string args = Arguments(text, at + call.size() - 1);
                // An empty text (a progression event's sub-level) names nothing.
                for (std::size_t e = args.find("\"\""); e != std::string::npos; e = args.find("\"\"", e))
                    args.erase(e, 2);
                // With the empty literals erased, a quote still left means that a text is written
                // in the call itself. The message drops the first character of the arguments
                // because the search text already ends in that parenthesis.
                EXPECT_EQ(args.find('"'), std::string::npos)
                    << rel << " sends an event named in place: " << call << args.substr(1)
                    << "; its name belongs in the subsystem's analytics_events.hpp";
            }
        }
    }
    // Keeps the test from passing with nothing checked, for instance after the sending functions
    // are renamed and the search no longer matches.
    EXPECT_GT(senders, 10) << "no senders found under " << src;
}

}  // namespace
