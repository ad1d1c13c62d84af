/*
 * Drives a bonus level as a small state machine on three flags: _started, _outOfTime and _ended.
 * Entering gameplay starts a tween that both drains the bar and keeps the time, so its completion
 * moves the level on to the offer. A claimed offer runs a second tween whose completion ends the
 * level, while a declined one ends it at once. Every ending passes through LevelEndOffer to
 * LevelEnd, which sets _ended first and then tidies the interface. The bar and the panel belong to
 * the interface and are looked up at each use.
 */
#include "targets/bonus/bonus_level_contoller.hpp"

#include <string>

#include "framework/level/level_brain.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/startup/game_brain.hpp"
#include "framework/states/states.hpp"
#include "framework/ui/ui_brain.hpp"
#include "framework/ui/ui_template.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/services/analytics.hpp"
#include "platform/ui/image.hpp"
#include "targets/analytics_events.hpp"

using Vantor::Core::GameBrain;
using Vantor::Core::States::CutSceneState;
using Vantor::Core::States::GamePlayState;
using Vantor::Core::UI::UIBrain;

namespace {

// Channels run from 0 to 1, so 235 of 255 becomes about 0.92.
constexpr Platform::Color kFirstColor{0, 1, 0, 1};
constexpr Platform::Color kExtraColor{1, 235 / 255.0f, 4 / 255.0f, 1};

// Null without an interface or when its timer fill is not an Image; the callers then skip drawing
// and the clock runs on.
Platform::Image* FillImage() {
    auto* ui = UIBrain::Instance().get();
    return ui ? dynamic_cast<Platform::Image*>(ui->timerFillImage.get()) : nullptr;
}

}  // namespace

void BonusLevelContoller::Awake() {
    GamePlayState::Instance()->Gameplay_OnEntered.Add<&BonusLevelContoller::StartX>(this);
}

// The tween and the advertisement callback both capture this, so both are stopped before the
// controller goes.
void BonusLevelContoller::OnDestroy() {
    GamePlayState::Instance()->Gameplay_OnEntered.Remove<&BonusLevelContoller::StartX>(this);
    _timerTweener.Kill();
    if (auto ads = AdsBrain::Instance()) ads->Cancel(_extraTimeAd);
    // The bar belongs to the main scene; the next bonus level shows it again.
    ShowTimer(false);
    ShowOutOfTimePanel(false);
}

void BonusLevelContoller::StartX() {
    // Entering gameplay again (a restart through the menu) does not start a second countdown.
    if (_started || _ended) return;
    StartCountdown(bonusLevelTime);
}

void BonusLevelContoller::StartCountdown(int countdownValue) {
    if (_ended) return;
    // Set here rather than in StartX, so a countdown started directly also blocks the one from
    // entering gameplay.
    _started = true;
    SetFillColor(kFirstColor);
    ShowTimer(true);
    SetFill(1.0f);
    currCountdownValue = countdownValue;
    // A tween left running would write the same fill and bring up the offer at its own time.
    _timerTweener.Kill();
    // Half, not empty: the extra time starts from a full bar, so the two read as one clock.
    _timerTweener =
        Platform::TweenEngine::Current()
            .Value(1.0f, 0.5f, static_cast<float>(countdownValue), [this](float v) { SetFill(v); })
            .SetEase(Platform::Ease::Linear)
            .OnComplete([this] { OnAmmoOut(); })
            .SetTarget(this);
}

// The level can leave this state only by a granted advertisement or by its end; until then a
// repeated call returns at the _outOfTime test.
void BonusLevelContoller::OnAmmoOut() {
    if (_ended || _outOfTime) return;
    _timerTweener.Kill();
    _outOfTime = true;
    ShowOutOfTimePanel(true);
    GameBrain::Instance()->SetState(CutSceneState::Instance());
}

void BonusLevelContoller::OutOfAmmoClaimed() {
    if (_ended || !_outOfTime) return;
    AdsBrain* ads = AdsBrain::Instance().get();
    if (!ads || ads->IsPending(_extraTimeAd)) return;
    // Sent after the pending test, so repeated presses during one request log a single event.
    Platform::Analytics::Current().DesignEvent(
        TargetsEvents::BonusExtraTime(Vantor::Core::PrefsBrain::LevelNumber()));
    // Dropped unrun if the level goes first; a refusal leaves the offer up.
    _extraTimeAd = ads->RequestRewarded([this] { AfterClaimAds(); }, nullptr, this);
}

void BonusLevelContoller::AfterClaimAds() {
    if (_ended || !_outOfTime) return;
    // Cleared before anything else, so a second result for the same offer is ignored.
    _outOfTime = false;
    leftCountDown = kExtraTimeSeconds;
    // Entering gameplay again reaches StartX, where _started keeps the first countdown from
    // running over the extra time.
    GameBrain::Instance()->SetState(GamePlayState::Instance());
    SetFillColor(kExtraColor);
    ShowOutOfTimePanel(false);
    SetFill(1.0f);
    _timerTweener.Kill();
    // Over 45 seconds the full bar empties evenly: after 9 seconds it stands at 0.8. Completion
    // goes to the end and not to OnAmmoOut, so there is no second offer.
    _timerTweener = Platform::TweenEngine::Current()
                        .Value(1.0f, 0.0f, static_cast<float>(leftCountDown), [this](float v) { SetFill(v); })
                        .SetEase(Platform::Ease::Linear)
                        .OnComplete([this] {
                            ShowTimer(false);
                            LevelEndOffer();
                        })
                        .SetTarget(this);
}

void BonusLevelContoller::OutOfAmmoRejected() {
    if (_ended) return;
    Platform::Log::Debug("rejected");
    ShowOutOfTimePanel(false);
    LevelEndOffer();
}

void BonusLevelContoller::LevelEndOffer() {
    if (_ended) return;
    _timerTweener.Kill();
    LevelEnd();
}

void BonusLevelContoller::LevelEnd() {
    if (_ended) return;
    // Set before the calls below, so one that leads back here returns at the guard.
    _ended = true;
    _outOfTime = false;
    if (auto ads = AdsBrain::Instance()) ads->Cancel(_extraTimeAd);
    _timerTweener.Kill();
    ShowTimer(false);
    ShowOutOfTimePanel(false);
    // Bullets still in flight and a last group cleared late end nothing.
    if (auto* level = Vantor::Core::Level::LevelBrain::Instance().get()) level->MarkLevelEnded();
    GameBrain::Instance()->SuccessLevel();
    // The bar outlives this level, so the extra time's colour is taken off it here.
    SetFillColor(kFirstColor);
}

// Switches the fill's parent, so whatever else sits under that parent shows and hides with the
// fill.
void BonusLevelContoller::ShowTimer(bool visible) {
    Platform::Image* fill = FillImage();
    if (!fill) return;
    if (Platform::Transform* timer = fill->transform().parent()) timer->gameObject().SetActive(visible);
}

void BonusLevelContoller::SetFill(float amount) {
    if (Platform::Image* fill = FillImage()) fill->SetFillAmount(amount);
}

void BonusLevelContoller::SetFillColor(Platform::Color color) {
    if (Platform::Image* fill = FillImage()) fill->SetColor(color);
}

// Acts on whichever template is current at the call, and does nothing if that one has no panel.
void BonusLevelContoller::ShowOutOfTimePanel(bool visible) {
    auto* ui = UIBrain::Instance().get();
    Vantor::Core::UI::UITemplate* screen = ui ? ui->currentTemplate.get() : nullptr;
    if (screen && screen->outOfAmmoPanel) screen->outOfAmmoPanel->SetActive(visible);
}
