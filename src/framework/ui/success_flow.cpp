// The win screen and the road from a won level to the next one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "ads/ads_brain.hpp"
#include "framework/analytics_events.hpp"
#include "framework/level/level_brain.hpp"
#include "framework/pool/pool_brain.hpp"
#include "framework/saved_keys.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/sounds/sound_brain.hpp"
#include "framework/startup/game_brain.hpp"
#include "framework/states/states.hpp"
#include "framework/ui/ui_template.hpp"
#include "framework/utilities/utilities.hpp"
#include "platform/animation/animation_controller.hpp"
#include "platform/animation/animation_player.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/services/analytics.hpp"
#include "platform/tween/transform_tweens.hpp"
#include "platform/ui/screen.hpp"
#include "progression/coins/count_text_animator.hpp"
#include "progression/coins/money_brain.hpp"
#include "progression/loot/loot_panel.hpp"
#include "progression/loot/multiply_bar.hpp"
#include "progression/map/map_brain.hpp"
#include "progression/missions/missions_brain.hpp"
#include "shooting/weapons/weapons_brain.hpp"

namespace Vantor::Core::UI {

using Level::LevelBrain;
using Scripts::Utilities::Utilities;

namespace {

// Both the read and the write of the stored chest fill go through this one key, so the two cannot
// drift apart.
constexpr std::string_view kChestKey = FrameworkKeys::chestProgress;

void SetActive(Platform::SceneObject* object, bool on) {
    if (object) object->SetActive(on);
}

template <class T>
Platform::SceneObject* ObjectOf(const Platform::Ref<T>& ref) {
    // Gives the address of the object that owns the component, or null for an unset reference,
    // which SetActive and SwitchAnimator accept.
    return ref ? &ref->gameObject() : nullptr;
}

void SwitchAnimator(Platform::SceneObject* object, bool on) {
    if (!object) return;
    if (auto* animator = object->GetComponent<Platform::AnimationController>()) animator->SetEnabled(on);
}

// A clip standing at its first frame, or starting from it.
void PlayFromStart(Platform::SingleClipPlayer* player, float speed) {
    // Speed 0 holds the clip at its first frame while it counts as playing, so a later SetSpeed(1)
    // is enough to let it run. That is how the claim button waits for the chest.
    if (!player) return;
    player->SetSpeed(speed);
    player->SetTime(0.0f);
    player->Play();
}

std::string Plus(int value) {
    return "+" + Utilities::FormatScore(value);
}

// Cuts the fraction instead of rounding and puts the sign first: 0.456 gives "%45". Input outside
// 0 to 1 is clamped, so 1.2 gives "%100".
std::string Percent(float progress) {
    return "%" + std::to_string(static_cast<int>(std::clamp(progress, 0.0f, 1.0f) * 100.0f));
}

// Stops at the limits of int instead of wrapping: 3,000,000,000 becomes 2,147,483,647. Sums are
// therefore built in 64 bits and narrowed here as the last step.
int SaturatedInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

float UITemplate::LastChestPercent() {
    return Platform::PreferenceStore::Current().GetFloatIn(kChestKey, 0.0f, 1.0f, 0.0f, "chest fill");
}

// SaveOutcome writes the fill a win reaches, and OnLootScreenClosed writes 0 once the full chest
// has been dealt with.
void UITemplate::SetLastChestPercent(float value) {
    Platform::PreferenceStore::Current().SetFloat(kChestKey, value);
}

int UITemplate::Payout(int total, float coeff) {
    // The small addend makes up for coefficients that a float holds slightly too low. 100 times
    // 1.3f is about 129.999995, which would be cut to 129; with 0.0001 added it is cut to 130.
    const double product = std::trunc(static_cast<double>(total) * static_cast<double>(coeff) + 0.0001);
    // A coefficient that is infinite or not a number pays the plain total instead of a meaningless
    // amount.
    if (!std::isfinite(product)) return total;
    // Converting a double beyond the 64-bit range is undefined, so the product is held to half of
    // that range first. SaturatedInt then brings it down to int.
    return SaturatedInt(static_cast<std::int64_t>(
        std::clamp(product, static_cast<double>(std::numeric_limits<std::int64_t>::min() / 2),
                   static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2))));
}

// The state moves to the cut scene before the win screen is filled, so whatever SuccessProcess
// starts already runs under that state.
void UITemplate::OnSuccess() {
    if (auto game = GameBrain::Instance()) game->SetState(States::CutSceneState::Instance());
    SuccessProcess();
}

void UITemplate::SuccessProcess() {
    // Each flag lets one step happen once per win: the claim press, the payout and the departure
    // to the next level. They must be cleared here, or the next win could not be claimed, paid or
    // left.
    winClaimed_ = false;
    winPaid_ = false;
    leftForNextLevel_ = false;
    // Undoes what the loot branch of OnWinScreenComplete leaves behind, an animator switched off
    // and a panel shrunk to 0.6, so that this win starts from the authored look.
    SwitchAnimator(successParent.get(), true);
    if (successPanelParent) successPanelParent->SetLocalScale(successPanelScale);
    isLootCompleted = false;

    LevelBrain& level = *LevelBrain::Instance();
    const int kills = level.killedRatCountInLevel;
    const int headshots = level.headshootCountInLevel;
    const int earnMoney = level.currentLevel ? level.currentLevel->earnMoney : 0;
    // A headshot is also counted as a kill, so it is taken out of the ordinary kills and paid at
    // its own rate: 10 kills with 3 headshots pay 7 at the kill rate and 3 at the headshot rate.
    // The first term is 64 bits wide, which keeps the whole sum from overflowing before it is
    // saturated.
    totalEarned = SaturatedInt(std::int64_t{kills - headshots} * kCoinsPerKill + earnMoney +
                               level.earnedMoneyFromChest + std::int64_t{headshots} * kCoinsPerHeadshot);

    if (earnedLevelCoinText) earnedLevelCoinText->SetText(Plus(earnMoney));
    if (killedRatCountAnimator) killedRatCountAnimator->Execute(kills);
    if (headshotCountAnimator) headshotCountAnimator->Execute(headshots);

    // The missions advance with the payout; the weapon is the one that won.
    const auto weapons = WeaponsBrain::Instance();
    // The counts and the gun's name are copied now because SaveOutcome runs only after the claim,
    // possibly after an ad; what changes in the level or the weapon by then does not alter the
    // mission steps.
    winSteps_ = {kills, headshots, level.explosionCountInLevel,
                 weapons && weapons->currentGun ? weapons->currentGun->gunName : std::string()};

    // The count-up takes 0.08 seconds a kill but at least one second: 25 kills run for 2 seconds,
    // while 10 kills would give 0.8 and are raised to 1.
    const float duration = std::max(static_cast<float>(kills) * 0.08f, 1.0f);
    std::ostringstream line;
    line << "Target Time : " << duration;
    Platform::Log::Info(line.str());

    // Not stopped when the player leaves early: it finishes on the hidden panel.
    currentTotalText = 0;
    if (totalEarnedCoinText) totalEarnedCoinText->SetText(Plus(0));
    Platform::TweenEngine::Current()
        .Value(0, totalEarned, duration,
               [this](int value) {
                   // This running value is for display. The payout is worked out from totalEarned,
                   // so claiming in the middle of the count still pays the full sum.
                   currentTotalText = value;
                   if (totalEarnedCoinText) totalEarnedCoinText->SetText(Plus(value));
               })
        .SetTarget(this);

    if (successParent && successWinClip.clip)
        if (auto* player = successParent->GetComponent<Platform::AnimationPlayer>())
            player->Play(*successWinClip.clip, {.time = 0.0f});

    continueButtonAnimator =
        continueButton ? continueButton->gameObject().GetComponent<Platform::SingleClipPlayer>() : nullptr;
    // The clip is held at its first frame and the button scaled to nothing while the rest of the
    // screen is set up; the same clip is started further down.
    PlayFromStart(continueButtonAnimator.get(), 0.0f);
    if (continueButton) continueButton->transform().SetLocalScale({0, 0, 0});

    // The number of the level won: the saved one moves on when the win is paid.
    const bool even = PrefsBrain::LevelNumber() % 2 == 0;
    // Kept for OnWinClipEvent, which fires later and must judge by the level that was won, not by
    // the number saved after the payout.
    evenLevel_ = even;
    if (multiplyBar) {
        multiplyBar->ToggleBar(even);
        // Without the bar to choose a multiplier the offer is a fixed doubling. Level 5 therefore
        // shows the 2x button, while level 4 shows the bar and its claim button.
        if (!even) multiplyBar->currentCoeff = 2.0f;
    }
    SetActive(ObjectOf(claimButton), even);
    SetActive(ObjectOf(claim2xButton), !even);
    Platform::SceneObject* offered = ObjectOf(even ? claimButton : claim2xButton);
    // Switching the offered button on last keeps it visible even if both fields refer to the same
    // object.
    SetActive(offered, true);
    claimAnimator = offered ? offered->GetComponent<Platform::SingleClipPlayer>() : nullptr;
    // The claim clip stays frozen until the chest tween completes and sets its speed to 1, roughly
    // 0.8 seconds later counting the delay.
    PlayFromStart(claimAnimator.get(), 0.0f);

    PlayFromStart(continueButtonAnimator.get(), 1.0f);
    // The entry ends with the button at full size, whatever the clip poses.
    if (Platform::AnimationState* entry = continueButtonAnimator ? continueButtonAnimator->state() : nullptr)
        entry->SetOnEnd(
            [this] {
                if (continueButton) continueButton->transform().SetLocalScale({1, 1, 1});
            },
            this);

    // A chest stored full by a win whose loot screen never closed opens on this one.
    currentProgress = LastChestPercent();
    // The target is held at 1 for the display and the save, while the test for a full chest uses
    // the unclamped sum. A win that overshoots the top fills the chest, and the excess is not
    // carried over.
    targetProgress = std::clamp(currentProgress + kChestFillPerWin, 0.0f, 1.0f);
    isLootCompleted = currentProgress + kChestFillPerWin >= 1.0f;
    ShowChestProgress(currentProgress);
    StartChestTween();

    // Shown last, when the texts, the buttons and the chest have their starting values.
    ChangeUI(successParent.get());
}

void UITemplate::ShowChestProgress(float progress) {
    if (percentText) percentText->SetText(Percent(progress));
    // The image is a cover over the chest, so its fill is the part still missing: progress 0.25
    // leaves 0.75 covered.
    if (blackImage) blackImage->SetFillAmount(1.0f - progress);
}

void UITemplate::StartChestTween() {
    Platform::TweenEngine::Current()
        .Value(currentProgress, targetProgress, 0.7f,
               [this](float value) {
                   // Only the shown progress follows the tween. SaveOutcome stores targetProgress,
                   // so a claim pressed halfway through the animation still saves the whole step.
                   currentProgress = value;
                   ShowChestProgress(value);
               })
        .SetDelay(0.1f)
        .SetEase(Platform::Ease::InOutSine)
        .SetTarget(this)
        .OnComplete([this] {
            if (claimAnimator) claimAnimator->SetSpeed(1.0f);
        });
}

// A coefficient above 1 has to be earned with a rewarded ad; anything else pays the plain total,
// so even 0.5 is treated as 1.
void UITemplate::NextLevelButton(float coeff) {
    if (winClaimed_) return;
    // Set before the ad is requested, so a second press while it is pending neither asks for
    // another ad nor pays the plain amount meanwhile.
    winClaimed_ = true;
    if (coeff > 1.0f) {
        Platform::Analytics::Current().DesignEvent(FrameworkEvents::winPanelClaim, 0.0f);
        // Both callbacks end in the payout, the first with the multiplier and the second without
        // it, so the player gets past the win screen either way.
        AdsBrain::Instance()->RequestRewarded([this, coeff] { OnWinScreenComplete(coeff); },
                                              [this] { OnWinScreenComplete(1.0f); }, this);
        return;
    }
    OnWinScreenComplete(1.0f);
}

// Pays and saves first, then takes one of two roads: a fade to the map, or, with a full chest, a
// shrinking panel that gives way to the loot screen.
void UITemplate::OnWinScreenComplete(float coeff) {
    if (winPaid_) return;
    winPaid_ = true;
    SaveOutcome(Payout(totalEarned, coeff));
    Platform::TweenEngine& tweens = Platform::TweenEngine::Current();
    if (!isLootCompleted) {
        if (blackScreen) {
            // The fade starts from the image's current colour, so it is made transparent before it
            // is switched on; otherwise the black left by an earlier fade would flash up.
            blackScreen->SetColor(Platform::Color::clear());
            blackScreen->gameObject().SetActive(true);
        }
        SetActive(successParent.get(), false);
        BlackscreenCoins(kCoinsPerBurst);
        Platform::Sequence fade = tweens.NewSequence(this);
        AppendFade(fade);
        fade.AppendInterval(0.3f).AppendCallback([this] {
            SetActive(ObjectOf(blackScreen), false);
            // The map appears after 1.3 seconds, a 1 second fade and a 0.3 second hold. The fourth
            // coin of a burst needs 1.35 seconds, so coins still in flight are landed before the
            // map is shown.
            blackScreenCoinsSequence.Complete();
            ShowMap();
        });
        return;
    }
    // From here the tweens alone pose the panel, with no animator writing to it at the same time.
    // SuccessProcess switches it on again.
    SwitchAnimator(successParent.get(), false);
    Platform::Sequence shrink = tweens.NewSequence(this);
    if (successPanelParent) {
        // A short swell to 1.4 times the authored scale, then a drop to a flat 0.6 whatever that
        // scale was. The loot screen opens 0.14 seconds after the claim.
        shrink.Append(Platform::ScaleTo(*successPanelParent, successPanelScale * 1.4f, 0.02f))
            .Append(Platform::ScaleTo(*successPanelParent, 0.6f, 0.12f));
    }
    // Appended even when there is no panel to shrink, so the loot screen opens in that case too.
    shrink.AppendCallback([this] {
        SetActive(successParent.get(), false);
        OpenLootPanel();
    });
    BlackscreenCoins(kCoinsPerBurst);
}

// Everything the win changes in the save, in one frame and handed to the disk at its end as one
// transaction: a process killed at any moment after it resumes on the next level with the win
// paid once; killed before it, it replays the level with nothing of it saved. The screens that
// follow only show what is saved here.
void UITemplate::SaveOutcome(int payout) {
    MoneyBrain::Instance()->IncraseMoney(payout, true, "payout");
    if (auto missions = MissionsBrain::Instance()) {
        // Each count advances two missions, a general one and one for the winning gun, whose key
        // is the general key, a hyphen and the gun's name. The keys must match the mission data
        // letter for letter.
        missions->StepUpMission("killrat", winSteps_.kills);
        missions->StepUpMission("killrat-" + winSteps_.gun, winSteps_.kills);
        missions->StepUpMission("headshot", winSteps_.headshots);
        missions->StepUpMission("headshot-" + winSteps_.gun, winSteps_.headshots);
        missions->StepUpMission("explodebarrel", winSteps_.explosions);
    }
    // Full stays stored until the loot screen closes, so that a process killed before then still
    // opens the chest on the next win.
    SetLastChestPercent(targetProgress);
    // The next level's index and number, and the map's bonus.
    if (mapBrain) mapBrain->OnLevelPaid();
    Platform::PreferenceStore::Current().RequestHandOver();
}

void UITemplate::BlackscreenCoins(int count) {
    if (auto sounds = Sounds::SoundBrain::Instance()) sounds->PlaySound(Sounds::Enum_Sounds::Win_Gold);
    Platform::TweenEngine& tweens = Platform::TweenEngine::Current();
    // Callers that complete the flight use this member, so it is renewed before the early return
    // below: with no pool or money brain they complete an empty sequence instead of an old one.
    blackScreenCoinsSequence = tweens.NewSequence(this);
    auto pool = Pool::PoolBrain::Instance();
    auto money = MoneyBrain::Instance();
    if (!pool || !money) return;
    const Platform::Vector3 centre{static_cast<float>(Platform::Screen::width() / 2),
                                   static_cast<float>(Platform::Screen::height() / 2), 0.0f};
    // Read once before coins are inserted, since inserting one can shift the black screen; every
    // coin of the burst is given the same index.
    const int sibling = blackScreen ? blackScreen->transform().GetSiblingIndex() : 0;
    // Without a coin counter to fly to, the coins stay at the centre for their flight time and
    // then go back to the pool as usual.
    const Platform::Vector3 landing = money->coinPoint ? money->coinPoint->position() : centre;
    for (int i = 0; i < count; ++i) {
        Platform::SceneObject* coin = pool->SpawnObject(Pool::Enum_PoolObject::CoinImage, &transform());
        // A pool that yields nothing costs the burst one icon; the others still fly.
        if (!coin) continue;
        coin->transform().SetSiblingIndex(sibling);
        coin->transform().SetPosition(centre);
        Platform::Ref<Platform::SceneObject> held = coin;
        // The coins start together and land one after another: 0.75 seconds for the first, 0.95
        // for the second, 1.15 for the third.
        blackScreenCoinsSequence.Join(
            Platform::MoveTo(coin->transform(), landing, 0.75f + 0.2f * static_cast<float>(i))
                .SetEase(Platform::Ease::OutSine)
                .OnComplete([held] {
                    // The coin may be gone by the time it lands, so the reference is tested before
                    // it is returned to the pool under the kind it was spawned with.
                    if (!held) return;
                    if (auto p = Pool::PoolBrain::Instance())
                        p->DestroyObject(Pool::Enum_PoolObject::CoinImage, held.get());
                }));
    }
}

// Leaves the loot screen for the map: a claimed prize goes through the fade, while a declined one
// shows the map at once with a copy of the prize flying over it.
void UITemplate::OnLootScreenClosed(bool isClaimed) {
    // The chest has granted or been declined: the next win starts filling it again.
    SetLastChestPercent(0.0f);
    Platform::Image* prize = lootPanel ? lootPanel->prizeImage.get() : nullptr;
    if (prize) {
        prize->transform().SetLocalScale({0, 0, 0});
        SwitchAnimator(&prize->gameObject(), false);
    }
    Platform::TweenEngine& tweens = Platform::TweenEngine::Current();
    if (isClaimed) {
        if (blackScreen) {
            blackScreen->SetColor(Platform::Color::clear());
            blackScreen->gameObject().SetActive(true);
        }
        Platform::Sequence fade = tweens.NewSequence(this);
        AppendFade(fade);
        fade.AppendInterval(0.3f).AppendCallback([this] {
            if (lootPanel) lootPanel->DisablePanel();
            SetActive(ObjectOf(blackScreen), false);
            blackScreenCoinsSequence.Complete();
            ShowMap();
        });
        return;
    }
    // The declined prize flies to the store button on the map, where it can still be had.
    Platform::SceneObject* copy = nullptr;
    if (prize) {
        // The copy is made before the panel is disabled and hangs under this controller. Its scale
        // has to be set by hand, because the original was just scaled to zero.
        copy = Platform::Instantiate(prize->gameObject(), &transform(), false);
        copy->transform().SetPosition(prize->transform().position());
        copy->transform().SetLocalScale({1.15f, 1.15f, 1.15f});
    }
    if (lootPanel) lootPanel->DisablePanel();
    ShowMap();
    // Without a store button there is nowhere to fly to, so the copy is removed at once instead of
    // staying on the map.
    if (!copy || !mapStoreButton) {
        if (copy) Platform::Destroy(copy);
        return;
    }
    Platform::Transform& store = *mapStoreButton;
    Platform::Ref<Platform::SceneObject> held = copy;
    // The sequence belongs to the copy, not to this controller.
    tweens.NewSequence(copy)
        .Append(Platform::MoveTo(copy->transform(), store.position(), 0.6f).SetEase(Platform::Ease::OutSine))
        .Join(Platform::ScaleTo(copy->transform(), 0.46f, 0.6f))
        .AppendCallback([this, held] {
            // Tested again because the button may have gone during the 0.6 second flight. If it is
            // there, it bounces for 0.32 seconds and ends at scale 1.
            if (mapStoreButton) {
                Platform::Transform& button = *mapStoreButton;
                Platform::TweenEngine::Current()
                    .NewSequence(&button)
                    .Append(Platform::ScaleTo(button, 1.2f, 0.1f).SetEase(Platform::Ease::Linear))
                    .Append(Platform::ScaleTo(button, 0.9f, 0.1f).SetEase(Platform::Ease::Linear))
                    .Append(Platform::ScaleTo(button, 1.1f, 0.07f).SetEase(Platform::Ease::Linear))
                    .Append(Platform::ScaleTo(button, 1.0f, 0.05f).SetEase(Platform::Ease::Linear));
            }
            if (held) Platform::Destroy(held.get());
        });
}

// Adds a one-second change to opaque black. Without an image an equally long pause takes its
// place, so the steps appended afterwards keep their timing.
void UITemplate::AppendFade(Platform::Sequence& sequence) {
    Platform::Image* image = blackScreen.get();
    if (!image) {
        sequence.AppendInterval(1.0f);
        return;
    }
    sequence.Append(Platform::TweenEngine::Current()
                        .To([image] { return image->color(); },
                            [image](Platform::Color c) { image->SetColor(c); }, Platform::Color::black(),
                            1.0f)
                        .SetTarget(image));
}

void UITemplate::ShowMap() {
    if (mapBrain) mapBrain->SetEnableMap();
}

void UITemplate::HideMap() {
    if (mapBrain) mapBrain->SetDisableMap();
}

void UITemplate::OpenLootPanel() {
    if (lootPanel) lootPanel->Execute(this);
}

// The clip's events fire in time order, so its first event is the earliest one.
void UITemplate::HookWinClip() {
    if (!successParent || !successWinClip.clip) return;
    auto* player = successParent->GetComponent<Platform::AnimationPlayer>();
    if (!player) return;
    // The handler is attached to the clip's state once, from Awake; SuccessProcess later plays the
    // same clip on the same player.
    player->GetOrCreateState(*successWinClip.clip)
        .SetOnEvent([this](const Platform::AnimationEvent& event) { OnWinClipEvent(event); }, this);
}

void UITemplate::OnWinClipEvent(const Platform::AnimationEvent& event) {
    const Platform::AnimationClip* clip = successWinClip.clip.get();
    if (!clip || clip->events.empty()) return;
    const Platform::AnimationEvent* first = &clip->events.front();
    // The list need not be sorted, so the earliest event is searched for; on equal times the one
    // listed first wins.
    for (const auto& e : clip->events)
        if (e.time < first->time) first = &e;
    // Time and function name must both match, so with events at 0.5 and 1.2 seconds only the one
    // at 0.5 can start the bar.
    if (event.time != first->time || event.functionName != first->functionName) return;
    if (evenLevel_ && multiplyBar) multiplyBar->StartAnimation();
}

// The flag makes repeated presses harmless: without it a second one would load yet another level.
void UITemplate::GoNextLevel() {
    if (leftForNextLevel_) return;
    leftForNextLevel_ = true;
    if (auto game = GameBrain::Instance()) game->SetState(States::MainMenuState::Instance());
    if (auto sounds = Sounds::SoundBrain::Instance()) sounds->PlaySound(Sounds::Enum_Sounds::War_UI);
    HideMap();
    LevelBrain& level = *LevelBrain::Instance();
    level.LoadNextLevel(false);
    if (bonusLevelTextAnimator) {
        // Read after the load, so it describes the level about to be played. The bonus title runs
        // for a bonus level and is held at its first frame for others.
        const bool bonus = level.currentLevel && level.currentLevel->levelType == Level::LevelType::Bonus;
        PlayFromStart(bonusLevelTextAnimator.get(), bonus ? 1.0f : 0.0f);
    }
}

}  // namespace Vantor::Core::UI
