// Saves holding what no run of the game writes: limits of the integer type, negatives, floats that
// are not numbers, names of nothing, huge texts. The main job continues each save for a few levels
// (wins, payouts, the chest, missions, the store, daily rewards); every value either means
// something and the game goes on with it without overflow, or reads as its default with one
// warning naming its key. Run under the sanitizer build, undefined behaviour stops the program.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/calendar/daily_rewards.hpp"
#include "platform/prefs/preferences.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

namespace {

using Platform::PreferenceStore;

// NaN compares false with every number, so a range check written as "too low or too high" lets it
// through; the chest fill case depends on it being caught.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One save and what is expected of it: save fills a fresh store before the program starts, printed
// is looked for in the program's output, and after inspects the store once the program has ended.
struct Case {
    const char* name;
    std::function<void(PreferenceStore&)> save;
    // A line the run prints, "" for none in particular.
    std::string printed;
    // What the save holds after the run.
    std::function<void(const PreferenceStore&)> after;
};

// For cases where finishing the run and printing the expected line is all that is asked.
void Nothing(const PreferenceStore&) {}

// The expected numbers follow from the three levels each save is continued for. A level number
// that reads as 1 ends at 4, and a level index that reads as 0 ends at 3. A level number of
// INT_MAX - 1 climbs by one and then stays at INT_MAX instead of wrapping. Any balance is a valid
// one, so INT_MIN is kept and only grows by what the levels bring, less than 10000. Changing the
// number of levels in the test below means changing these values too.
std::vector<Case> Cases() {
    // 1 << 20 is the 1048576 bytes that the warning about the weapon name reports after quoting
    // only the first characters. The lambdas using this text capture it by copy, because they are
    // called after this function has returned.
    const std::string huge(1 << 20, 'g');
    return {
        {"the largest level number stays there", [](PreferenceStore& s) { s.SetInt("levelnum", INT_MAX); },
         "level loaded: number 2147483647, index",
         [](const PreferenceStore& s) { EXPECT_EQ(s.GetInt("levelnum"), INT_MAX); }},
        {"a level number one below the largest",
         [](PreferenceStore& s) { s.SetInt("levelnum", INT_MAX - 1); }, "",
         [](const PreferenceStore& s) { EXPECT_EQ(s.GetInt("levelnum"), INT_MAX); }},
        {"a negative level number", [](PreferenceStore& s) { s.SetInt("levelnum", -5); },
         R"(warning: Saved "levelnum" holds -5, which no level number can be: 1 is used)",
         [](const PreferenceStore& s) { EXPECT_EQ(s.GetInt("levelnum"), 4); }},
        {"the smallest level number", [](PreferenceStore& s) { s.SetInt("levelnum", INT_MIN); },
         R"(warning: Saved "levelnum" holds -2147483648, which no level number can be: 1 is used)",
         [](const PreferenceStore& s) { EXPECT_EQ(s.GetInt("levelnum"), 4); }},
        {"a level number of 0", [](PreferenceStore& s) { s.SetInt("levelnum", 0); },
         R"(Saved "levelnum" holds 0, which no level number can be: 1 is used)", Nothing},
        {"a level number saved as text", [](PreferenceStore& s) { s.SetString("levelnum", "12"); },
         R"(Saved "levelnum" holds the text "12", which no level number can be: 1 is used)",
         [](const PreferenceStore& s) { EXPECT_EQ(s.GetInt("levelnum"), 4); }},
        {"the largest level index", [](PreferenceStore& s) { s.SetInt("levelindex", INT_MAX); },
         "Saved level index 2147483647 is outside the level list",
         [](const PreferenceStore& s) { EXPECT_EQ(s.GetInt("levelindex"), INT_MAX); }},
        {"a negative level index", [](PreferenceStore& s) { s.SetInt("levelindex", INT_MIN); },
         R"(Saved "levelindex" holds -2147483648, which no level index can be: 0 is used)",
         [](const PreferenceStore& s) { EXPECT_EQ(s.GetInt("levelindex"), 3); }},
        {"the largest balance", [](PreferenceStore& s) { s.SetInt("money", INT_MAX); }, "matches the ledger",
         Nothing},
        {"the smallest balance", [](PreferenceStore& s) { s.SetInt("money", INT_MIN); }, "matches the ledger",
         [](const PreferenceStore& s) { EXPECT_LT(s.GetInt("money"), INT_MIN + 10000); }},
        {"a balance saved as a float", [](PreferenceStore& s) { s.SetFloat("money", kInf); },
         R"(Saved "money" holds the float inf, which no coin balance can be: 0 is used)", Nothing},
        {"the largest extra-bullet count",
         [](PreferenceStore& s) { s.SetInt("extrabullet_isBuyed", INT_MAX); },
         R"(Saved "extrabullet_isBuyed" holds 2147483647, which no count of extra bullets can be: 0 is used)",
         Nothing},
        {"a negative extra-bullet count",
         [](PreferenceStore& s) { s.SetInt("extrabullet_isBuyed", INT_MIN); },
         R"(Saved "extrabullet_isBuyed" holds -2147483648)", Nothing},
        {"a chest fill that is not a number", [](PreferenceStore& s) { s.SetFloat("chestProgress", kNan); },
         R"(Saved "chestProgress" holds nan, which no chest fill can be: 0 is used)",
         [](const PreferenceStore& s) { EXPECT_GT(s.GetFloat("chestProgress"), 0.2f); }},
        {"an infinite chest fill", [](PreferenceStore& s) { s.SetFloat("chestProgress", kInf); },
         R"(Saved "chestProgress" holds inf, which no chest fill can be: 0 is used)", Nothing},
        {"a chest fill below nothing", [](PreferenceStore& s) { s.SetFloat("chestProgress", -kInf); },
         R"(Saved "chestProgress" holds -inf)", Nothing},
        {"the largest float chest fill",
         [](PreferenceStore& s) { s.SetFloat("chestProgress", std::numeric_limits<float>::max()); },
         R"(Saved "chestProgress" holds 3.4028235e+38)", Nothing},
        {"a full chest at the end of the prize rotation",
         [](PreferenceStore& s) {
             // Nearly full, so that a win within the run opens the chest and the saved prize
             // position is really used.
             s.SetFloat("chestProgress", 0.95f);
             // Adding one to this position would overflow, so the run must end with a position
             // that is not negative.
             s.SetInt("targetPrizeIndex", INT_MAX);
         },
         "", [](const PreferenceStore& s) { EXPECT_GE(s.GetInt("targetPrizeIndex"), 0); }},
        {"a full chest with a negative prize position",
         [](PreferenceStore& s) {
             // The same nearly full chest, so that the negative position is read and then moved
             // on: it counts as 0, and one opening leaves 1.
             s.SetFloat("chestProgress", 0.95f);
             s.SetInt("targetPrizeIndex", INT_MIN);
         },
         R"(Saved "targetPrizeIndex" holds -2147483648, which no prize position can be: 0 is used)",
         [](const PreferenceStore& s) { EXPECT_EQ(s.GetInt("targetPrizeIndex"), 1); }},
        {"mission progress at the largest int",
         [](PreferenceStore& s) {
             // Already at the limit: further kills must leave it there.
             s.SetInt("killrat_mission_value", INT_MAX);
             // One below the limit, so the first headshot reaches INT_MAX and later ones must not
             // go past it. The check after the run therefore also needs at least one headshot in
             // the three levels.
             s.SetInt("headshot_mission_value", INT_MAX - 1);
         },
         "",
         [](const PreferenceStore& s) {
             EXPECT_EQ(s.GetInt("killrat_mission_value"), INT_MAX);
             EXPECT_EQ(s.GetInt("headshot_mission_value"), INT_MAX);
         }},
        {"negative mission progress", [](PreferenceStore& s) { s.SetInt("killrat_mission_value", INT_MIN); },
         R"(Saved "killrat_mission_value" holds -2147483648, which no mission progress can be: 0 is used)",
         [](const PreferenceStore& s) { EXPECT_GT(s.GetInt("killrat_mission_value"), 0); }},
        {"rewarded views at the largest int",
         [](PreferenceStore& s) { s.SetInt("pistol_desert_rewardedCount", INT_MAX); }, "",
         [](const PreferenceStore& s) { EXPECT_EQ(s.GetInt("pistol_desert_rewardedCount"), INT_MAX); }},
        {"negative rewarded views", [](PreferenceStore& s) { s.SetInt("pistol_desert_rewardedCount", -1); },
         R"(Saved "pistol_desert_rewardedCount" holds -1, which no count of rewarded views can be: 0 is used)",
         Nothing},
        {"a weapon that is not in the catalogue",
         [](PreferenceStore& s) { s.SetString("currentGun", "bazooka"); },
         R"(Saved "currentGun" holds "bazooka", which names no weapon: "pistol" is used)", Nothing},
        {"a huge weapon name", [=](PreferenceStore& s) { s.SetString("currentGun", huge); },
         R"(Saved "currentGun" holds "gggggggggggggggggggggggggggggggggggggggg" (1048576 bytes), which names no weapon)",
         Nothing},
        {"an arm skin that is not in the catalogue",
         [](PreferenceStore& s) { s.SetString("currentArmSkin", std::string("\0\xff", 2)); },
         R"(Saved "currentArmSkin" holds "\x00)", Nothing},
        {"a weapon skin that is not in the catalogue",
         [=](PreferenceStore& s) { s.SetString("pistol_skin", huge); }, R"(Saved "pistol_skin" holds "gggg)",
         Nothing},
        {"a weapon chosen by a number", [](PreferenceStore& s) { s.SetInt("currentGun", INT_MAX); },
         R"(Saved "currentGun" holds the integer 2147483647, which names no weapon: "pistol" is used)",
         Nothing},
        {"daily rewards claimed at the ends of time",
         [](PreferenceStore& s) {
             // Both keys are set, since the date and the day number are read together when a
             // reward is claimed.
             s.SetInt(Platform::DailyRewards::kLastClaimDateKey, INT_MAX);
             s.SetInt(Platform::DailyRewards::kLastClaimedDayKey, INT_MAX);
         },
         R"(Saved "dailyRewards_lastClaimDate" holds 2147483647, which no day of a claim can be: it counts as never claimed)",
         [](const PreferenceStore& s) {
             // A smaller date shows that a claim during the run replaced the impossible one; had
             // the saved date been believed, it would lie ahead of every real day.
             EXPECT_LT(s.GetInt(Platform::DailyRewards::kLastClaimDateKey), INT_MAX);
         }},
        {"daily rewards claimed before time",
         [](PreferenceStore& s) {
             s.SetInt(Platform::DailyRewards::kLastClaimDateKey, INT_MIN);
             s.SetInt(Platform::DailyRewards::kLastClaimedDayKey, INT_MIN);
         },
         R"(Saved "dailyRewards_lastClaimDate" holds -2147483648)",
         [](const PreferenceStore& s) {
             // A save that counts as never claimed starts the calendar over, so the claim made in
             // the run is for day 1 whatever day number was saved.
             EXPECT_EQ(s.GetInt(Platform::DailyRewards::kLastClaimedDayKey), 1);
         }},
        {"keys the game has no use for",
         [=](PreferenceStore& s) {
             // One unused key of each type, text, float and integer, with the awkward value of
             // that type. No line is expected for them; the run just has to finish.
             s.SetString("unknown", huge);
             s.SetFloat("unknown float", kNan);
             s.SetInt("unknown int", INT_MIN);
         },
         "", Nothing},
    };
}

// Each case gets its own folder and save file, so nothing carries over from one to the next. The
// save is written through the same store class the game uses, the real program plays on it, and
// the file is then opened again to see what was kept.
TEST(HostileSave, EveryValueMeansSomethingOrIsItsDefaultWithAWarning) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir;
        const std::string save = dir.File("save.db");
        {
            // The inner scope closes the store before the program opens the same file.
            auto store = PreferenceStore::OpenFile(save);
            c.save(*store);
        }
        // The fixed seed keeps the outcome repeatable, and three levels are what the expected
        // values in the table are worked out for.
        const TestSupport::ProgramRun run =
            TestSupport::RunAutoplay("--levels 3 --seconds 0 --seed 2 --save " + save);
        // A failed run ends the whole test here, so the cases after it are not tried.
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        if (!c.printed.empty()) {
            // The text may stand anywhere in the output, which is why some cases give only the
            // start of a warning.
            EXPECT_NE(run.out.find(c.printed), std::string::npos) << run.out;
        }
        // Each meaningless value is reported once however often it is read.
        for (std::size_t at = run.out.find("warning: Saved \""); at != std::string::npos;
             at = run.out.find("warning: Saved \"", at + 1)) {
            // Takes the warning up to the end of its line, so key, value and reason all count when
            // looking for a repeat.
            const std::string line = run.out.substr(at, run.out.find('\n', at) - at);
            // The search starts one character further on, so the line does not find itself. It
            // covers each warning of this form in the output, not just the one the case expects.
            // The level index message has no quote after "Saved" and is therefore not checked for
            // repeats.
            EXPECT_EQ(run.out.find(line, at + 1), std::string::npos) << "repeated: " << line;
        }
        // Opens the file afresh, so the check sees what the program really stored.
        c.after(*PreferenceStore::OpenFile(save));
    }
}

}  // namespace
