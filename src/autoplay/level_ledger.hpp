#pragma once
// The books of a run: every change of the coin balance, summed by what it came from or went to,
// and one record per level played (what was won, what was paid, what the chest and the map gave).
// It listens to the balance's own change event, so every change is booked where it is made, and
// reads the rest from what the screens show.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.hpp"
#include "platform/core/object.hpp"
#include "progression/loot/loot_panel_prizes.hpp"

struct MoneyChange;

namespace Autoplay {

// The changes of the balance over a stretch of play, one column per reason they were made for,
// and the balance they started from. The balance they end on is not kept beside them but follows
// from them, so what a record says always adds up.
struct CoinFlows {
    std::int64_t opening = 0;  // the balance when the stretch began
    std::int64_t payout = 0;   // the win screen's coins, multiplier included
    std::int64_t mapBonus = 0;
    std::int64_t prizes = 0;  // coins of loot-chest prizes
    std::int64_t missionRewards = 0;
    std::int64_t dailyRewards = 0;
    std::int64_t coinPacks = 0;  // the store's coin packs, paid for with advertisements
    std::int64_t purchases = 0;  // coins spent in the store
    // Net change by any reason without a column of its own ("untagged" for none given).
    std::map<std::string, std::int64_t> other;
    // The balance just before the stretch's first purchase; none when nothing was bought.
    std::optional<std::int64_t> beforeFirstPurchase;

    // Books one change under its reason's column.
    void Book(const MoneyChange& change);
    // Every column's coins in, minus every column's coins out.
    std::int64_t Net() const;
    std::int64_t Closing() const { return opening + Net(); }
    // What the balance held for shopping: before the first purchase, or at the end.
    std::int64_t BeforePurchases() const { return beforeFirstPurchase.value_or(Closing()); }
    // "balance B + payout P + ... - purchases S = C": every column, the unnamed ones last.
    std::string Equation() const;
};

// A column of CoinFlows: the reason its changes carry, its name in a printed line and in JSON, and
// whether it counts coins going out. Unnamed reasons go to CoinFlows::other.
struct CoinColumn {
    std::string_view reason;
    std::string_view label;
    std::string_view key;
    std::int64_t CoinFlows::*coins;
    bool sink;
};
inline constexpr CoinColumn kCoinColumns[] = {
    {"payout", "payout", "payout", &CoinFlows::payout, false},
    {"map bonus", "map bonus", "mapBonus", &CoinFlows::mapBonus, false},
    {"prize", "prizes", "prizes", &CoinFlows::prizes, false},
    {"mission", "mission rewards", "missionRewards", &CoinFlows::missionRewards, false},
    {"daily reward", "daily rewards", "dailyRewards", &CoinFlows::dailyRewards, false},
    {"coin pack", "coin packs", "coinPacks", &CoinFlows::coinPacks, false},
    {"purchase", "purchases", "purchases", &CoinFlows::purchases, true},
};

struct LevelRecord {
    int number = 0;
    std::string name;
    std::string type;
    std::string result;  // "won", "failed", "left", or "unfinished" when the run ended in it
    int kills = 0;
    int headshots = 0;
    int explosions = 0;
    int chestCoins = 0;  // coins the level's chests gave, part of what the win earned
    int earned = 0;      // the win's coins before the multiplier
    float coefficient = 1.0f;
    // Every change of the balance from the level's load to the next one's: the win, its map, the
    // store visits, the missions and daily rewards claimed meanwhile.
    CoinFlows coins;
    int chestPercent = 0;
    std::string prize;  // the chest's prize and whether it was claimed; empty when none opened

    std::string ToString() const;
};

class LevelLedger {
  public:
    // `opening` is the balance saved before the run.
    explicit LevelLedger(std::int64_t opening);
    LevelLedger(const LevelLedger&) = delete;
    LevelLedger& operator=(const LevelLedger&) = delete;

    // After every frame: the records of the levels finished since the last poll (a level is
    // finished when the next one loads).
    const std::vector<LevelRecord>& Poll();
    // The level under way, finished or not, when the run ends.
    std::optional<LevelRecord> Unfinished() const;

    std::int64_t opening() const { return opening_; }
    const std::map<std::string, std::int64_t>& sources() const { return sources_; }
    const std::map<std::string, std::int64_t>& sinks() const { return sinks_; }
    // Opening balance + sources - sinks: what the save must hold.
    std::int64_t Expected() const;
    // The ledger in lines: each source and sink, the totals and the expected balance.
    std::vector<std::string> Lines() const;
    int levelsFinished() const { return finished_; }

  private:
    void OnChange(const MoneyChange& change);
    void OnEnd(bool won);
    void WatchChest();
    void Begin();
    void Finish();

    std::int64_t opening_;
    std::map<std::string, std::int64_t> sources_;
    std::map<std::string, std::int64_t> sinks_;
    std::vector<Platform::Connection> connections_;
    std::vector<LevelRecord> done_;
    std::optional<LevelRecord> current_;
    std::optional<LootPanelPrizes> chestPrize_;  // the prize of the chest on screen
    int prizeCoins_ = 0;                         // coins the chest's prize paid
    Platform::ObjectId level_{};
    int finished_ = 0;
};

}  // namespace Autoplay
