#pragma once
// The screen controller on the interface canvas: one top-level panel at a time, chosen by the
// game states' entry events (menu, gameplay, pause, win, failure); the level title; the pause,
// resume, restart and start buttons; the offers around bonus levels; and the win screen with
// everything between a won level and the next one (count-up, chest progress, multiplier offer,
// payout, coin burst, loot chest and map).
//
// One win pays once: the first way off the win screen (claim, 2x, continue) is taken, later
// presses and presses while its advertisement is pending do nothing, until the next win starts.
// What the win saves (payout, map bonus, missions, chest, the next level's index and number) is
// saved in the frame of the payout and committed together; the loot chest and the map after it
// only show it.
#include <string>
#include <string_view>
#include <vector>

#include "ads/ads_brain.hpp"
#include "framework/settings/ui_settings.hpp"
#include "platform/animation/clip_transition.hpp"
#include "platform/animation/single_clip_player.hpp"
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

class CountTextAnimator;
class LootPanel;
class MapBrain;
class MultiplyBar;

namespace Vantor::Core::Level {
class LevelBrain;
}

namespace Vantor::Core::UI {

class UITemplate : public Platform::Component {
  public:
    static constexpr int kCoinsPerKill = 20;
    static constexpr int kCoinsPerHeadshot = 50;
    static constexpr float kChestFillPerWin = 0.09f;
    static constexpr int kCoinsPerBurst = 10;

    Platform::Ref<Platform::SceneObject> mainMenuParent;
    Platform::Ref<Platform::SceneObject> gameplayParent;
    Platform::Ref<Platform::SceneObject> failParent;
    Platform::Ref<Platform::SceneObject> successParent;  // carries an animator and a clip player
    Platform::Ref<Platform::Transform> successPanelParent;
    Platform::Ref<Platform::SceneObject> pauseParent;
    std::vector<Platform::Ref<Platform::SceneObject>> defaultParents;  // switched on at creation
    std::vector<Platform::Ref<Platform::Text>> levelTexts;
    std::vector<TutorialReference> tutorialReferences;
    Platform::Ref<Platform::Image> blackScreen;
    Platform::ClipTransition successWinClip;  // its first event starts the multiplier bar
    Platform::Ref<Platform::SingleClipPlayer> bonusLevelTextAnimator;
    Platform::Ref<MapBrain> mapBrain;
    Platform::Ref<Platform::Transform> mapStoreButton;
    Platform::Ref<Platform::Text> earnedLevelCoinText;
    Platform::Ref<Platform::Text> totalEarnedCoinText;
    Platform::Ref<CountTextAnimator> killedRatCountAnimator;
    Platform::Ref<CountTextAnimator> headshotCountAnimator;
    Platform::Ref<Platform::Image> continueButton;  // with a single-clip player on its object
    Platform::Ref<Platform::Button> claimButton;
    Platform::Ref<Platform::Button> claim2xButton;
    Platform::Ref<MultiplyBar> multiplyBar;
    Platform::Ref<Platform::Text> percentText;
    Platform::Ref<Platform::Image> blackImage;  // chest cover: filled 1 - progress
    Platform::Ref<LootPanel> lootPanel;
    Platform::Ref<Platform::SceneObject> outOfAmmoPanel;
    Platform::Ref<Platform::SceneObject> unlimitedAmmoOfferParent;

    // Buttons.
    void PauseButton();
    void ResumeButton();
    void RestartButton(bool useUI);
    void StartLevelButton();
    void ToggleAudio(bool isEnable) { (void)isEnable; }
    void OnDailyPanelOpened();
    void OutOfAmmoClaim();
    void OutOfAmmoNoThanks();
    void ClaimedUnlimitedAmmo();
    void RejectedUnlimitedAmmo();

    // The win screen's ways off: every one ends here, with 1 or the multiplier. Above 1 the
    // multiplier costs a rewarded advertisement; refused or failed, the win pays 1 times.
    void NextLevelButton(float coeff);
    // The coin burst: `count` pooled coins fly from the screen centre to the balance counter.
    void BlackscreenCoins(int count);
    // The loot chest's screen closed, its prize granted or declined.
    void OnLootScreenClosed(bool isClaimed);
    // The map's play button: leaves for the level the map chose.
    void GoNextLevel();

    // The last win's coins before multiplying, and whether it filled the chest.
    int TotalEarned() const { return totalEarned; }
    bool IsLootCompleted() const { return isLootCompleted; }
    // The chest's saved fill in [0, 1]; a damaged value reads as empty.
    static float LastChestPercent();
    static void SetLastChestPercent(float value);
    // The payout of `total` coins at `coeff`: truncated, with a margin for float products such as
    // 90 x 1.3, and kept within the balance's range.
    static int Payout(int total, float coeff);

    // The panel shown now, none before the first state entry.
    Platform::SceneObject* LastLoadedUI() const { return _lastLoadedUI.get(); }

    void Awake() override;
    void Start() override;
    void Reflect(Platform::FieldVisitor& v) override;

  private:
    void OnSuccess();
    void SuccessProcess();
    void OnWinScreenComplete(float coeff);
    // The payout and everything else the win saves, in one commit.
    void SaveOutcome(int payout);
    void StartChestTween();
    // The level map and the loot chest that follow the win screen.
    void AppendFade(Platform::Sequence& sequence);  // the black screen to opaque over 1 s
    void ShowMap();
    void HideMap();
    void OpenLootPanel();
    // The win clip's first event: the multiplier bar sweeps on even level numbers.
    void OnWinClipEvent(const Platform::AnimationEvent& event);
    void HookWinClip();
    void ShowChestProgress(float progress);
    void OnMainMenu();
    void OnGameplay();
    void OnPause();
    void OnFail();
    void SetLevelTexts();
    void ChangeUI(Platform::SceneObject* newUI);
    void ShowTutorial();
    void ShowLaserPoint();

    int totalEarned = 0;
    bool isLootCompleted = false;
    Platform::Vector3 successPanelScale{1, 1, 1};
    // Per win: what the count-up and the chest show, the offered claim button's clip.
    int currentTotalText = 0;
    float currentProgress = 0.0f;
    float targetProgress = 0.0f;
    Platform::Ref<Platform::SingleClipPlayer> continueButtonAnimator;
    Platform::Ref<Platform::SingleClipPlayer> claimAnimator;
    // What the win adds to the missions, counted when it starts and stepped when it is paid.
    struct MissionSteps {
        int kills = 0;
        int headshots = 0;
        int explosions = 0;
        std::string gun;
    };
    MissionSteps winSteps_;
    bool evenLevel_ = false;  // the level won has an even number
    // Set once a way off the win screen was taken (and before the first win), cleared when a win
    // starts; a second press or one while the advertisement is pending does nothing.
    bool winClaimed_ = true;
    bool winPaid_ = true;
    bool leftForNextLevel_ = false;

    Platform::Ref<Platform::SceneObject> _lastLoadedUI;
    Platform::Sequence blackScreenCoinsSequence;
    RewardedRequest unlimitedAmmoRequest_;
};

}  // namespace Vantor::Core::UI
