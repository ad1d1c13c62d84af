/*
 * Keeps the coin balance, saving each change at once, while the number on the counters may lag
 * behind it. Changes go through Store, which clamps, saves and refreshes the labels, and then
 * Report tells the listeners. The shown number is the balance minus the coins held back and those
 * still being counted up. CountUpHeld turns the first kind into the second, and a tween drains
 * that to zero.
 */
#include "progression/coins/money_brain.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/utilities/utilities.hpp"
#include "platform/prefs/preferences.hpp"

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

// Callers add in 64 bits, so the sum cannot overflow before it is clamped: 2147483600 + 100 gives
// 2147483647.
int Saturate(std::int64_t value) {
    return static_cast<int>(std::clamp(value, kMin, kMax));
}

}  // namespace

void MoneyBrain::Awake() {
    // The saved balance, not a change of it.
    Store(Platform::PreferenceStore::Current().GetIntIn(PREF_MONEYTEXT, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max(), 0, "coin balance"));
}

void MoneyBrain::OnDestroy() {
    // The tween's callback captures this object, so it must not outlive it.
    moneyAnimTweener.Kill();
}

void MoneyBrain::SetCurrentMoney(int value, std::string_view reason) {
    const int before = _currentMoney;
    Store(value);
    Report(before, reason);
}

void MoneyBrain::IncraseMoney(int count, bool withAnim, std::string_view reason) {
    const int before = _currentMoney;
    if (!withAnim) {
        Store(std::int64_t{before} + count);
        Report(before, reason);
        return;
    }
    targetMoney = count;
    // Saved whole now: a process killed during the count-up keeps every coin.
    Store(std::int64_t{before} + count);
    // Adds to whatever an unfinished count-up has left. With balance 150 and 20 uncounted, 30 more
    // gives 180 - 50, so the counters carry on from 130.
    uncounted_ += std::int64_t{_currentMoney} - before;  // what saturation let through
    MoneyAnimation();
    Report(before, reason);
}

void MoneyBrain::IncraseMoneyHeld(int count, std::string_view reason) {
    const int before = _currentMoney;
    // Raised before Store, which refreshes the labels and would otherwise show the new coins
    // already.
    held_ += std::int64_t{Saturate(std::int64_t{before} + count)} - before;  // what saturation lets through
    Store(std::int64_t{before} + count);
    Report(before, reason);
}

void MoneyBrain::CountUpHeld() {
    if (held_ == 0) return;
    targetMoney = Saturate(held_);
    // Moving the amount between the two parts keeps their sum, so the shown number does not jump.
    uncounted_ += held_;
    held_ = 0;
    MoneyAnimation();
}

void MoneyBrain::DecraseMoney(int count, std::string_view reason) {
    const int before = _currentMoney;
    Store(std::int64_t{_currentMoney} - count);
    Report(before, reason);
}

void MoneyBrain::Report(int before, std::string_view reason) const {
    if (before != _currentMoney) BalanceChanged.Invoke(MoneyChange{before, _currentMoney, reason});
}

int MoneyBrain::DisplayedMoney() const {
    return shown_;
}

void MoneyBrain::MoneyAnimation() {
    // The old tween has to go first, because its callback reads countUpStart_, which is about to
    // change.
    moneyAnimTweener.Kill();
    countUpStart_ = uncounted_;
    ShowUncounted(uncounted_);
    if (uncounted_ == 0) return;
    // Eased progress from 0 to 1; the counters show the balance minus the part not yet counted.
    moneyAnimTweener =
        Platform::TweenEngine::Current()
            .Value(0.0f, 1.0f, kCountUpSeconds,
                   [this](float progress) {
                       // Worked out from the starting amount each time, so rounding errors do not
                       // add up: 50 coins at progress 0.25 leave 37.5, rounded to 38.
                       const double left = static_cast<double>(countUpStart_) * (1.0 - progress);
                       ShowUncounted(progress >= 1.0f ? 0 : static_cast<std::int64_t>(std::llround(left)));
                   })
            .SetTarget(this);
}

void MoneyBrain::Store(std::int64_t value) {
    _currentMoney = Saturate(value);
    Platform::PreferenceStore::Current().SetInt(PREF_MONEYTEXT, _currentMoney);
    RefreshCounters();
}

void MoneyBrain::ShowUncounted(std::int64_t uncounted) {
    uncounted_ = uncounted;
    RefreshCounters();
}

void MoneyBrain::RefreshCounters() {
    shown_ = Saturate(std::int64_t{_currentMoney} - uncounted_ - held_);
    const std::string text = Vantor::Scripts::Utilities::Utilities::FormatScore(shown_);
    for (const auto& counter : moneyText)
        if (Platform::Text* t = counter.get()) t->SetText(text);
}
