// `ratshot economy` as a designer runs it on the default pack: the same seed gives the same files,
// and what it writes is a balanced ledger that the chart draws.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/serial/json_text.hpp"
#include "support/coin_sum.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_reader.hpp"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int Economy(const std::string& args) {
    const std::string command = std::string(RATSHOT_BINARY) + " economy " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(EconomyCommand, OneSeedGivesIdenticalFilesOfABalancedLedger) {
    TestSupport::TempDir dir;
    const fs::path a = dir.File("a"), b = dir.File("b");
    const int first = Economy("--levels 50 --seed 4 --ads refuse --out " + a.string());
    const int second = Economy("--levels 50 --seed 4 --ads refuse --out " + b.string());
    EXPECT_EQ(first, second);
    for (const char* name : {"economy.json", "economy.svg"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(a / name));
        EXPECT_EQ(ReadText(a / name), ReadText(b / name));
    }

    const Platform::JsonValue json = Platform::ParseJsonText(ReadText(a / "economy.json"));
    EXPECT_EQ(json["seed"], 4);
    EXPECT_EQ(json["ads"], "refuse");
    EXPECT_TRUE(json["ledger"]["balanced"].get<bool>()) << json["ledger"].dump();
    const int played = json["levelsPlayed"].get<int>();
    EXPECT_GE(played, 3) << json["stopReason"];
    // A run that could not play every level says why and fails.
    EXPECT_EQ(first == 0, played == 50);
    EXPECT_EQ(json["stopReason"].get<std::string>().empty(), played == 50);
    // The map's bonus is paid once a level; the calendar's first day on the first map, where the
    // bot opens the panel by its badge before the map would force it open.
    std::vector<int> daily;
    for (const auto& level : json["levels"]) {
        EXPECT_EQ(level["mapBonus"], 100) << level.dump();
        if (level["dailyRewards"].get<int>() > 0) daily.push_back(level["level"].get<int>());
    }
    ASSERT_FALSE(daily.empty());
    EXPECT_EQ(daily.front(), 1);
    EXPECT_EQ(json["levels"][0]["dailyRewards"], 100);

    const auto svg = TestSupport::XmlReader(ReadText(a / "economy.svg")).Document();
    const auto points = svg->All("circle", "balance");
    ASSERT_EQ(points.size(), static_cast<std::size_t>(played));
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(std::stoi(points[i]->Attr("data-balance")), json["levels"][i]["balance"].get<int>());
}

// In two hundred levels the bot buys everything the store sells for coins, on every tab: each
// weapon, arm skin and attachment, and every skin of every weapon (the skin cards themselves are
// not for sale, nor the default skins, which come with their weapons). What it spends is booked on
// the levels' lines. Without advertisements and with a calendar that never turns, coins are the
// only way to any item, and the dearest items take the bot past level 160.
TEST(EconomyCommand, TwoHundredLevelsBuyEveryItemOfEveryTab) {
    TestSupport::TempDir dir;
    const fs::path out = dir.File("out");
    ASSERT_EQ(Economy("--levels 200 --seed 2 --ads refuse --levels-per-day 1000 --out " + out.string()), 0);
    const Platform::JsonValue json = Platform::ParseJsonText(ReadText(out / "economy.json"));
    EXPECT_TRUE(json["ledger"]["balanced"].get<bool>()) << json["ledger"].dump();
    ASSERT_EQ(json["levelsPlayed"], 200);
    int spent = 0;
    for (const auto& level : json["levels"]) spent += level["purchases"].get<int>();
    // The report's items leave the skin cards out: a card is a page of skins.
    const Platform::JsonValue catalogue =
        Platform::ParseJsonText(ReadText(fs::path(RATSHOT_DEFAULT_CONTENT) / "Store" / "Catalogue.json"));
    std::vector<std::string> cards;
    for (const auto& entry : catalogue["storeAssets"])
        if (entry.contains("weaponSkinAssets")) cards.push_back(entry["assetName"].get<std::string>());
    ASSERT_FALSE(cards.empty());
    int priced = 0;
    std::vector<std::string> kinds;
    for (const auto& item : json["items"]) {
        const std::string name = item["name"].get<std::string>();
        EXPECT_EQ(std::find(cards.begin(), cards.end(), name), cards.end()) << name;
        EXPECT_EQ(name.find("_standard"), std::string::npos) << name << " comes with its weapon";
        priced += item["price"].get<int>();
        if (item["price"].get<int>() > 0) kinds.push_back(item["type"].get<std::string>());
    }
    for (const char* kind : {"Weapon", "WeaponSkin", "ArmSkin", "Attachment"})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
    EXPECT_EQ(spent, priced);
}

class EconomyLines : public ::testing::TestWithParam<const char*> {};

// Each printed level line is the JSON's level as a coin sum that adds up, opening where the line
// before it closed; with advertisements watched, coin packs are among its columns.
TEST_P(EconomyLines, EveryLineAddsUpAndIsTheJsonsLevel) {
    TestSupport::TempDir dir;
    const fs::path out = dir.File("out");
    const TestSupport::ProgramRun run =
        TestSupport::RunCommand(std::string(RATSHOT_BINARY) + " economy --levels 100 --ads " + GetParam() +
                                " --out " + out.string() + " 2>/dev/null");
    ASSERT_EQ(run.status, 0) << run.out;
    const Platform::JsonValue json = Platform::ParseJsonText(ReadText(out / "economy.json"));
    const Platform::JsonValue& levels = json["levels"];
    ASSERT_EQ(levels.size(), 100u);
    std::istringstream lines(run.out);
    std::string line;
    std::int64_t balance = json["startBalance"].get<std::int64_t>();
    std::int64_t coinPacks = 0;
    for (const auto& level : levels) {
        SCOPED_TRACE(level.dump());
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_TRUE(line.starts_with("level " + std::to_string(level["level"].get<int>()) + ": ")) << line;
        const std::optional<TestSupport::CoinSum> sum = TestSupport::ReadCoinSum(line);
        ASSERT_TRUE(sum) << line;
        EXPECT_EQ(sum->opening, balance);
        EXPECT_EQ(sum->opening + sum->Net(), sum->closing) << line;
        EXPECT_EQ(sum->opening, level["openingBalance"].get<std::int64_t>());
        EXPECT_EQ(sum->closing, level["balance"].get<std::int64_t>());
        for (const auto& [label, key] : {std::pair{"payout", "payout"},
                                         {"map bonus", "mapBonus"},
                                         {"prizes", "prizes"},
                                         {"mission rewards", "missionRewards"},
                                         {"daily rewards", "dailyRewards"},
                                         {"coin packs", "coinPacks"},
                                         {"purchases", "purchases"}})
            EXPECT_EQ(sum->Column(label), level[key].get<std::int64_t>()) << label;
        coinPacks += level["coinPacks"].get<std::int64_t>();
        balance = sum->closing;
    }
    EXPECT_EQ(coinPacks > 0, std::string(GetParam()) == "accept");
    EXPECT_TRUE(json["ledger"]["balanced"].get<bool>()) << json["ledger"].dump();
}

INSTANTIATE_TEST_SUITE_P(Ads, EconomyLines, ::testing::Values("accept", "refuse", "none"));

// A refused run says why in one line on standard error and writes nothing.
TEST(EconomyCommand, RefusesWhatItCannotRunInOneLine) {
    TestSupport::TempDir dir;
    const std::string out = " --out " + dir.File("x");
    struct Case {
        std::string args;
        std::string error;
    };
    const Case cases[] = {
        {"--levels 2 --ads sometimes" + out, "--ads: 'sometimes' is not one of accept, refuse or none"},
        {"--levels 2 --content " + dir.File("nowhere") + out,
         "--content " + dir.File("nowhere") + ": no such folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const TestSupport::ProgramRun run = TestSupport::RunProgram("economy " + c.args);
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(run.err, "ratshot: error: " + c.error + "\n");
        EXPECT_FALSE(fs::exists(dir.File("x")));
    }
}

}  // namespace
