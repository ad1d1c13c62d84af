// Daily rewards on the default pack: the calendar's days claimed through the map's panel, what each
// kind of reward grants, and the rules the validator holds the calendar to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/pool/pool_brain.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/states/states.hpp"
#include "game_types.hpp"
#include "platform/calendar/daily_rewards.hpp"
#include "platform/content/validate.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/serial/json_text.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/analytics_sinks.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "progression/coins/money_brain.hpp"
#include "progression/daily/daily_reward_brain.hpp"
#include "shooting/weapons/gun_skin_data.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// Path of the panel in the scene; the tests reach its buttons and day entries by adding to it.
constexpr const char* kPanel = "Canvas/Map/Screen/DailyPanel";

// Registers the game's types from a constructor, so that a fixture can do it through a member,
// ahead of the members declared after it.
struct Registered {
    Registered() { ratshot::RegisterGameTypes(); }
};

// The order of the members matters: types and log come first, then the day the clock reads, and
// then the runtime that uses them.
struct DailyReward : ::testing::Test {
    Registered registered;
    Platform::MemorySink log;
    Platform::ScopedLogSink logScope{log};
    // The runtime's clock reads this member on each call, so a test moves to the next day by
    // adding one.
    int today = 20000;
    Platform::Runtime runtime{
        {.contentDir = RATSHOT_DEFAULT_CONTENT, .seed = 5, .dayClock = [this] { return today; }}};
    Platform::AnalyticsMemorySink events;
    Platform::Scene* scene = nullptr;

    DailyReward() {
        // The state instances are not owned by this runtime, so they are reset before the scene is
        // loaded, to keep one test's states out of the next.
        Vantor::Core::States::ResetStateInstances();
        runtime.analytics().AddSink(&events);
        scene = runtime.LoadScene("SampleScene");
        Frames(3);
    }
    // The sink is declared after the runtime and so is destroyed before it; it has to be taken out
    // first, or the analytics would keep a pointer to a dead object.
    ~DailyReward() override { runtime.analytics().RemoveSink(&events); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step(1.0 / 60.0);
    }
    // The panel as a player finds it: opened, so that it shows the waiting day.
    void OpenPanel() {
        Platform::SceneObject* panel = scene->FindObject(kPanel);
        ASSERT_NE(panel, nullptr);
        // Closed first, so that activating it below is a real change even when it was already
        // open.
        panel->SetActive(false);
        // Makes the calendar look at the clock again before the panel shows the waiting day.
        runtime.dailyRewards().Recompute();
        scene->FindObject("Canvas/Map/Screen")->SetActive(true);
        panel->SetActive(true);
    }
    bool ClaimShown() const {
        Platform::SceneObject* o = scene->FindObject(std::string(kPanel) + "/Claim");
        // Checks the whole chain of parents: a claim button inside a closed panel does not count
        // as shown.
        return o && o->activeInHierarchy();
    }
    void PressClaim() {
        Platform::SceneObject* o = scene->FindObject(std::string(kPanel) + "/Claim");
        ASSERT_NE(o, nullptr);
        o->GetComponent<Platform::Button>()->Click();
    }
    int Balance() const { return MoneyBrain::Instance()->CurrentMoney(); }
    // Counts the active objects of all pools, whatever they are, so the tests compare the number
    // before and after a claim.
    int FlyingCoins() const {
        int n = 0;
        for (const auto& pool : Vantor::Core::Pool::PoolBrain::Instance()->pools)
            n += static_cast<int>(pool.activeObjects.size());
        return n;
    }
    // Days count from 1, as in the object names. A missing entry gives a text that no label is
    // expected to match.
    std::string DayText(int day) const {
        Platform::SceneObject* o =
            scene->FindObject(std::string(kPanel) + "/Days/Day " + std::to_string(day));
        return o ? o->GetComponent<Platform::Text>()->text() : "<none>";
    }
    // Prints the message of each logged error, which a plain count would not show.
    void ExpectNoErrors() const {
        for (const auto& e : log.Entries()) EXPECT_NE(e.level, Platform::LogLevel::Error) << e.message;
    }
};

// The default week, claimed on seven consecutive days: each day grants its own reward once, the
// equipped weapon never changes, and both the grant and the panel report the claim.
TEST_F(DailyReward, TheDefaultWeekGrantsEachDayOnceThroughThePanel) {
    struct Day {
        int coins;                        // added to the balance
        const char* grantEvent;           // the game's event
        const char* panelLabel;           // what the day's entry shows
        const char* ownedGun = nullptr;   // a weapon owned after the claim
        const char* ownedSkin = nullptr;  // "<gun> <skin>" owned after the claim
    };
    // Index 0 is day 1. A day that grants an item adds no coins, and its label shows the item's
    // name with a space where the event has an underscore.
    const Day week[] = {
        {100, "DailyReward_Claimed_coin:100", "100"},
        {150, "DailyReward_Claimed_coin:150", "150"},
        {0, "DailyReward_Claimed_skin:pistol_gold", "pistol gold", nullptr, "pistol gold"},
        {250, "DailyReward_Claimed_coin:250", "250"},
        {0, "DailyReward_Claimed_weapon:airrifle", "airrifle", "airrifle"},
        {400, "DailyReward_Claimed_coin:400", "400"},
        {600, "DailyReward_Claimed_coin:600", "600"},
    };
    WeaponsBrain& weapons = *WeaponsBrain::Instance();
    // Copied as text, so it still holds the first name if a claim were to change the current gun.
    const std::string equipped = weapons.currentGun->gunName;
    // Both items must start out unowned, or finding them owned after the claim would prove
    // nothing.
    ASSERT_FALSE(weapons.GetGunData("airrifle")->IsBuyed());
    ASSERT_FALSE(weapons.GetGunData("pistol")->GetSkinData("gold")->IsBuyed());
    OpenPanel();
    for (int d = 0; d < 7; ++d) EXPECT_EQ(DayText(d + 1), week[d].panelLabel);

    // The panel's event ends with this number. It is read once, so the comparison also expects
    // that claims do not change the level.
    const std::string level = std::to_string(Vantor::Core::PrefsBrain::LevelNumber());
    for (int d = 0; d < 7; ++d, ++today) {
        SCOPED_TRACE("day " + std::to_string(d + 1));
        OpenPanel();
        ASSERT_TRUE(ClaimShown());
        const int before = Balance();
        const int flying = FlyingCoins();
        // Cleared just before the press, so the list compared below holds what this one claim
        // reported.
        events.Clear();
        PressClaim();
        EXPECT_EQ(Balance(), before + week[d].coins) << "at once, without a count-up";
        // A coin day sends out ten coins whatever its amount, 100 as well as 600; a skin or a
        // weapon sends none.
        EXPECT_EQ(FlyingCoins() - flying, week[d].coins > 0 ? 10 : 0);
        // The grant reports first and the panel second. On day 1 that is
        // "DailyReward_Claimed_coin:100", then "DailyRewardPanel_Claimed_100_Level:" and the level
        // number.
        EXPECT_EQ(events.DesignNames(),
                  (std::vector<std::string>{week[d].grantEvent, std::string("DailyRewardPanel_Claimed_") +
                                                                    week[d].panelLabel + "_Level:" + level}));
        if (week[d].ownedGun) {
            EXPECT_TRUE(weapons.GetGunData(week[d].ownedGun)->IsBuyed());
        }
        if (week[d].ownedSkin) {
            EXPECT_TRUE(weapons.GetGunData("pistol")->GetSkinData("gold")->IsBuyed());
        }
        EXPECT_EQ(weapons.currentGun->gunName, equipped);

        // A second press the same day, even with the button forced back, grants nothing.
        EXPECT_FALSE(ClaimShown());
        // The button is hidden after a claim; showing it by hand makes sure that the calendar
        // refuses the second claim, not just the missing button.
        scene->FindObject(std::string(kPanel) + "/Claim")->SetActive(true);
        events.Clear();
        const int after = Balance();
        PressClaim();
        EXPECT_EQ(Balance(), after);
        EXPECT_TRUE(events.DesignNames().empty());
        // Two seconds let this day's coins return to their pools, so the next day's count starts
        // from a steady number.
        Frames(120);  // the coins land
    }
    // After the last day the week starts again.
    OpenPanel();
    // The loop has moved the clock to the eighth day, and waiting days count from 1.
    EXPECT_EQ(runtime.dailyRewards().WaitingDay(), 1);
    ExpectNoErrors();
}

// The map's daily button opens the panel on the waiting day; its close button hides it again.
TEST_F(DailyReward, TheMapsButtonsOpenAndCloseThePanel) {
    scene->FindObject("Canvas/Map/Screen")->SetActive(true);
    Platform::SceneObject* panel = scene->FindObject(kPanel);
    // The panel has to start closed for the button to prove that it opens it.
    ASSERT_FALSE(panel->activeSelf());
    scene->FindObject("Canvas/Map/Screen/DailyButton")->GetComponent<Platform::Button>()->Click();
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_TRUE(ClaimShown());
    EXPECT_EQ(DayText(1), "100");
    EXPECT_EQ(events.CountDesign("Button_OpenDailyReward"), 1);
    PressClaim();
    ++today;  // midnight passes with the panel open: opening it again offers the next day
    // Neither OpenPanel nor Recompute is called here, so the button itself has to bring the
    // calendar up to date.
    scene->FindObject("Canvas/Map/Screen/DailyButton")->GetComponent<Platform::Button>()->Click();
    EXPECT_TRUE(ClaimShown());
    scene->FindObject(std::string(kPanel) + "/Close")->GetComponent<Platform::Button>()->Click();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(events.CountDesign("Button_CloseDailyReward"), 1);
    ExpectNoErrors();
}

// Descriptions the validator would refuse still reach the game through a hand-made calendar: the
// grant must be nothing, a warning where an item was meant, and the catalogue's error for a
// weapon it does not have.
TEST_F(DailyReward, DescriptionsThatNameNoItemGrantNothing) {
    struct Case {
        const char* description;
        bool warns;
    };
    // A known kind without a usable item gives a warning, whether the name is missing or the
    // catalogue lacks the skin. Words that are no kind at all pass silently; the match is exact,
    // so neither "coins" nor "Coin" counts as "coin".
    const Case cases[] = {
        {"weapon", true},
        {"weapon_", true},
        {"skin", true},
        {"skin_pistol", true},
        {"skin_pistol_", true},
        {"skin_pistol_chrome", true},
        {"skin_nosuch_gold", true},
        {"coins", false},
        {"Coin", false},
        {"", false},
        {"arm_default", false},
    };
    std::vector<Platform::DailyReward> days;
    // Each day carries 500, so a description wrongly taken for coins would show up in the balance.
    for (const Case& c : cases) days.push_back({500, c.description});
    // Kept apart from the table because it ends in an exception. It becomes day 12, after the
    // eleven cases.
    days.push_back({0, "weapon_nosuch"});
    Platform::DailyRewards calendar(days, runtime.prefs(), [] { return 1; });
    // Puts the local calendar in place of the runtime's. The pointer must be set back before the
    // test ends, since the calendar goes with this scope.
    runtime.engine().services().dailyRewards = &calendar;

    const std::string equippedGun = Platform::PreferenceStore::Current().GetString("currentGun", "");
    DailyRewardBrain& brain = *DailyRewardBrain::Instance();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].description);
        const int before = Balance();
        // Remembers where the log stood, so only messages from this claim are counted.
        const std::size_t logged = log.Entries().size();
        events.Clear();
        // Calls the brain directly, past the panel and its waiting day. Days count from 1, hence
        // the added one.
        brain.OnRewardClaimed(static_cast<int>(i) + 1);
        EXPECT_EQ(Balance(), before);
        EXPECT_TRUE(events.DesignNames().empty());
        int warnings = 0;
        for (std::size_t k = logged; k < log.Entries().size(); ++k)
            warnings += log.Entries()[k].level == Platform::LogLevel::Warning;
        EXPECT_EQ(warnings, cases[i].warns ? 1 : 0);
    }
    try {
        brain.OnRewardClaimed(static_cast<int>(days.size()));
        // Reached only when nothing was thrown.
        ADD_FAILURE() << "a weapon missing from the catalogue must be reported";
    } catch (const Platform::MissingMemberError& e) {
        EXPECT_STREQ(e.what(), "[StoreBrain] Target Weapon Doesn't Exist : nosuch");
    }
    // The events were last cleared before the final case of the loop, so this also shows that the
    // failed weapon grant reported nothing.
    EXPECT_TRUE(events.DesignNames().empty());
    // Neither refused item may leave an ownership entry in the preferences.
    EXPECT_FALSE(Platform::PreferenceStore::Current().HasKey("nosuch_isBuyed"));
    EXPECT_FALSE(Platform::PreferenceStore::Current().HasKey("pistol_chrome_isBuyed"));
    EXPECT_EQ(Platform::PreferenceStore::Current().GetString("currentGun", ""), equippedGun);
    // Gives the service back to the runtime's own calendar, which outlives the local one.
    runtime.engine().services().dailyRewards = &runtime.dailyRewards();
}

// Reads the file as raw bytes, with no line-end conversion. A file that cannot be opened gives an
// empty text.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Changes one thing in a copy of the default pack for each case and checks the validator's verdict
// and the text of its report.
TEST(DailyRewardContent, ValidateRejectsACalendarDayThatGrantsNothingThePackHas) {
    ratshot::RegisterGameTypes();
    struct Case {
        const char* what;
        std::optional<Platform::DailyReward> day;  // replaces day 3; none: the calendar is emptied
        std::string problem;                       // empty: the pack validates
    };
    // The index in the messages counts from 0, so day 3 appears as days 2. The first row writes
    // the default reward back, which shows that rewriting the file does not itself cause a
    // problem. The expected texts are fragments, looked for anywhere in the report.
    const Case cases[] = {
        {"unchanged", Platform::DailyReward{0, "skin_pistol_gold"}, ""},
        {"a weapon of the pack", Platform::DailyReward{0, "weapon_minigun"}, ""},
        {"an unknown weapon", Platform::DailyReward{0, "weapon_bazooka"},
         "/days/2/description: \"weapon_bazooka\" names a weapon the pack does not have"},
        {"a weapon without a name", Platform::DailyReward{0, "weapon"},
         "names a weapon the pack does not have"},
        {"a skin of another weapon", Platform::DailyReward{0, "skin_pistol_tiger"},
         "names a weapon skin the pack does not have"},
        {"a skin without its weapon", Platform::DailyReward{0, "skin_gold"},
         "/days/2/description: \"skin_gold\" names a weapon skin"},
        {"a kind the game does not grant", Platform::DailyReward{5, "gems"}, "grants nothing"},
        {"coins of nothing", Platform::DailyReward{0, "coin"}, "days[2].amount: 0 is out of range"},
        {"no days", std::nullopt, "days: must not be empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each case keeps one case's change out of the next and leaves the
        // default content alone.
        TestSupport::TempDir dir;
        const fs::path pack = fs::path(dir.File("pack"));
        fs::copy(RATSHOT_DEFAULT_CONTENT, pack, fs::copy_options::recursive);
        Platform::JsonValue calendar = Platform::ParseJsonText(ReadText(pack / "Daily Rewards.json"));
        if (c.day) {
            // Replaces the whole entry, so nothing of the original third day remains.
            calendar["days"][2] = {{"amount", c.day->amount}, {"description", c.day->description}};
        } else {
            // The list stays in the file but has no entries, which is the case the last row
            // describes.
            calendar["days"] = Platform::JsonValue::array();
        }
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before the validator reads it.
        std::ofstream(pack / "Daily Rewards.json", std::ios::binary) << calendar.dump(2);

        std::ostringstream report;
        // Returns 0 for a pack without problems and 1 for the rejected ones here; the details go
        // to the report.
        const int validated = Platform::RunValidate(pack.string(), report);
        if (c.problem.empty()) {
            EXPECT_EQ(validated, 0) << report.str();
            continue;
        }
        EXPECT_EQ(validated, 1);
        // The report must name the file as well as the problem, so that an author can find the
        // faulty entry.
        EXPECT_NE(report.str().find("Daily Rewards.json"), std::string::npos) << report.str();
        EXPECT_NE(report.str().find(c.problem), std::string::npos) << report.str();
    }
}

}  // namespace
