/*
 * Turns one player's finished EconomyReport into a JSON document and an SVG chart, each written to
 * a stream the caller owns. The report's own methods come first: MarkFirstAffordable fills in a
 * field that both writers read, so it has to run before them, while LedgerBalance is worked out
 * afresh on each call. For the chart, WriteEconomySvg builds one Scale from the whole report and
 * passes it to the functions that place data, which keeps their marks on common axes. SvgNumber
 * and SvgText format every coordinate and free text here, and the many-player chart uses them as
 * well.
 */
#include "economy_report.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/serial/json_text.hpp"

namespace ratshot {
namespace {

// Chart geometry in SVG user units.
constexpr double kWidth = 960.0;
constexpr double kHeight = 540.0;
constexpr double kLeft = 80.0;
constexpr double kRight = 260.0;  // room for the item labels
constexpr double kTop = 40.0;
constexpr double kBottom = 60.0;
constexpr int kTicks = 5;
// Height of one label row in the column beside the plot; it also decides how many labels fit.
constexpr double kLegendRow = 14.0;
// The plot area's edges.
constexpr double kPlotLeft = kLeft;
constexpr double kPlotRight = kWidth - kRight;
constexpr double kPlotBottom = kHeight - kBottom;

// Maps level positions and balances to the plot area.
struct Scale {
    // The range starts at 0 to 1 and only widens. So zero is always on the axis, a negative
    // balance still fits, and the range that Y divides by is at least 1 even for an empty run.
    std::size_t count = 0;
    double low = 0.0, high = 1.0;

    explicit Scale(const EconomyReport& r) : count(r.levels.size()) {
        for (const EconomyLevel& l : r.levels) {
            low = std::min(low, double(l.Balance()));
            high = std::max(high, double(l.Balance()));
        }
        // The marks in SvgAffordable rise to an item's price, so the prices have to fit under the
        // top even when no balance ever came near them.
        for (const EconomyItem& item : r.items) high = std::max(high, double(item.price));
    }
    double X(std::size_t i) const {
        const double w = kWidth - kLeft - kRight;
        // The first level lies on the left edge and the last on the right: three levels land at
        // 80, 390 and 700. A single level has no span to divide by and goes in the middle.
        return count <= 1 ? kLeft + w / 2 : kLeft + w * double(i) / double(count - 1);
    }
    double Y(double balance) const {
        const double h = kHeight - kTop - kBottom;
        // SVG counts y downwards, so the highest value gets the smallest y. In a range of 0 to
        // 1000, a balance of 250 lies at 40 + 440 * 750 / 1000 = 370.
        return kTop + h * (high - balance) / (high - low);
    }
    // The position of the level numbered `level`, or count when it is not in the run.
    static std::size_t IndexOf(const EconomyReport& r, int level) {
        for (std::size_t i = 0; i < r.levels.size(); ++i)
            if (r.levels[i].level == level) return i;
        return r.levels.size();
    }
};

}  // namespace

// One decimal is fine enough for a position on the chart and keeps the text short and the same
// from run to run.
std::string SvgNumber(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// Replaces the five characters with a meaning in XML, both quotes included, so the result fits in
// an attribute value as well as between tags. Going character by character means the ampersand of
// a replacement is not replaced again.
std::string SvgText(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Tests the coins held before the level's purchases, so that spending on that very level cannot
// hide that an item was within reach. The levels must be in the order played, as the first match
// wins. An item priced 500 from level 3 on, with 600, 200 and 550 coins at levels 1, 2 and 3, gets
// level 3: level 1 has the coins but comes too early.
void EconomyReport::MarkFirstAffordable() {
    for (EconomyItem& item : items) {
        // 0 stands for never affordable, and SvgAffordable reads it so. Setting it first also lets
        // the marking be run again after the levels change.
        item.firstAffordableLevel = 0;
        for (const EconomyLevel& l : levels)
            if (l.level >= item.minLevel && l.coins.BeforePurchases() >= item.price) {
                item.firstAffordableLevel = l.level;
                break;
            }
    }
}

// The balance the run ought to end on: the start plus what each level's entries add up to. A start
// of 100 with nets of +50 and -30 gives 120. WriteEconomyJson compares it with the balance of the
// last level, so coins that moved without an entry show up as a difference.
std::int64_t EconomyReport::LedgerBalance() const {
    std::int64_t total = startBalance;
    for (const EconomyLevel& l : levels) total += l.coins.Net();
    return total;
}

void WriteEconomyJson(const EconomyReport& r, std::ostream& out) {
    using Platform::JsonValue;
    JsonValue levels = JsonValue::array();
    for (const EconomyLevel& l : r.levels) {
        JsonValue level = {{"level", l.level},
                           {"balance", l.Balance()},
                           {"openingBalance", l.coins.opening},
                           {"balanceBeforePurchases", l.coins.BeforePurchases()}};
        // The columns come from a table that pairs each key with a pointer to its member, so a
        // column added there reaches the file without a change here.
        for (const Autoplay::CoinColumn& column : Autoplay::kCoinColumns)
            level[std::string(column.key)] = l.coins.*column.coins;
        // Made an object from the start so that a level without other entries writes an empty
        // object, not null.
        JsonValue other = JsonValue::object();
        for (const auto& [reason, coins] : l.coins.other) other[reason] = coins;
        level["other"] = other;
        // Per mille: an integer, so that the text cannot vary with float printing.
        level["chestProgressPermille"] = static_cast<int>(l.chestProgress * 1000.0 + 0.5);
        level["chestOpened"] = l.chestOpened;
        levels.push_back(level);
    }
    JsonValue items = JsonValue::array();
    for (const EconomyItem& item : r.items)
        items.push_back({{"name", item.name},
                         {"type", item.type},
                         {"price", item.price},
                         {"minLevel", item.minLevel},
                         {"firstAffordableLevel", item.firstAffordableLevel}});
    // With no level played the start stands in for the last balance. LedgerBalance then returns
    // the start too, so an empty run counts as balanced.
    const std::int64_t last = r.levels.empty() ? r.startBalance : r.levels.back().Balance();
    const JsonValue doc = {{"seed", r.seed},
                           {"ads", r.adsPolicy},
                           {"levelsAsked", r.levelsAsked},
                           {"levelsPlayed", r.levels.size()},
                           {"stopReason", r.stopReason},
                           {"startBalance", r.startBalance},
                           {"ledger",
                            {{"expectedBalance", r.LedgerBalance()},
                             {"balance", last},
                             {"balanced", r.LedgerBalance() == last}}},
                           {"levels", levels},
                           {"items", items}};
    // Indented by two spaces, one field to a line, which keeps the differences between two runs
    // easy to read.
    out << doc.dump(2) << '\n';
}

namespace {

// The axes with balance ticks; the level axis is labelled at its ends.
void SvgAxes(const EconomyReport& r, const Scale& s, std::ostream& out) {
    out << "<g id=\"axes\" stroke=\"#444\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<line x1=\"" << SvgNumber(kPlotLeft) << "\" y1=\"" << SvgNumber(kTop) << "\" x2=\""
        << SvgNumber(kPlotLeft) << "\" y2=\"" << SvgNumber(kPlotBottom) << "\"/>\n"
        << "<line x1=\"" << SvgNumber(kPlotLeft) << "\" y1=\"" << SvgNumber(kPlotBottom) << "\" x2=\""
        << SvgNumber(kPlotRight) << "\" y2=\"" << SvgNumber(kPlotBottom) << "\"/>\n";
    // Six ticks, as both ends of the range get one, each labelled in coins with the fraction cut
    // off. The labels turn the stroke off because the group's stroke would otherwise outline the
    // letters.
    for (int t = 0; t <= kTicks; ++t) {
        const double value = s.low + (s.high - s.low) * t / kTicks;
        out << "<text x=\"" << SvgNumber(kPlotLeft - 8) << "\" y=\"" << SvgNumber(s.Y(value) + 4)
            << "\" text-anchor=\"end\" stroke=\"none\">" << static_cast<long long>(value) << "</text>\n";
    }
    // Without levels there is no first or last one to name, and size() - 1 would wrap around.
    if (!r.levels.empty()) {
        out << "<text x=\"" << SvgNumber(s.X(0)) << "\" y=\"" << SvgNumber(kPlotBottom + 20)
            << "\" text-anchor=\"middle\" stroke=\"none\">level " << r.levels.front().level << "</text>\n"
            << "<text x=\"" << SvgNumber(s.X(r.levels.size() - 1)) << "\" y=\"" << SvgNumber(kPlotBottom + 20)
            << "\" text-anchor=\"middle\" stroke=\"none\">level " << r.levels.back().level << "</text>\n";
    }
    out << "</g>\n";
}

// What the chart shows, in words: the heading above the plot, a key for its marks below.
void SvgLegend(const EconomyReport& r, std::ostream& out) {
    // Sits 22 units under the level labels and still inside the bottom margin. The sample marks
    // repeat the colours and dashes of the chart's own marks by hand, so a change in SvgBalance,
    // SvgChests or SvgAffordable has to be made here too.
    const double keyY = kPlotBottom + 42;
    out << "<g id=\"legend\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<text x=\"" << SvgNumber(kPlotLeft) << "\" y=\"" << SvgNumber(kTop - 16)
        << "\" font-size=\"14\">Coin balance after "
        << "each level, " << r.levels.size() << " levels (seed " << r.seed << ", ads " << SvgText(r.adsPolicy)
        << ")</text>\n"
        << "<circle cx=\"" << SvgNumber(kPlotLeft + 6) << "\" cy=\"" << SvgNumber(keyY - 4)
        << "\" r=\"3\" fill=\"#1f77b4\"/>\n"
        << "<text x=\"" << SvgNumber(kPlotLeft + 16) << "\" y=\"" << SvgNumber(keyY) << "\">balance</text>\n"
        << "<line x1=\"" << SvgNumber(kPlotLeft + 100) << "\" y1=\"" << SvgNumber(keyY - 10) << "\" x2=\""
        << SvgNumber(kPlotLeft + 100) << "\" y2=\"" << SvgNumber(keyY + 2)
        << "\" stroke=\"#b8860b\" stroke-dasharray=\"4 4\"/>\n"
        << "<text x=\"" << SvgNumber(kPlotLeft + 108) << "\" y=\"" << SvgNumber(keyY)
        << "\">loot chest opened</text>\n"
        << "<line x1=\"" << SvgNumber(kPlotLeft + 250) << "\" y1=\"" << SvgNumber(keyY - 10) << "\" x2=\""
        << SvgNumber(kPlotLeft + 250) << "\" y2=\"" << SvgNumber(keyY + 2) << "\" stroke=\"#2e8b57\"/>\n"
        << "<text x=\"" << SvgNumber(kPlotLeft + 258) << "\" y=\"" << SvgNumber(keyY)
        << "\">store item first affordable (up to its price)</text>\n"
        << "</g>\n";
}

// A dashed line at each level whose loot chest opened.
void SvgChests(const EconomyReport& r, const Scale& s, std::ostream& out) {
    // Lines are placed by position in the run, while data-level carries the level's own number.
    out << "<g id=\"chests\" stroke=\"#b8860b\" stroke-dasharray=\"4 4\">\n";
    for (std::size_t i = 0; i < r.levels.size(); ++i)
        if (r.levels[i].chestOpened)
            out << "<line class=\"chest\" data-level=\"" << r.levels[i].level << "\" x1=\""
                << SvgNumber(s.X(i)) << "\" y1=\"" << SvgNumber(kTop) << "\" x2=\"" << SvgNumber(s.X(i))
                << "\" y2=\"" << SvgNumber(kPlotBottom) << "\"/>\n";
    out << "</g>\n";
}

// A mark at the level each item first became affordable, up to its price, labelled beside the plot.
void SvgAffordable(const EconomyReport& r, const Scale& s, std::ostream& out) {
    out << "<g id=\"affordable\" stroke=\"#2e8b57\" font-family=\"sans-serif\" font-size=\"11\">\n";
    // Items of one price reached at one level share a label.
    std::map<std::pair<int, int>, std::vector<std::string>> labels;  // (level, price) -> names
    for (const EconomyItem& item : r.items) {
        // The level's position has to be looked up, because X takes an index and not a level
        // number. An item never affordable, or marked with a level the report does not hold, gets
        // neither mark nor label.
        const std::size_t i = Scale::IndexOf(r, item.firstAffordableLevel);
        if (item.firstAffordableLevel == 0 || i == r.levels.size()) continue;
        const double y = s.Y(item.price);
        out << "<line class=\"affordable\" data-item=\"" << SvgText(item.name) << "\" data-level=\""
            << item.firstAffordableLevel << "\" x1=\"" << SvgNumber(s.X(i)) << "\" y1=\"" << SvgNumber(y)
            << "\" x2=\"" << SvgNumber(s.X(i)) << "\" y2=\"" << SvgNumber(kPlotBottom) << "\"/>\n";
        // The key sorts by level and then by price, which is the order of the labels. Three items
        // of 500 coins reached at level 7 become one label with the first name, +2 and the price.
        labels[{item.firstAffordableLevel, item.price}].push_back(item.name);
    }
    // The labels stand in a column right of the plot, in level order: marks of nearby levels
    // would overprint each other inside it.
    const int rows = static_cast<int>((kPlotBottom - kTop) / kLegendRow);
    int row = 0;
    for (const auto& [key, names] : labels) {
        // The last row turns into dots only when more labels wait than there are rows: 31 labels
        // are all shown, 32 show 30 and the dots. The marks in the plot are not limited by this.
        const std::string text = row + 1 == rows && labels.size() > static_cast<std::size_t>(rows)
                                     ? "..."
                                     : "level " + std::to_string(key.first) + ": " + names.front() +
                                           (names.size() > 1 ? " +" + std::to_string(names.size() - 1) : "") +
                                           " (" + std::to_string(key.second) + " coins)";
        out << "<text x=\"" << SvgNumber(kPlotRight + 10) << "\" y=\""
            << SvgNumber(kTop + kLegendRow * (row + 1)) << "\" stroke=\"none\">" << SvgText(text)
            << "</text>\n";
        if (++row == rows) break;
    }
    out << "</g>\n";
}

// The balance after each level, as a line and as points carrying their data.
void SvgBalance(const EconomyReport& r, const Scale& s, std::ostream& out) {
    out << "<g id=\"balance\" fill=\"#1f77b4\">\n";
    if (!r.levels.empty()) {
        out << "<polyline fill=\"none\" stroke=\"#1f77b4\" stroke-width=\"2\" points=\"";
        // The separator goes before every point but the first, so the list neither starts nor ends
        // with a space.
        for (std::size_t i = 0; i < r.levels.size(); ++i)
            out << (i ? " " : "") << SvgNumber(s.X(i)) << ','
                << SvgNumber(s.Y(double(r.levels[i].Balance())));
        out << "\"/>\n";
    }
    // The points carry the exact level and balance as data attributes, since the coordinates are
    // rounded. They also make a run of one level visible, where the line has no length.
    for (std::size_t i = 0; i < r.levels.size(); ++i)
        out << "<circle class=\"balance\" data-level=\"" << r.levels[i].level << "\" data-balance=\""
            << r.levels[i].Balance() << "\" cx=\"" << SvgNumber(s.X(i)) << "\" cy=\""
            << SvgNumber(s.Y(double(r.levels[i].Balance()))) << "\" r=\"3\"/>\n";
    out << "</g>\n";
}

}  // namespace

// The order of the calls is the order of painting, as later SVG elements cover earlier ones: the
// white background goes first and the balance last, over the chest and item marks.
void WriteEconomySvg(const EconomyReport& r, std::ostream& out) {
    const Scale s(r);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << SvgNumber(kWidth) << "\" height=\""
        << SvgNumber(kHeight) << "\" viewBox=\"0 0 " << SvgNumber(kWidth) << ' ' << SvgNumber(kHeight)
        << "\">\n"
        << "<title>Coin balance over " << r.levels.size() << " levels (seed " << r.seed << ", ads "
        << SvgText(r.adsPolicy) << ")</title>\n"
        << "<rect x=\"0\" y=\"0\" width=\"" << SvgNumber(kWidth) << "\" height=\"" << SvgNumber(kHeight)
        << "\" fill=\"white\"/>\n";
    SvgAxes(r, s, out);
    SvgLegend(r, out);
    SvgChests(r, s, out);
    SvgAffordable(r, s, out);
    SvgBalance(r, s, out);
    out << "</svg>\n";
}

}  // namespace ratshot
