// The economy report's files written from a recorded run: the JSON as data, the SVG read back as
// XML and its series checked against the JSON.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial/json_text.hpp"
#include "progression/coins/money_brain.hpp"
#include "ratshot/economy_report.hpp"
#include "support/xml_reader.hpp"

namespace {

using ratshot::EconomyItem;
using ratshot::EconomyLevel;
using ratshot::EconomyReport;
using TestSupport::XmlElement;
using TestSupport::XmlReader;

// Eight levels, booked as the game changes the balance: a purchase, a chest opening, a daily
// reward, a dip and a flat stretch.
EconomyReport Recorded() {
    EconomyReport r;
    r.seed = 9;
    r.adsPolicy = "refuse";
    r.levelsAsked = 8;
    r.startBalance = 0;
    const int payouts[] = {60, 80, 70, 90, 75, 85, 0, 95};
    int balance = 0;
    for (int n = 1; n <= 8; ++n) {
        EconomyLevel l;
        l.level = n;
        l.coins.opening = balance;
        auto book = [&](std::string_view reason, int coins) {
            const int before = balance;
            balance += coins;
            l.coins.Book(MoneyChange{before, balance, reason});
        };
        if (payouts[n - 1] > 0) book("payout", payouts[n - 1]);
        book("map bonus", 100);
        if (n == 4) book("daily reward", 250);
        if (n == 6) book("prize", 1000);
        if (n == 5) book("purchase", -400);  // the map's store, after the win's coins
        if (n == 7) book("purchase", -100);
        l.chestProgress = n == 6 ? 0.0 : (n % 6) / 6.0;
        l.chestOpened = n == 6;
        r.levels.push_back(l);
    }
    r.items = {{"airrifle", "Weapon", 400, 2, 0},
               {"sniper", "Weapon", 1600, 7, 0},
               {"Tom & \"Jerry\" <gold>", "WeaponSkin", 900, 0, 0},
               {"winter", "ArmSkin", 1100, 5, 0},
               {"minigun", "Weapon", 99999, 10, 0}};
    r.MarkFirstAffordable();
    return r;
}

// Owns the parsed chart. The tests hold plain pointers to its elements, so a Written has to
// outlive them.
struct Written {
    Platform::JsonValue json;
    std::unique_ptr<XmlElement> svg;
};
// Both files are written from the same report and parsed again, so the tests compare content and
// do not depend on spacing or attribute order.
Written Write(const EconomyReport& r) {
    std::ostringstream json, svg;
    ratshot::WriteEconomyJson(r, json);
    ratshot::WriteEconomySvg(r, svg);
    return {Platform::ParseJsonText(json.str()), XmlReader(svg.str()).Document()};
}

// std::stod throws when the attribute does not begin with a number, which fails the test.
double Num(const XmlElement& e, const std::string& key) {
    return std::stod(e.Attr(key));
}

TEST(EconomyReport, TheChartsSeriesAreTheJsonsLevelsChestsAndFirstAffordableItems) {
    const EconomyReport report = Recorded();
    const Written w = Write(report);
    ASSERT_EQ(w.svg->name, "svg");
    EXPECT_EQ(w.svg->Attr("xmlns"), "http://www.w3.org/2000/svg");

    const Platform::JsonValue& levels = w.json["levels"];
    ASSERT_EQ(levels.size(), 8u);
    const auto points = w.svg->All("circle", "balance");
    ASSERT_EQ(points.size(), levels.size());
    std::map<int, double> xOfLevel;
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::stoi(points[i]->Attr("data-level")), levels[i]["level"].get<int>());
        EXPECT_EQ(std::stoi(points[i]->Attr("data-balance")), levels[i]["balance"].get<int>());
        xOfLevel[levels[i]["level"].get<int>()] = Num(*points[i], "cx");
        if (i == 0) continue;
        // Left to right in level order; higher balances drawn higher, equal ones level.
        EXPECT_GT(Num(*points[i], "cx"), Num(*points[i - 1], "cx"));
        const int rise = levels[i]["balance"].get<int>() - levels[i - 1]["balance"].get<int>();
        const double up = Num(*points[i - 1], "cy") - Num(*points[i], "cy");
        EXPECT_EQ(rise > 0, up > 0);
        EXPECT_EQ(rise < 0, up < 0);
    }
    // The line goes through the points.
    const auto lines = w.svg->All("polyline");
    ASSERT_EQ(lines.size(), 1u);
    std::string expected;
    for (const XmlElement* p : points)
        expected += (expected.empty() ? "" : " ") + p->Attr("cx") + "," + p->Attr("cy");
    EXPECT_EQ(lines[0]->Attr("points"), expected);

    std::vector<int> opened;
    for (const auto& l : levels)
        if (l["chestOpened"].get<bool>()) opened.push_back(l["level"].get<int>());
    std::vector<int> drawn;
    for (const XmlElement* c : w.svg->All("line", "chest")) {
        drawn.push_back(std::stoi(c->Attr("data-level")));
        EXPECT_EQ(Num(*c, "x1"), xOfLevel[drawn.back()]);
    }
    EXPECT_EQ(drawn, opened);
    EXPECT_EQ(opened, std::vector<int>{6});

    std::map<std::string, int> marked, listed;
    for (const XmlElement* a : w.svg->All("line", "affordable")) {
        marked[a->Attr("data-item")] = std::stoi(a->Attr("data-level"));
        EXPECT_EQ(Num(*a, "x1"), xOfLevel[marked[a->Attr("data-item")]]);
    }
    for (const auto& item : w.json["items"])
        if (item["firstAffordableLevel"].get<int>() > 0)
            listed[item["name"].get<std::string>()] = item["firstAffordableLevel"].get<int>();
    EXPECT_EQ(marked, listed);
    // 400 coins first reached at level 3; the sniper waits for its minimum level though the chest
    // paid for it at 6; the skin's name survives XML escaping; the arm skin is affordable on level
    // 5's map, before the purchase there takes the balance below its price; the minigun never is.
    EXPECT_EQ(listed, (std::map<std::string, int>{
                          {"airrifle", 3}, {"sniper", 7}, {"Tom & \"Jerry\" <gold>", 4}, {"winter", 5}}));
    EXPECT_EQ(levels[4]["balanceBeforePurchases"], 1125);
    EXPECT_EQ(levels[4]["balance"], 725);

    EXPECT_TRUE(w.json["ledger"]["balanced"].get<bool>());
    EXPECT_EQ(w.json["ledger"]["balance"], levels.back()["balance"]);
}

TEST(EconomyReport, ShortRunsAndAnUnbalancedLedgerAreWrittenAsTheyAre) {
    struct Case {
        const char* what;
        int levels;
    };
    for (const Case c : {Case{"no level", 0}, Case{"one level", 1}, Case{"two levels", 2}}) {
        SCOPED_TRACE(c.what);
        EconomyReport r = Recorded();
        r.levels.resize(static_cast<std::size_t>(c.levels));
        r.stopReason = "the bot stopped";
        r.MarkFirstAffordable();
        const Written w = Write(r);
        EXPECT_EQ(w.svg->All("circle", "balance").size(), static_cast<std::size_t>(c.levels));
        EXPECT_EQ(w.json["levelsPlayed"], c.levels);
        EXPECT_EQ(w.json["stopReason"], "the bot stopped");
        EXPECT_TRUE(w.json["ledger"]["balanced"].get<bool>());
    }
    // A change of the balance the record does not explain shows as an unbalanced ledger.
    EconomyReport r = Recorded();
    r.levels.back().coins.opening += 5;
    const Written w = Write(r);
    EXPECT_FALSE(w.json["ledger"]["balanced"].get<bool>());
    EXPECT_EQ(w.json["ledger"]["expectedBalance"].get<int>() + 5, w.json["ledger"]["balance"].get<int>());
}

}  // namespace
