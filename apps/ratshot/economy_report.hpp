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
#include <vector>

namespace ratshot {

struct EconomyLevel {
    int level = 0;               // the level number won
    int balance = 0;             // after everything of this level, up to the next level's start
    int payout = 0;              // the win screen's coins, multiplier included
    int mapBonus = 0;            // the map's bonus for reaching the next point
    int prizes = 0;              // coins of loot-chest prizes
    int missionRewards = 0;      // coins of claimed missions
    int dailyRewards = 0;        // coins of claimed daily rewards
    int purchases = 0;           // coins spent in the store (0 or more)
    int other = 0;               // any change of the balance none of the above explains
    double chestProgress = 0.0;  // 0..1 after the level
    bool chestOpened = false;

    int Income() const { return payout + mapBonus + prizes + missionRewards + dailyRewards + other; }
};

struct EconomyItem {
    std::string name;
    std::string type;  // the store's asset type
    int price = 0;
    int minLevel = 0;              // the store offers it from this level number on
    int firstAffordableLevel = 0;  // the first level won after which it was offered and paid for; 0: never
};

struct EconomyReport {
    std::uint32_t seed = 1;
    std::string adsPolicy;
    int levelsAsked = 0;
    int startBalance = 0;
    std::string stopReason;  // empty when every level asked for was played
    std::vector<EconomyLevel> levels;
    std::vector<EconomyItem> items;

    // Sets every item's firstAffordableLevel from the levels' balances.
    void MarkFirstAffordable();
    // The income minus the purchases of every level, plus the start: what the balance must be.
    std::int64_t LedgerBalance() const;
};

void WriteEconomyJson(const EconomyReport& report, std::ostream& out);
void WriteEconomySvg(const EconomyReport& report, std::ostream& out);

}  // namespace ratshot
