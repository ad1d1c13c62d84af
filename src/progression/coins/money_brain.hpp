#pragma once
// The coin balance: kept in the preference store, shown on every coin counter, raised with a
// one-second count-up on the win screen.
//
// The balance is saved whole the moment it changes; the count-up animates only the counters.
// They show the balance minus the part of animated increases not yet counted (and of held ones
// not yet shown), so overlapping count-ups and direct changes during one all end on the saved
// balance, none lost or counted twice. Arithmetic runs in 64 bits and saturates at the 32-bit limits.
#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/core/singleton.hpp"
#include "platform/core/event.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/transform.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/text.hpp"
#include "progression/saved_keys.hpp"

// One change of the balance: what it was before and after (saturation included), and what the
// coins came from or went to, as the caller names it ("payout", "purchase", ...).
struct MoneyChange {
    int before = 0;
    int after = 0;
    std::string_view reason;
};

class MoneyBrain : public Vantor::Helpers::Singleton<MoneyBrain> {
  public:
    // A change no caller named.
    static constexpr std::string_view kUntagged = "untagged";
    // Raised after every change made through the methods below (not when a save is loaded), for
    // bookkeeping outside the game such as a coin ledger.
    static inline Platform::Event<const MoneyChange&> BalanceChanged;

    std::vector<Platform::Ref<Platform::Text>> moneyText;  // every coin counter; missing ones are skipped
    Platform::Ref<Platform::Transform> coinPoint;          // where flying coins land
    static constexpr std::string_view PREF_MONEYTEXT = ProgressionKeys::money;
    int targetMoney = 0;               // what the last animated increase added
    Platform::Tween moneyAnimTweener;  // the running count-up, if any
    static constexpr float kCountUpSeconds = 1.0f;

    int CurrentMoney() const { return _currentMoney; }
    // Saves the balance and shows it; a count-up still running keeps counting towards it.
    void SetCurrentMoney(int value, std::string_view reason = kUntagged);

    void IncraseMoney(int count, bool withAnim, std::string_view reason = kUntagged);
    // Adds `count` and saves it at once, but keeps it off the counters until CountUpHeld(): coins
    // saved with a level's outcome and shown when their own screen opens.
    void IncraseMoneyHeld(int count, std::string_view reason = kUntagged);
    // Counts up what IncraseMoneyHeld added, as an animated increase does; nothing when none is held.
    void CountUpHeld();
    // Nothing is refused: the balance may go below zero if a caller does not check.
    void DecraseMoney(int count, std::string_view reason = kUntagged);

    // What the counters show now (the balance once every count-up has finished).
    int DisplayedMoney() const;
    // Rewrites every counter (a screen that added counters calls it).
    void RefreshCounters();

    void Awake() override;
    void OnDestroy() override;
    void Reflect(Platform::FieldVisitor& v) override {
        Singleton::Reflect(v);
        v("moneyText", moneyText);
        v("coinPoint", coinPoint);
    }

  private:
    // Starts a count-up of the uncounted amount, from what the counters show now.
    void MoneyAnimation();
    void Store(std::int64_t value);
    void Report(int before, std::string_view reason) const;
    void ShowUncounted(std::int64_t uncounted);

    int _currentMoney = 0;
    std::int64_t uncounted_ = 0;     // the part of the balance the counters have not reached yet
    std::int64_t countUpStart_ = 0;  // uncounted_ when the running count-up started
    std::int64_t held_ = 0;          // kept off the counters until CountUpHeld
    int shown_ = 0;                  // the value on the counters
};
