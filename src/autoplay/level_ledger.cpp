/*
 * Keeps the coin books of a run and a record for each level. Balance changes arrive as events and
 * are booked twice: into run-wide totals by reason, and into the record under way, if there is
 * one. Entering the win or fail state stamps that record's result, while the chest prize is found
 * by polling its panel. Poll notices a new level object by its id, closes the old record and opens
 * the next. These paths meet in current_, which stays empty until the first level is seen.
 */
#include "autoplay/level_ledger.hpp"

#include <cmath>
#include <iomanip>
#include <sstream>

#include "framework/level/level_brain.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/states/states.hpp"
#include "framework/ui/ui_brain.hpp"
#include "framework/ui/ui_template.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "progression/coins/money_brain.hpp"
#include "progression/loot/loot_panel.hpp"
#include "progression/loot/multiply_bar.hpp"

namespace Autoplay {
namespace {

using Vantor::Core::UI::UITemplate;

UITemplate* Screens() {
    auto ui = Vantor::Core::UI::UIBrain::Instance();
    return ui ? ui->currentTemplate.get() : nullptr;
}

// What the level brain counted of the level's play so far.
void CountPlay(LevelRecord& record) {
    const auto level = Vantor::Core::Level::LevelBrain::Instance();
    if (!level) return;
    record.kills = level->killedRatCountInLevel;
    record.headshots = level->headshootCountInLevel;
    record.explosions = level->explosionCountInLevel;
    record.chestCoins = level->earnedMoneyFromChest;
}

// Rounds to the nearest whole percent: a share of 0.666 gives 67, where a plain cast would give
// 66.
int ChestPercent() {
    return static_cast<int>(std::lround(UITemplate::LastChestPercent() * 100.0f));
}

}  // namespace

void CoinFlows::Book(const MoneyChange& change) {
    // Widened to 64 bits before subtracting, so the difference cannot overflow a narrower type.
    const std::int64_t delta = std::int64_t{change.after} - change.before;
    for (const CoinColumn& column : kCoinColumns) {
        if (column.reason != change.reason) continue;
        // Later purchases leave this alone, so it keeps the balance before the first one.
        if (column.sink && !beforeFirstPurchase) beforeFirstPurchase = change.before;
        // A sink column holds spending as a positive number: a purchase taking 500 to 300 has a
        // delta of -200 and adds 200.
        this->*column.coins += column.sink ? -delta : delta;
        return;
    }
    other[std::string(change.reason)] += delta;
}

// Payout 300, purchases 200 and an unnamed -50 net to 300 - 200 - 50 = 50. Unnamed reasons are
// stored signed, so they are simply added.
std::int64_t CoinFlows::Net() const {
    std::int64_t net = 0;
    for (const CoinColumn& column : kCoinColumns)
        net += column.sink ? -(this->*column.coins) : this->*column.coins;
    for (const auto& [reason, coins] : other) net += coins;
    return net;
}

std::string CoinFlows::Equation() const {
    std::ostringstream line;
    line << "balance " << opening;
    for (const CoinColumn& column : kCoinColumns)
        line << (column.sink ? " - " : " + ") << column.label << ' ' << this->*column.coins;
    // The sign moves into the operator, so a net of -50 prints as " - reason 50".
    for (const auto& [reason, coins] : other)
        line << (coins < 0 ? " - " : " + ") << reason << ' ' << (coins < 0 ? -coins : coins);
    line << " = " << Closing();
    return line.str();
}

std::string LevelRecord::ToString() const {
    std::ostringstream line;
    line << "level " << number << " \"" << name << "\" " << type << " " << result << ": kills " << kills
         << ", headshots " << headshots << ", explosions " << explosions << ", chest coins " << chestCoins
         << ", earned " << earned << ", coefficient x" << coefficient << "; " << coins.Equation()
         << "; chest " << chestPercent << "%, prize " << (prize.empty() ? "none" : prize);
    return line.str();
}

// The handlers capture this object's address, so the ledger must stay where it is while they are
// subscribed.
LevelLedger::LevelLedger(std::int64_t opening) : opening_(opening) {
    connections_.push_back(
        MoneyBrain::BalanceChanged.Add(this, this, [this](const MoneyChange& c) { OnChange(c); }));
    using namespace Vantor::Core::States;
    connections_.push_back(
        LevelSuccessState::Instance()->LevelSuccess_OnEntered.Add(this, "won", [this] { OnEnd(true); }));
    connections_.push_back(
        LevelFailedState::Instance()->LevelFailed_OnEntered.Add(this, "failed", [this] { OnEnd(false); }));
}

// The run's totals are booked before the check for a current record, so changes made before the
// first level still count in Expected().
void LevelLedger::OnChange(const MoneyChange& change) {
    const std::int64_t delta = std::int64_t{change.after} - change.before;
    const std::string reason(change.reason);
    if (delta > 0)
        sources_[reason] += delta;
    else
        sinks_[reason] -= delta;
    // WatchChest reads this sum once the panel closes, to tell a claimed coin prize from a
    // declined one.
    if (change.reason == "prize") prizeCoins_ += static_cast<int>(delta);
    if (!current_) return;
    current_->coins.Book(change);
    if (change.reason == "payout") {
        const UITemplate* screens = Screens();
        current_->earned = screens ? screens->TotalEarned() : 0;
        // The multiplier counts only when the payout is what it gives: a refused or missing
        // advertisement pays the win once.
        const float offered = screens && screens->multiplyBar ? screens->multiplyBar->currentCoeff : 1.0f;
        // With 100 earned and 3 offered, a delta equal to Payout(100, 3) records 3; any other
        // delta records 1.
        current_->coefficient =
            offered > 1.0f && UITemplate::Payout(current_->earned, offered) == delta ? offered : 1.0f;
    }
}

// The first end of a level stands: once a result is set, entering either state again changes
// nothing. The play counts are taken at that moment.
void LevelLedger::OnEnd(bool won) {
    if (!current_ || !current_->result.empty()) return;
    current_->result = won ? "won" : "failed";
    CountPlay(*current_);
}

void LevelLedger::WatchChest() {
    const UITemplate* screens = Screens();
    const LootPanel* loot = screens ? screens->lootPanel.get() : nullptr;
    const bool open = loot && loot->parent && loot->parent->activeInHierarchy();
    if (open) {
        // Runs once per chest. The prize is copied so that it can still be read after the panel
        // closes, and the sum restarts so that coins of an earlier prize do not make this one look
        // claimed.
        if (loot->currentPrize && !chestPrize_) {
            chestPrize_ = *loot->currentPrize;
            prizeCoins_ = 0;
        }
        return;
    }
    if (!chestPrize_ || !current_) return;
    const bool claimed = prizeCoins_ > 0 || chestPrize_->IsRewarded();
    // Resetting the prize afterwards lets the next chest be noticed.
    current_->prize = chestPrize_->prizeName + (claimed ? " claimed" : " declined");
    chestPrize_.reset();
}

void LevelLedger::Begin() {
    current_.emplace();
    current_->number = Vantor::Core::PrefsBrain::LevelNumber();
    if (const auto money = MoneyBrain::Instance()) current_->coins.opening = money->CurrentMoney();
    const auto level = Vantor::Core::Level::LevelBrain::Instance();
    if (level && level->currentLevel) {
        const auto& data = *level->currentLevel;
        current_->name = data.levelName;
        // Indexed by the enumerator's value, so the names must stand in that order.
        current_->type = Platform::EnumNames<Vantor::Core::Level::LevelType>::names[static_cast<std::size_t>(
            data.levelType)];
    }
}

// A level that reached neither end state is marked "left". Its play counts stay at zero, since for
// finished records OnEnd alone fills them.
void LevelLedger::Finish() {
    if (!current_) return;
    if (current_->result.empty()) current_->result = "left";
    current_->chestPercent = ChestPercent();
    done_.push_back(*current_);
    ++finished_;
    current_.reset();
}

// The returned list is reused, so its records last until the next call. The chest is settled
// before the level check, so a prize whose panel closed just as the next level loaded still goes
// to the old record.
const std::vector<LevelRecord>& LevelLedger::Poll() {
    done_.clear();
    WatchChest();
    const auto level = Vantor::Core::Level::LevelBrain::Instance();
    const Platform::SceneObject* object = level ? level->currentLevelObject.get() : nullptr;
    // With no level object the record stays open, so changes booked between two levels belong to
    // the earlier one.
    if (object && object->id() != level_) {
        level_ = object->id();
        Finish();
        Begin();
    }
    return done_;
}

// Works on a copy, so asking does not end the record. Without a result the counts are read live;
// otherwise those taken at the end are kept.
std::optional<LevelRecord> LevelLedger::Unfinished() const {
    if (!current_) return std::nullopt;
    LevelRecord record = *current_;
    if (record.result.empty()) {
        record.result = "unfinished";
        CountPlay(record);
    }
    record.chestPercent = ChestPercent();
    return record;
}

// Sinks are stored as positive sums: opening 500, sources 300 and sinks 200 give 600.
std::int64_t LevelLedger::Expected() const {
    std::int64_t total = opening_;
    for (const auto& [reason, coins] : sources_) total += coins;
    for (const auto& [reason, coins] : sinks_) total -= coins;
    return total;
}

std::vector<std::string> LevelLedger::Lines() const {
    std::vector<std::string> lines;
    std::int64_t in = 0;
    std::int64_t out = 0;
    lines.push_back("coin ledger: opening balance " + std::to_string(opening_));
    for (const auto& [reason, coins] : sources_) {
        lines.push_back("  source " + reason + ": " + std::to_string(coins));
        in += coins;
    }
    for (const auto& [reason, coins] : sinks_) {
        lines.push_back("  sink " + reason + ": " + std::to_string(coins));
        out += coins;
    }
    lines.push_back("  sources " + std::to_string(in) + ", sinks " + std::to_string(out) +
                    ", opening + sources - sinks = " + std::to_string(Expected()));
    return lines;
}

}  // namespace Autoplay
