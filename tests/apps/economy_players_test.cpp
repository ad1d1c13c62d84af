// `ratshot economy --players N --profile ...`: players on worker processes, a report that does not
// depend on how many workers played it, percentiles that are those of the players' own rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/serial/json_text.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

using Platform::JsonValue;

// Plays the same six players, three for each of two profiles, once on one worker and once on
// three, and compares the files byte for byte. Everything after that reads only the first run's
// files, which then speak for both.
TEST(EconomyPlayers, TheReportIsTheSameWhateverTheWorkersAndItsPercentilesAreThePlayers) {
    TestSupport::TempDir dir;
    const std::string a = dir.File("a"), b = dir.File("b");
    // Ends in "--out " so that the folder and then --jobs can be appended; the worker count and
    // the folder are all that differ between the runs.
    const std::string args = " economy --players 3 --profile perfect,struggling --levels 8 --seed 5 --out ";
    const auto one = TestSupport::RunProgram(args + a + " --jobs 1");
    const auto three = TestSupport::RunProgram(args + b + " --jobs 3");
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(three.status, 0) << three.err;
    for (const char* name : {"economy.json", "economy.svg"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(TestSupport::ReadBytes((fs::path(a) / name).string()),
                  TestSupport::ReadBytes((fs::path(b) / name).string()));
    }
    EXPECT_FALSE(fs::exists(fs::path(a) / ".players"));

    const JsonValue report =
        Platform::ParseJsonText(TestSupport::ReadBytes((fs::path(a) / "economy.json").string()));
    ASSERT_EQ(report["profiles"].size(), 2u);
    // Profiles stand in the order of the --profile list, and the comparisons further down rely on
    // it.
    const JsonValue& perfect = report["profiles"][0];
    const JsonValue& struggling = report["profiles"][1];
    EXPECT_EQ(perfect["name"], "perfect");
    for (const JsonValue* profile : {&perfect, &struggling}) {
        const JsonValue& players = (*profile)["players"];
        ASSERT_EQ(players.size(), 3u);
        // Player k of each profile plays seed + k, on its own save: every ledger balances.
        for (std::size_t k = 0; k < players.size(); ++k) {
            // Seeds are 5, 6 and 7 in both profiles, so the profiles differ by how they play and
            // not by their seeds.
            EXPECT_EQ(players[k]["seed"], 5 + k);
            EXPECT_TRUE(players[k]["balanced"].get<bool>());
            EXPECT_EQ(players[k]["rows"].size(), 8u);
        }
        // The median balance of a level is the middle one of the three players' balances there.
        for (std::size_t level = 0; level < 8; ++level) {
            std::vector<std::int64_t> balances;
            // A row is an array, and its element 1 is the balance after that level.
            for (const JsonValue& p : players) balances.push_back(p["rows"][level][1].get<std::int64_t>());
            std::sort(balances.begin(), balances.end());
            // With three players the low percentile, the median and the 90th percentile must be
            // the lowest, middle and highest balance themselves. Balances of 100, 200 and 400 give
            // exactly those three; interpolating between players would give other ends.
            const JsonValue& stats = (*profile)["levels"][level]["balance"];
            EXPECT_EQ(stats[0], balances[0]);
            EXPECT_EQ(stats[1], balances[1]);
            EXPECT_EQ(stats[2], balances[2]);
        }
    }
    // The perfect players take every offer; the struggling ones take fewer and spend longer.
    std::int64_t perfectOffers = 0, strugglingOffers = 0, perfectSeconds = 0, strugglingSeconds = 0;
    for (std::size_t level = 0; level < 8; ++level) {
        // Index 1 is the median, as for the balance. Medians are summed over the eight levels, so
        // a tie on one level does not decide the comparison.
        perfectOffers += perfect["levels"][level]["offersTaken"][1].get<std::int64_t>();
        strugglingOffers += struggling["levels"][level]["offersTaken"][1].get<std::int64_t>();
        perfectSeconds += perfect["levels"][level]["seconds"][1].get<std::int64_t>();
        strugglingSeconds += struggling["levels"][level]["seconds"][1].get<std::int64_t>();
    }
    EXPECT_GT(perfectOffers, strugglingOffers);
    EXPECT_GT(strugglingSeconds, perfectSeconds);
    // The chart draws a band and a median for each profile.
    const std::string svg = TestSupport::ReadBytes((fs::path(a) / "economy.svg").string());
    // This is a plain text search, so the order and spacing of the attributes in the SVG matter.
    EXPECT_NE(svg.find("class=\"band\" data-profile=\"struggling\""), std::string::npos);
    EXPECT_NE(svg.find("class=\"median\" data-profile=\"perfect\""), std::string::npos);
    // The balance axis counts in a round step from 0 to just above the highest 90th percentile.
    std::vector<std::int64_t> ticks;
    // A tick's value is the text after the next '>', and stoll stops at the first character that
    // is no digit: ">200<" gives 200.
    for (std::size_t at = svg.find("class=\"ytick\""); at != std::string::npos;
         at = svg.find("class=\"ytick\"", at + 1))
        ticks.push_back(std::stoll(svg.substr(svg.find('>', at) + 1)));
    std::int64_t high = 0;
    for (const JsonValue* profile : {&perfect, &struggling})
        for (const JsonValue& l : (*profile)["levels"]) high = std::max(high, l["balance"][2].get<std::int64_t>());
    ASSERT_GE(ticks.size(), 3u);
    // The first tick has to be 0, so the second one is the step itself.
    const std::int64_t step = ticks[1];
    std::int64_t unit = step;
    while (unit % 10 == 0) unit /= 10;
    // With its trailing zeros stripped, 500 leaves 5 and passes, while 250 leaves 25 and fails.
    EXPECT_TRUE(unit == 1 || unit == 2 || unit == 5) << step;
    for (std::size_t t = 0; t < ticks.size(); ++t) EXPECT_EQ(ticks[t], step * std::int64_t(t));
    EXPECT_GE(ticks.back(), high);
    // For a high of 1200 and a step of 500 the axis must end at 1500: 1000 would cut the band off,
    // and 2000 would leave a whole step empty.
    EXPECT_LT(ticks.back() - step, high);
}

// The unsharded run is the reference. Parts 1 and 3 go to separate folders first, so the merge can
// be tried with part 2 absent and again once it is there.
TEST(EconomyPlayers, ShardsMergeIntoTheReportOneRunWrites) {
    TestSupport::TempDir dir;
    const std::string args =
        " economy --players 3 --profile casual,perfect --levels 4 --seed 9 --jobs 2 --out ";
    ASSERT_EQ(TestSupport::RunProgram(args + dir.File("whole")).status, 0);
    ASSERT_EQ(TestSupport::RunProgram(args + dir.File("a") + " --shard 1/3").status, 0);
    ASSERT_EQ(TestSupport::RunProgram(args + dir.File("b") + " --shard 3/3").status, 0);
    // A part missing is named; with it the merge is the whole run's report, byte for byte.
    const auto partial = TestSupport::RunProgram(" economy merge " + dir.File("a") + " " + dir.File("b") +
                                                 " --out " + dir.File("merged"));
    EXPECT_EQ(partial.status, 1);
    EXPECT_NE(partial.err.find("ratshot: error: parts missing of 3: 2"), std::string::npos) << partial.err;
    // Part 2 goes into the folder that already holds part 3, so a shard must not wipe its
    // neighbour and the merge must find two parts in one folder.
    ASSERT_EQ(TestSupport::RunProgram(args + dir.File("b") + " --shard 2/3").status, 0);
    const auto merged = TestSupport::RunProgram(" economy merge " + dir.File("a") + " " + dir.File("b") +
                                                " --out " + dir.File("merged"));
    ASSERT_EQ(merged.status, 0) << merged.err;
    for (const char* name : {"economy.json", "economy.svg"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(TestSupport::ReadBytes((fs::path(dir.File("whole")) / name).string()),
                  TestSupport::ReadBytes((fs::path(dir.File("merged")) / name).string()));
    }
}

// Two refusals with different statuses: 1 for a profile name the pack lacks, 2 for options that do
// not go together.
TEST(EconomyPlayers, AProfileThePackDoesNotHaveIsRefusedByName) {
    TestSupport::TempDir dir;
    const auto run = TestSupport::RunProgram(
        " economy --players 2 --profile perfect,sniper --levels 2 --out " + dir.File("out"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("ratshot: error: --profile sniper: the pack has no such player profile"),
              std::string::npos)
        << run.err;
    // Both names are played by the other tests here, so only the absence of --players can cause
    // this refusal.
    const auto several =
        TestSupport::RunProgram(" economy --profile perfect,casual --levels 2 --out " + dir.File("out"));
    EXPECT_EQ(several.status, 2);
    EXPECT_NE(several.err.find("several profiles need --players"), std::string::npos) << several.err;
}

}  // namespace
