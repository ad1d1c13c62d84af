// What the main job prints over long runs, as a designer checks it: every level line adds up from
// its own columns, the lines chain from the opening balance to the saved one, and the game's
// debug lines stay out unless asked for; no warning or error is logged.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/coin_sum.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

namespace {

using TestSupport::CoinSum;

// The coin sums of the level lines, in order, each with its level number.
std::vector<std::pair<int, CoinSum>> LevelSums(const std::string& out) {
    static const std::regex line(R"(\] level (\d+) "[^"]*" \w+ \w+: [^;\n]*; (balance [^;\n]*);)");
    std::vector<std::pair<int, CoinSum>> sums;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it) {
        const std::optional<CoinSum> sum = TestSupport::ReadCoinSum((*it)[2]);
        if (sum) sums.emplace_back(std::stoi((*it)[1]), *sum);
    }
    return sums;
}

// The ledger's sources and sinks at the end of the run, by reason; sinks negative.
std::map<std::string, std::int64_t> LedgerBook(const std::string& out) {
    static const std::regex entry(R"(\]   (source|sink) ([a-z ]+): (\d+)\n)");
    std::map<std::string, std::int64_t> book;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), entry); it != std::sregex_iterator(); ++it)
        book[(*it)[2]] = ((*it)[1] == "sink" ? -1 : 1) * std::stoll((*it)[3]);
    return book;
}

// Lines the game writes for whoever works on its code, one of each kind the runs below meet.
constexpr const char* kDebugTexts[] = {
    "Finded Renderer : ", "Index : ", "Buy Button : ", "Buy Complete", "aaaaa", "fare öldü"};

// The column of a level line that books what the ledger calls `reason`.
const std::map<std::string, std::string> kColumnOf = {
    {"payout", "payout"},           {"map bonus", "map bonus"},        {"prize", "prizes"},
    {"mission", "mission rewards"}, {"daily reward", "daily rewards"}, {"coin pack", "coin packs"},
    {"purchase", "purchases"},
};

class HundredLevels : public ::testing::TestWithParam<const char*> {};

// One run per policy serves every check: with advertisements watched the bot also buys coin
// packs, refused or missing ones leave the multiplier and the packs out.
TEST_P(HundredLevels, EveryLineAddsUpAndTheLinesChainFromTheOpeningToTheSavedBalance) {
    TestSupport::TempDir dir;
    const TestSupport::ProgramRun run =
        TestSupport::RunAutoplay("--fresh --levels 100 --seconds 0 --ads " + std::string(GetParam()) +
                                 " --save " + dir.File("save.db"));
    ASSERT_EQ(run.status, 0) << run.out;
    for (const char* kind : {"] error: ", "] warning: ", "] debug: "})
        EXPECT_EQ(run.out.find(kind), std::string::npos) << kind;
    for (const char* text : kDebugTexts) EXPECT_EQ(run.out.find(text), std::string::npos) << text;

    const std::vector<std::pair<int, CoinSum>> sums = LevelSums(run.out);
    ASSERT_EQ(sums.size(), 100u) << run.out;
    static const std::regex opening(R"(\] coin ledger: opening balance (-?\d+)\n)");
    static const std::regex saved(R"(\] the saved balance (-?\d+) matches the ledger\n)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.out, m, opening)) << run.out;
    std::int64_t balance = std::stoll(m[1]);
    std::map<std::string, std::int64_t> columns;
    for (const auto& [number, sum] : sums) {
        SCOPED_TRACE(number);
        EXPECT_EQ(sum.opening, balance) << "a line opens where the one before it closed";
        EXPECT_EQ(sum.opening + sum.Net(), sum.closing);
        balance = sum.closing;
        for (const CoinSum::Term& t : sum.terms) columns[t.label] += t.sign == '+' ? t.coins : -t.coins;
    }
    ASSERT_TRUE(std::regex_search(run.out, m, saved)) << run.out;
    EXPECT_EQ(balance, std::stoll(m[1]));

    // What the lines' columns add up to is what the ledger booked under each reason.
    const std::map<std::string, std::int64_t> book = LedgerBook(run.out);
    for (const auto& [reason, coins] : book) {
        SCOPED_TRACE(reason);
        ASSERT_TRUE(kColumnOf.contains(reason)) << "a reason with no column of its own";
        EXPECT_EQ(columns[kColumnOf.at(reason)], coins);
    }
    const bool watched = std::string(GetParam()) == "accept";
    EXPECT_EQ(columns["coin packs"] > 0, watched);
    EXPECT_EQ(book.contains("coin pack"), watched);
}

INSTANTIATE_TEST_SUITE_P(Ads, HundredLevels, ::testing::Values("accept", "refuse", "none"));

// The same run printed with and without --verbose: the debug lines are all the difference.
TEST(AutoplayReport, DebugLinesArePrintedOnlyWithVerbose) {
    TestSupport::TempDir dir;
    const std::string args = "--fresh --level 2 --levels 2 --seconds 0 --save ";
    const TestSupport::ProgramRun quiet = TestSupport::RunAutoplay(args + dir.File("a.db"));
    const TestSupport::ProgramRun verbose = TestSupport::RunAutoplay(args + dir.File("b.db") + " --verbose");
    ASSERT_EQ(quiet.status, 0) << quiet.out;
    ASSERT_EQ(verbose.status, 0) << verbose.out;
    for (const char* text : kDebugTexts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(quiet.out.find(text), std::string::npos);
        EXPECT_NE(verbose.out.find(std::string("] debug: ") + text), std::string::npos) << verbose.out;
    }
    static const std::regex debugLine(R"(\[[ 0-9.]+s\] debug: [^\n]*\n)");
    const std::string withoutDebug = std::regex_replace(verbose.out, debugLine, "");
    EXPECT_EQ(std::regex_replace(withoutDebug, std::regex("b\\.db"), "a.db"), quiet.out);
}

}  // namespace
