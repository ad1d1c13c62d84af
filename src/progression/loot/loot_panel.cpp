/*
 * Runs one loot chest from the reveal to the return to the screen that opened it. Execute picks a
 * prize, copies it into currentPrize and starts two sequences and a fade; the second sequence
 * leads to AnimCompleted, which unlocks the claim button. Claim requests a rewarded advertisement,
 * and both of its outcomes meet in ClosePanel, which finishes the animations and tells the screen.
 * isOpen_ and isAnimCompleted guard these steps against early or repeated calls. The rotation
 * position and the given flags live in the preference store, so they outlast a session.
 */
#include "progression/loot/loot_panel.hpp"

#include <exception>
#include <limits>

#include "framework/sounds/sound_brain.hpp"
#include "framework/ui/ui_template.hpp"
#include "platform/animation/animation_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/core/saturating.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/services/analytics.hpp"
#include "platform/tween/transform_tweens.hpp"
#include "progression/analytics_events.hpp"

namespace {

using Vantor::Core::Sounds::Enum_Sounds;
using Vantor::Core::Sounds::SoundBrain;

constexpr int kRevealFrom = 75;
constexpr int kRevealTo = 100;

void PlaySound(Enum_Sounds sound) {
    if (const Platform::Ref<SoundBrain> sounds = SoundBrain::Instance()) sounds->PlaySound(sound);
}

void SetScale(Platform::Component* c, float s) {
    if (c) c->transform().SetLocalScale(Platform::Vector3{s, s, s});
}

void EnableController(Platform::Component* on, bool enabled) {
    if (!on) return;
    if (auto* controller = on->GetComponent<Platform::AnimationController>()) controller->SetEnabled(enabled);
}

}  // namespace

int LootPanel::TargetPrizeIndex() {
    // The range starts at 0 because ChoosePrize uses the remainder as an index, and a negative
    // position would give a negative one.
    return Platform::PreferenceStore::Current().GetIntIn(
        KEY_TARGETPRIZEINDEX, 0, std::numeric_limits<int>::max(), 0, "prize position");
}

void LootPanel::SetTargetPrizeIndex(int value) {
    Platform::PreferenceStore::Current().SetInt(KEY_TARGETPRIZEINDEX, value);
}

const LootPanelPrizes& LootPanel::ChoosePrize() {
    const int count = static_cast<int>(prizes.size());
    if (count == 0) return coinPrize;
    // Folds the position into the list: 7 stored with 5 prizes starts the search at 2. An empty
    // list has already returned, so the remainder never divides by zero.
    const int start = TargetPrizeIndex() % count;
    SetTargetPrizeIndex(start);
    for (int i = start; i < count; ++i)
        if (!prizes[static_cast<std::size_t>(i)].IsRewarded()) return prizes[static_cast<std::size_t>(i)];
    // Wraps round to the prizes before start; those from start on were just found given, so
    // meeting them again changes nothing.
    for (int i = 0; i < count; ++i)
        if (!prizes[static_cast<std::size_t>(i)].IsRewarded()) return prizes[static_cast<std::size_t>(i)];
    return coinPrize;
}

void LootPanel::Execute(const Platform::Ref<UITemplate>& screen) {
    // What an earlier opening left running goes first: its callbacks act on this same object and
    // could unlock or close the new chest too soon.
    CancelClaim();
    _seq.Kill();
    _seq2.Kill();
    closeFade_.Kill();

    currentPrize = ChoosePrize();
    const LootPanelPrizes& prize = *currentPrize;
    if (Platform::UIParticle* p = particle.get()) {
        p->gameObject().SetActive(true);
        p->Play();
    }
    // Held at its first frame by speed 0 until the percentage reaches 100, when the completion
    // callback below sets the speed to 1.
    if (Platform::AnimationPlayer* chest = chestAnimator.get(); chest && openChestClip)
        chest->Play(*openChestClip, {.speed = 0.0f, .time = 0.0f});

    SetPercent(kRevealFrom);
    // A reveal killed part way may have left the label shrunk.
    SetScale(percentText.get(), 1.0f);

    Platform::TweenEngine& tweens = Platform::TweenEngine::Current();
    _seq = tweens.NewSequence(this);
    _seq.Append(tweens.Value(kRevealFrom, kRevealTo, 0.8f, [this](int percent) { SetPercent(percent); })
                    .OnComplete([this] {
                        EnableController(prizeImage.get(), true);
                        if (Platform::AnimationPlayer* chest = chestAnimator.get(); chest && openChestClip)
                            if (Platform::AnimationState* opening = chest->GetState(*openChestClip))
                                opening->SetSpeed(1.0f);
                        PlaySound(Enum_Sounds::Loot_Create);
                    }));
    // The label shrinks from 0.8 to 1.5 seconds, stays at zero for 0.75, and grows back from 2.25
    // to 3.05. The text changes from percentage to prize name as the growth starts, while the
    // label has no size.
    if (Platform::Text* label = percentText.get()) {
        Platform::Transform& t = label->transform();
        _seq.Append(Platform::ScaleTo(t, 0.0f, 0.7f).SetEase(Platform::Ease::InBack))
            .AppendInterval(0.1f)
            .AppendInterval(0.65f)
            .Append(Platform::ScaleTo(t, 1.0f, 0.8f).SetEase(Platform::Ease::OutBack).OnStart([this] {
                if (Platform::Text* text = percentText.get(); text && currentPrize)
                    text->SetText(currentPrize->prizeName);
            }));
    }

    template_ = screen;
    isAnimCompleted = false;
    if (Platform::Button* claim = claimButton.get()) claim->SetInteractable(false);
    if (Platform::SceneObject* panel = parent.get()) panel->SetActive(true);
    isOpen_ = true;
    if (Platform::Image* close = closeButton.get()) close->SetColor(Platform::Color::clear());
    if (Platform::Image* image = prizeImage.get()) image->SetSprite(prize.prizeSprite);

    _seq2 = tweens.NewSequence(this);
    _seq2.AppendInterval(2.0f).AppendCallback([this] {
        Platform::AnimationPlayer* player = prizeImageAnimator.get();
        // Without a player or a clip no end event would come and the claim button would stay
        // locked, so the reveal counts as finished at once.
        if (!player || !prizeClip) {
            AnimCompleted();
            return;
        }
        Platform::AnimationState& reveal = player->Play(*prizeClip, {.speed = 1.0f, .time = 0.0f});
        reveal.SetOnEnd([this] { AnimCompleted(); }, this);
    });

    if (Platform::Image* close = closeButton.get())
        closeFade_ = tweens
                         .To([close] { return close->color(); },
                             [this](Platform::Color c) {
                                 if (Platform::Image* image = closeButton.get()) image->SetColor(c);
                             },
                             Platform::Color::white(), 0.7f)
                         .SetDelay(2.0f)
                         .SetTarget(this);

    // Steps from the stored start, not from the prize shown: if the search began at 2 and found 4,
    // 3 is stored, and the next chest reaches 4 again unless it was given. With an empty list the
    // position is never folded, so the addition saturates instead of overflowing.
    SetTargetPrizeIndex(Platform::SaturatingAdd(TargetPrizeIndex(), 1));
}

void LootPanel::AnimCompleted() {
    // ClosePanel clears isOpen_ before it completes the sequences, so a callback set off by that
    // cannot unlock the button of a closed chest.
    if (!isOpen_) return;
    isAnimCompleted = true;
    if (Platform::Button* claim = claimButton.get()) claim->SetInteractable(true);
}

void LootPanel::Claim() {
    // A second press while an advertisement is pending would overwrite claimRequest_, and the
    // first request could no longer be cancelled.
    if (!isOpen_ || !isAnimCompleted || !currentPrize || IsClaimPending()) return;
    Platform::Analytics::Current().DesignEvent(ProgressionEvents::claimLoot);
    // The second callback closes the chest unclaimed and leaves the prize unmarked, so it can come
    // up again.
    claimRequest_ = AdsBrain::Instance()->RequestRewarded(
        [this, prize = *currentPrize] { OnClaimRewarded(prize); }, [this] { ClosePanel(false); }, this);
}

void LootPanel::OnClaimRewarded(const LootPanelPrizes& prize) {
    // This request has been answered; clearing it leaves CancelClaim, called from ClosePanel,
    // nothing to cancel.
    claimRequest_ = {};
    // Granted before it is marked: a grant that fails leaves the prize in the rotation.
    try {
        prize.Reward();
    } catch (const std::exception& e) {
        Platform::Log::Error(e.what());
        ClosePanel(false);
        return;
    }
    prize.SetIsRewarded(true);
    ClosePanel(true);
}

void LootPanel::ClosePanel(bool isClaimed) {
    // Once per chest: a second press of decline must not hand the map over twice.
    if (!isOpen_) return;
    isOpen_ = false;
    CancelClaim();
    // The reveal reaches its end before the screen controller takes over.
    _seq.Complete();
    _seq2.Complete();
    closeFade_.Complete();
    if (Platform::Text* label = percentText.get(); label && currentPrize)
        label->SetText(currentPrize->prizeName);
    // Reset only now, since the completed sequences and the label above still read the prize.
    currentPrize.reset();
    if (UITemplate* screen = template_.get()) screen->OnLootScreenClosed(isClaimed);
    // After a decline the parent stays active here; DisablePanel hides it.
    if (isClaimed)
        if (Platform::SceneObject* panel = parent.get()) panel->SetActive(false);
}

// Undoes what a reveal switched on. The next Execute activates the particle and the parent again,
// and the image's controller once the percentage reaches 100.
void LootPanel::DisablePanel() {
    SetScale(prizeImage.get(), 0.0f);
    EnableController(prizeImage.get(), false);
    if (Platform::AnimationPlayer* player = prizeImageAnimator.get()) player->Stop();
    SetScale(prizeImage.get(), 0.0f);
    if (Platform::UIParticle* p = particle.get()) p->gameObject().SetActive(false);
    if (Platform::SceneObject* panel = parent.get()) panel->SetActive(false);
}

bool LootPanel::IsClaimPending() const {
    if (!claimRequest_.IsValid()) return false;
    const Platform::Ref<AdsBrain> ads = AdsBrain::Instance();
    // A valid handle is not enough, so AdsBrain is asked whether the request is still running;
    // without an AdsBrain nothing counts as pending.
    return ads && ads->IsPending(claimRequest_);
}

void LootPanel::OnDestroy() {
    // The request and the tweens hold callbacks that capture this, so they must not outlive the
    // object.
    CancelClaim();
    _seq.Kill();
    _seq2.Kill();
    closeFade_.Kill();
}

void LootPanel::SetPercent(int percent) {
    if (Platform::Text* label = percentText.get()) label->SetText(std::to_string(percent) + "%");
}

void LootPanel::CancelClaim() {
    if (!claimRequest_.IsValid()) return;
    if (const Platform::Ref<AdsBrain> ads = AdsBrain::Instance()) ads->Cancel(claimRequest_);
    claimRequest_ = {};
}

void LootPanel::Reflect(Platform::FieldVisitor& v) {
    Singleton::Reflect(v);
    v("prizes", prizes);
    v("coinPrize", coinPrize);
    v("parent", parent);
    v("closeButton", closeButton);
    v("claimButton", claimButton);
    v("prizeImage", prizeImage);
    v("percentText", percentText);
    v("prizeImageAnimator", prizeImageAnimator);
    v("chestAnimator", chestAnimator);
    v("prizeClip", prizeClip);
    v("openChestClip", openChestClip);
    v("particle", particle);
}
