#pragma once
// The game's economy over a run of levels, as a designer reads it: one record per level won, the
// store items with the level each first became affordable, written as JSON (economy.json) and as
// an SVG chart of the balance (economy.svg).
//
// Both files are functions of the record alone: integers only in the JSON, coordinates rounded to
// one decimal in the SVG, so that one run written twice gives identical bytes.
//
// The SVG carries its data beside its drawing so that a reader (or a test) can check the chart
// against the JSON without measuring pixels: every balance point is a <circle class="balance">
// with data-level and data-balance, every chest opening a <line class="chest"> with data-level,
// every first-affordable mark a <line class="affordable"> with data-item and data-level.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/level_ledger.hpp"

namespace ratshot {

struct EconomyLevel {
    int level = 0;  // the level number won
    // Every change of the balance from the level's start to the next level's: the balance at the
    // start, then payout, map bonus, prizes, mission and daily rewards, coin packs and purchases.
    Autoplay::CoinFlows coins;
    double chestProgress = 0.0;  // 0..1 after the level
    bool chestOpened = false;
    // How the level was played (the many-player report keeps these; the one-player report not).
    int kills = 0;
    int headshots = 0;
    int seconds = 0;                  // simulated, from the level's load to the next one's, rounded
    int failures = 0;                 // failure screens met
    int offersTaken = 0;              // offers the player took
    std::vector<std::string> bought;  // store items bought after it

    // After everything of this level, up to the next level's start.
    std::int64_t Balance() const { return coins.Closing(); }
};

struct EconomyItem {
    std::string name;
    std::string type;  // the store's asset type
    int price = 0;
    int minLevel = 0;  // the store offers it from this level number on
    // The first level won after which it was offered and the balance, before anything was bought
    // on that map, covered its price; 0: never.
    int firstAffordableLevel = 0;
};

struct EconomyReport {
    std::uint32_t seed = 1;
    std::string adsPolicy;
    int levelsAsked = 0;
    int startBalance = 0;
    std::string stopReason;  // empty when every level asked for was played
    std::vector<EconomyLevel> levels;
    std::vector<EconomyItem> items;

    // Sets every item's firstAffordableLevel from the levels' balances before their purchases.
    void MarkFirstAffordable();
    // The start plus every level's changes: what the last level's balance must be, since each
    // level's own starting balance was read from the game.
    std::int64_t LedgerBalance() const;
};

// A coordinate as the charts write it: one decimal.
std::string SvgNumber(double v);
// Text fit for an SVG attribute or element.
std::string SvgText(std::string_view text);

void WriteEconomyJson(const EconomyReport& report, std::ostream& out);
void WriteEconomySvg(const EconomyReport& report, std::ostream& out);

}  // namespace ratshot
