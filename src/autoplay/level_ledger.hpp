#pragma once
// The books of a run: every change of the coin balance, summed by what it came from or went to,
// and one record per level played (what was won, what was paid, what the chest and the map gave).
// It listens to the balance's own change event, so every change is booked where it is made, and
// reads the rest from what the screens show.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.hpp"
#include "platform/core/object.hpp"
#include "progression/loot/loot_panel_prizes.hpp"

struct MoneyChange;

namespace Autoplay {

struct LevelRecord {
    int number = 0;
    std::string name;
    std::string type;
    std::string result;  // "won" or "failed"
    int kills = 0;
    int headshots = 0;
    int earned = 0;  // the win's coins before the multiplier
    float coefficient = 1.0f;
    int payout = 0;
    int mapBonus = 0;
    int balance = 0;
    int explosions = 0;
    int chestCoins = 0;      // coins the level's chests gave
    int missionRewards = 0;  // coins claimed from missions since the previous record
    int dailyRewards = 0;    // coins of daily rewards claimed on this level's map
    int purchases = 0;       // coins spent in the store during the level and on its map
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
    int missionCoins_ = 0;                       // since the last record
    Platform::ObjectId level_{};
    int finished_ = 0;
};

}  // namespace Autoplay
