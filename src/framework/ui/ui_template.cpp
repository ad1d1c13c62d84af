/*
 * Decides which screen is visible as the game moves between states. Awake subscribes to the
 * states' entry events, and their handlers pass a panel to ChangeUI, which hides the one before
 * it. The buttons mostly work the other way round: they ask for a state or a level, and the screen
 * follows from the entry event. Every panel switch has to go through ChangeUI, because it
 * remembers the single panel to hide next. The unlimited ammunition offer stands apart: its
 * panel's active flag decides whether an ad result still counts.
 */
#include "framework/ui/ui_template.hpp"

#include <string>

#include "ads/ads_brain.hpp"
#include "framework/analytics_events.hpp"
#include "framework/level/level_brain.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/startup/game_brain.hpp"
#include "framework/states/states.hpp"
#include "framework/ui/ui_brain.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/log.hpp"
#include "platform/services/analytics.hpp"
#include "progression/coins/count_text_animator.hpp"
#include "progression/loot/loot_panel.hpp"
#include "progression/loot/multiply_bar.hpp"
#include "progression/map/map_brain.hpp"
#include "shooting/aim/camera_move.hpp"
#include "shooting/firing/bullet_ui.hpp"
#include "shooting/firing/shoot_controller.hpp"
#include "shooting/model/weapon_spawner.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "targets/bonus/bonus_level_contoller.hpp"
#include "targets/scenario/level_scenario.hpp"

namespace Vantor::Core::UI {

using Level::LevelBrain;
using Level::LevelType;
using namespace States;

namespace {

void SetActive(Platform::SceneObject* object, bool on) {
    if (object) object->SetActive(on);
}

void SetGameState(State* state) {
    if (auto game = GameBrain::Instance()) game->SetState(state);
}

// False also when no level is loaded, so callers treat that case as an ordinary level.
bool CurrentLevelIs(LevelType type) {
    auto level = LevelBrain::Instance();
    return level && level->currentLevel && level->currentLevel->levelType == type;
}

// The ammunition display and the firing code re-read the unlimited flag.
void RefreshAmmunition() {
    if (auto ui = UIBrain::Instance(); ui && ui->bulletController) ui->bulletController->OnLevelChanged();
}

}  // namespace

void UITemplate::Awake() {
    // Taken before any win has shrunk the panel. SuccessProcess restores this scale, and the
    // shrink animation computes its swell from it.
    if (successPanelParent) successPanelScale = successPanelParent->localScale();
    // Entries of a component end with it, so there is nothing to undo on destruction.
    if (auto level = LevelBrain::Instance()) level->OnLevelInitialized.Add<&UITemplate::SetLevelTexts>(this);
    MainMenuState::Instance()->MainMenu_OnEntered.Add<&UITemplate::OnMainMenu>(this);
    GamePlayState::Instance()->Gameplay_OnEntered.Add<&UITemplate::OnGameplay>(this);
    PauseState::Instance()->Pause_OnEntered.Add<&UITemplate::OnPause>(this);
    LevelSuccessState::Instance()->LevelSuccess_OnEntered.Add<&UITemplate::OnSuccess>(this);
    LevelFailedState::Instance()->LevelFailed_OnEntered.Add<&UITemplate::OnFail>(this);
    ShowTutorial();
    for (const auto& object : defaultParents) SetActive(object.get(), true);
    HookWinClip();
}

// A missing overlay is an authoring slip, not a reason to lose the screens.
void UITemplate::ShowTutorial() {
    auto settings = UIBrain::UISettings();
    if (!settings) {
        Platform::Log::Warning("[UITemplate] No UI Settings: no tutorial overlay is shown");
        return;
    }
    for (const auto& reference : tutorialReferences) {
        // The first entry of the configured type settles the matter, even if its object is
        // missing; later entries of the same type are not tried.
        if (reference.tutorialType != settings->TutorialType) continue;
        if (reference.tutorialObject)
            reference.tutorialObject->SetActive(true);
        else
            Platform::Log::Warning(
                "[UITemplate] The tutorial reference of the configured type has no object");
        return;
    }
    // The enum value serves directly as the index into the name table, so the names must stay in
    // step with the enum's values.
    Platform::Log::Warning(
        std::string("[UITemplate] No tutorial reference of type ") +
        std::string(
            Platform::EnumNames<Enum_Tutorials>::names[static_cast<std::size_t>(settings->TutorialType)]));
}

void UITemplate::Start() {
    // The black screen stays off until a fade makes it transparent and switches it on.
    SetActive(blackScreen ? &blackScreen->gameObject() : nullptr, false);
    // Covers a level that was already set before Awake subscribed; later ones arrive through
    // OnLevelInitialized.
    SetLevelTexts();
    if (bonusLevelTextAnimator) {
        if (CurrentLevelIs(LevelType::Bonus)) {
            bonusLevelTextAnimator->Rewind();
            bonusLevelTextAnimator->Play();
        } else {
            bonusLevelTextAnimator->SetSpeed(0.0f);
        }
    }
}

// Builds one title and writes it to every label. A level named Harbor reads "Level Harbor" by name
// and "Harbor" as a bonus, while the id form uses the saved number, for example "Level 12".
void UITemplate::SetLevelTexts() {
    auto level = LevelBrain::Instance();
    if (!level || !level->currentLevel) return;
    const Level::LevelData& data = *level->currentLevel;
    std::string title;
    switch (data.levelNameType) {
        case Level::Enum_LevelType::Name:
            title = "Level " + data.levelName;
            break;
        case Level::Enum_LevelType::Bonus:
            title = data.levelName;
            break;
        case Level::Enum_LevelType::Id:
            title = "Level " + std::to_string(PrefsBrain::LevelNumber());
            break;
        default:
            // Thrown before any label is touched, so an unknown kind leaves the old titles
            // standing.
            throw Platform::ArgumentOutOfRangeError("levelNameType");
    }
    for (const auto& text : levelTexts)
        if (text) text->SetText(title);
}

// The old panel is hidden before the new one is shown, so passing the current panel again leaves
// it visible. In the reverse order it would end up hidden. Null hides the current panel and shows
// nothing.
void UITemplate::ChangeUI(Platform::SceneObject* newUI) {
    SetActive(_lastLoadedUI.get(), false);
    _lastLoadedUI = newUI;
    SetActive(newUI, true);
}

void UITemplate::OnMainMenu() {
    ChangeUI(mainMenuParent.get());
}

void UITemplate::OnPause() {
    ChangeUI(pauseParent.get());
}

void UITemplate::OnFail() {
    ChangeUI(failParent.get());
}

void UITemplate::OnGameplay() {
    ChangeUI(gameplayParent.get());
    // Coins still flying from the last payout land at once.
    blackScreenCoinsSequence.Complete();
    auto ui = UIBrain::Instance();
    // On a bonus level the store button is left as it stands.
    if (ui && !CurrentLevelIs(LevelType::Bonus)) SetActive(ui->gameplayStoreButton.get(), true);
    ShowLaserPoint();
}

// The first attachment with this exact name decides whether the dot is shown, and unset entries
// are skipped. If none is found, the dot is switched off and a warning is logged.
void UITemplate::ShowLaserPoint() {
    auto ui = UIBrain::Instance();
    if (!ui || !ui->laserPoint) return;
    bool found = false;
    bool inUse = false;
    if (auto weapons = WeaponsBrain::Instance()) {
        for (const auto& attachment : weapons->attachments) {
            if (!attachment || attachment->attachmentName != "lazer") continue;
            found = true;
            inUse = attachment->IsUsing();
            break;
        }
    }
    if (!found) Platform::Log::Warning("[UITemplate] No attachment named \"lazer\": the laser dot stays off");
    ui->laserPoint->gameObject().SetActive(inUse);
}

void UITemplate::PauseButton() {
    SetGameState(PauseState::Instance());
}

// The gameplay state is not entered again after a pause, so its entry event does not fire.
void UITemplate::ResumeButton() {
    SetGameState(GamePlayState::Instance());
    // Called by hand for that reason; it brings back the gameplay panel and re-reads the laser
    // attachment, which may have changed during the pause.
    OnGameplay();
}

void UITemplate::RestartButton(bool useUI) {
    // The menu state is entered before the level is reloaded; without the flag the state stays as
    // it is.
    if (useUI) SetGameState(MainMenuState::Instance());
    LevelBrain::Instance()->LoadSameLevel(true, false);
}

void UITemplate::StartLevelButton() {
    LevelBrain::Instance()->StartLevel();
}

void UITemplate::OnDailyPanelOpened() {
    Platform::Analytics::Current().DesignEvent(FrameworkEvents::openDailyReward, 0.0f);
}

void UITemplate::OutOfAmmoClaim() {
    auto scenario = LevelScenario::Instance();
    if (scenario && scenario->bonusLevelContoller) scenario->bonusLevelContoller->OutOfAmmoClaimed();
}

void UITemplate::OutOfAmmoNoThanks() {
    auto scenario = LevelScenario::Instance();
    if (scenario && scenario->bonusLevelContoller) scenario->bonusLevelContoller->OutOfAmmoRejected();
}

// The claim acts only while its offer is on screen and the rig it was made for still lives: a
// late result after the level changed, or after the offer was refused, changes nothing.
void UITemplate::ClaimedUnlimitedAmmo() {
    if (!unlimitedAmmoOfferParent || !unlimitedAmmoOfferParent->activeSelf()) return;
    auto ads = AdsBrain::Instance();
    // A request still under way blocks a second one, so repeated taps lead to one ad and one
    // analytics event.
    if (!ads || ads->IsPending(unlimitedAmmoRequest_)) return;
    Platform::Ref<CameraMove> rig = CameraMove::Instance();
    Platform::Analytics::Current().DesignEvent(FrameworkEvents::unlimitedAmmoAfterBonusLevel, 0.0f);
    // No callback is given for failure: the offer then stays open, and the player can ask again or
    // refuse.
    unlimitedAmmoRequest_ = ads->RequestRewarded(
        [this, rig] {
            // Everything is tested again because the result can arrive much later. The captured
            // rig is used instead of the current instance, so a rig created since then is not
            // given the reward.
            if (!rig || !unlimitedAmmoOfferParent || !unlimitedAmmoOfferParent->activeSelf()) return;
            // The flag is set before the display and the firing code are told to look at it; the
            // other way round they would read the old value.
            rig->unlimitedAmmo = true;
            RefreshAmmunition();
            if (auto spawner = WeaponSpawner::Instance(); spawner && spawner->shootController)
                spawner->shootController->CheckUnlimitedAmmo();
            unlimitedAmmoOfferParent->SetActive(false);
            SetGameState(GamePlayState::Instance());
        },
        nullptr, this);
}

void UITemplate::RejectedUnlimitedAmmo() {
    // The pending request is cancelled first. Should a result still arrive, the hidden offer panel
    // makes the claim callback return without effect.
    if (auto ads = AdsBrain::Instance()) ads->Cancel(unlimitedAmmoRequest_);
    unlimitedAmmoRequest_ = {};
    if (auto rig = CameraMove::Instance()) rig->unlimitedAmmo = false;
    RefreshAmmunition();
    SetActive(unlimitedAmmoOfferParent.get(), false);
    SetGameState(GamePlayState::Instance());
}

// Lists the authored fields after those of the base component. Runtime state, such as the win
// flags, the pending ad request and the last shown panel, is not visited.
void UITemplate::Reflect(Platform::FieldVisitor& v) {
    Component::Reflect(v);
    v("mainMenuParent", mainMenuParent);
    v("gameplayParent", gameplayParent);
    v("failParent", failParent);
    v("successParent", successParent);
    v("successPanelParent", successPanelParent);
    v("pauseParent", pauseParent);
    v("defaultParents", defaultParents);
    v("levelTexts", levelTexts);
    v("tutorialReferences", tutorialReferences);
    v("blackScreen", blackScreen);
    v("successWinClip", successWinClip);
    v("bonusLevelTextAnimator", bonusLevelTextAnimator);
    v("mapBrain", mapBrain);
    v("mapStoreButton", mapStoreButton);
    v("earnedLevelCoinText", earnedLevelCoinText);
    v("totalEarnedCoinText", totalEarnedCoinText);
    v("killedRatCountAnimator", killedRatCountAnimator);
    v("headshotCountAnimator", headshotCountAnimator);
    v("continueButton", continueButton);
    v("claimButton", claimButton);
    v("claim2xButton", claim2xButton);
    v("multiplyBar", multiplyBar);
    v("percentText", percentText);
    v("blackImage", blackImage);
    v("lootPanel", lootPanel);
    v("outOfAmmoPanel", outOfAmmoPanel);
    v("unlimitedAmmoOfferParent", unlimitedAmmoOfferParent);
}

}  // namespace Vantor::Core::UI
