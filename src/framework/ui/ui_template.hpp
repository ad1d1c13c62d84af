#pragma once
// The screen controller on the interface canvas: one top-level panel at a time, chosen by the
// game states' entry events (menu, gameplay, pause, win, failure); the level title; the pause,
// resume, restart and start buttons; the offers around bonus levels; and the win screen with
// everything between a won level and the next one (count-up, chest progress, multiplier offer,
// payout, coin burst, loot chest and map).
//
// One win pays once: the first way off the win screen (claim, 2x, continue) is taken, later
// presses and presses while its advertisement is pending do nothing, until the next win starts.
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
    Platform::Ref<Platform::Transform> mapStoreButton;
    Platform::Ref<Platform::Text> earnedLevelCoinText;
    Platform::Ref<Platform::Text> totalEarnedCoinText;
    Platform::Ref<CountTextAnimator> killedRatCountAnimator;
    Platform::Ref<CountTextAnimator> headshotCountAnimator;
    Platform::Ref<Platform::Image> continueButton;  // with a single-clip player on its object
    Platform::Ref<Platform::Button> claimButton;
    Platform::Ref<Platform::Button> claim2xButton;
    Platform::Ref<Platform::Text> percentText;
    Platform::Ref<Platform::Image> blackImage;  // chest cover: filled 1 - progress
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

    // The panel shown now, none before the first state entry.
    Platform::SceneObject* LastLoadedUI() const { return _lastLoadedUI.get(); }

    void Awake() override;
    void Start() override;
    void Reflect(Platform::FieldVisitor& v) override;

  private:
    void OnMainMenu();
    void OnGameplay();
    void OnPause();
    void OnFail();
    void SetLevelTexts();
    void ChangeUI(Platform::SceneObject* newUI);
    void ShowTutorial();
    void ShowLaserPoint();

    Platform::Ref<Platform::SceneObject> _lastLoadedUI;
    Platform::Sequence blackScreenCoinsSequence;
    RewardedRequest unlimitedAmmoRequest_;
};

}  // namespace Vantor::Core::UI
