/*
 * Runs the player's progress through the level's target groups and the aim state held in
 * zoomProgress. Initialize subscribes to the gameplay state, whose entry event calls StartX and
 * whose late event calls LateUpdateX. MoveTarget plays the travel to a group and EndTravel then
 * opens the aim; a touch in LateUpdateX leads to ZoomIn, its release to Sekme. DeadMouse counts a
 * group down and calls MoveTarget for the next one, which hands over to EndLevel when the list
 * runs out. Field-of-view callbacks check zoomProgress before changing it, because a travel or
 * reload may have taken over meanwhile.
 */
#include "shooting/aim/camera_move.hpp"

#include "framework/level/level_brain.hpp"
#include "framework/settings/global_settings_holder.hpp"
#include "framework/sounds/sound_brain.hpp"
#include "framework/startup/game_brain.hpp"
#include "framework/states/states.hpp"
#include "framework/ui/ui_brain.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/tween/transform_tweens.hpp"
#include "platform/ui/screen.hpp"
#include "shooting/crosshair/crosshair_reticle.hpp"
#include "shooting/firing/bullet_ui.hpp"
#include "shooting/firing/hand_animation.hpp"
#include "shooting/look/fp_camera_look.hpp"
#include "shooting/look/fp_lookpad.hpp"
#include "shooting/look/primary_touch.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "targets/scenario/level_scenario.hpp"

using Platform::Mathf::Clamp;
using Platform::Mathf::Clamp01;
using Vantor::Core::States::GamePlayState;
using ZP = CameraMove::ZoomProgress;

namespace {

// The one place this file reaches the tween engine.
Platform::TweenEngine& Tweens() {
    return Platform::TweenEngine::Current();
}

// Falls back to default-constructed settings when the holder has none, so callers need no null
// check. The holder is asked on each call, so replaced settings take effect at once.
const Vantor::Core::GlobalSettings& Settings() {
    static const Vantor::Core::GlobalSettings defaults;
    Vantor::Core::GlobalSettings* s = GlobalSettingsHolder::GlobalSettings().get();
    return s ? *s : defaults;
}

bool BonusLevel() {
    auto* brain = Vantor::Core::Level::LevelBrain::Instance().get();
    return brain && brain->currentLevel &&
           brain->currentLevel->levelType == Vantor::Core::Level::LevelType::Bonus;
}

Platform::Vector3 Pointer() {
    const Platform::Vector2 p = PrimaryTouch::Position();
    return {p.x, p.y, 0.0f};
}

}  // namespace

void CameraMove::Reflect(Platform::FieldVisitor& v) {
    Singleton::Reflect(v);
    v("gunPositions", gunPositions);
    v("FovController", FovController);
    v("GunController", GunController);
    v("crosshair", crosshair);
    v("fov", fov);
    v("handAnimation", handAnimation);
    v("fpCameraLook", fpCameraLook);
}

Platform::Vector2 CameraMove::MinMaxSensitivity() const {
    return Settings().minMaxSensitivity;
}

void CameraMove::SetSensitivity(float value) {
    const Platform::Vector2 mm = MinMaxSensitivity();
    _sensitivity = Clamp(value, mm.x, mm.y);
}

void CameraMove::SetCrossairSize(float value) {
    _crosshairSize = Clamp(value, 0.35f, 2.0f);
}

const GunPositions* CameraMove::GetState(GunPositionState targetState) const {
    for (const auto& p : gunPositions)
        if (p.state == targetState) return &p;
    return nullptr;
}

// _subscribed makes a repeated call with the same value do nothing: a second true would otherwise
// register both handlers twice.
void CameraMove::Subscribe(bool on) {
    GamePlayState* gameplay = GamePlayState::Instance();
    if (on && !_subscribed) {
        gameplay->Gameplay_OnEntered.Add<&CameraMove::StartX>(this);
        gameplay->Gameplay_OnLateExecuted.Add<&CameraMove::LateUpdateX>(this);
    } else if (!on && _subscribed) {
        gameplay->Gameplay_OnEntered.Remove<&CameraMove::StartX>(this);
        gameplay->Gameplay_OnLateExecuted.Remove<&CameraMove::LateUpdateX>(this);
    }
    _subscribed = on;
}

void CameraMove::Initialize() {
    if (crosshair) crosshair->Fade(true);
    if (!FovController) FovController = GetComponent<::FovController>();
    isFarLook = false;
    zoomProgress = ZP::Wait;
    Subscribe(true);
    isTouchHolding = false;
}

// The gameplay handlers and the tween callbacks hold a pointer to this object, so they are removed
// before it goes.
void CameraMove::OnDestroy() {
    unlimitedAmmo = false;
    Subscribe(false);
    _travel.Kill();
    _kick.Kill();
    _success.Kill();
}

// targetIndex is kept between entries, so entering gameplay again travels to the current group
// rather than the first.
void CameraMove::StartX() {
    auto* ui = Vantor::Core::UI::UIBrain::Instance().get();
    auto* weapons = WeaponsBrain::Instance().get();
    if (ui && ui->bulletController && weapons && weapons->currentGun)
        ui->bulletController->ResetAllBullets(weapons->currentGun->MagazineSize());
    zoomProgress = ZP::Move;
    MoveTarget(targetIndex);
}

void CameraMove::MoveTarget(int index) {
    LevelScenario* scenario = LevelScenario::Instance().get();
    if (!scenario) return;
    auto& groups = scenario->targetsList;
    // A group with nothing left to kill could never be left: pass over it.
    while (index < static_cast<int>(groups.size()) && groups[static_cast<std::size_t>(index)].mouseCount <= 0)
        ++index;
    // Stored before the end check: past the last group it equals the list size, which makes
    // DeadMouse ignore further deaths. With mouse counts 0, 0, 3, a call with 0 stores 2.
    targetIndex = index;
    if (index >= static_cast<int>(groups.size())) {
        EndLevel();
        return;
    }
    const Targets& group = groups[static_cast<std::size_t>(index)];

    if (crosshair) crosshair->Fade(false);
    zoomProgress = ZP::Move;
    if (FP_CameraLook* look = fpCameraLook.get()) {
        const RotateClamps& c = group.rotateClamps;
        // A side without its own clamp gets a default: 20 for either X side, 15 for maximumY, 23
        // for minimumY. All four are written for each group, so one group's clamps do not carry
        // over to the next.
        look->minimumX = c.isClampXMin ? c.clampXMin : 20.0f;
        look->maximumX = c.isClampXMax ? c.clampXMax : 20.0f;
        look->maximumY = c.isClampYMax ? c.clampYMax : 15.0f;
        look->minimumY = c.isClampYMin ? c.clampYMin : 23.0f;
    }
    scenario->SetIndexMouseActivity(true, index);

    // A travel still under way is dropped first; otherwise its own end would call EndTravel with
    // the old index.
    _travel.Kill();
    auto& tweens = Tweens();
    _travel = tweens.NewSequence(this);
    _travel.AppendInterval(index == 0 ? 0.05f : 0.63f);
    _travel.AppendCallback([this] {
        if (zoomProgress != ZP::Reload && handAnimation) handAnimation->WalkAnim();
        if (fpCameraLook) fpCameraLook->isMove = false;
    });
    // This transform turns while its parent moves, both over group.duration. Without a target the
    // sequence goes from the pause straight on to EndTravel.
    if (Platform::Transform* stand = group.target.get()) {
        _travel.Append(Platform::RotateTo(transform(), stand->eulerAngles(), group.duration));
        if (Platform::Transform* parent = transform().parent())
            _travel.Join(Platform::MoveTo(*parent, stand->position(), group.duration));
    }
    _travel.AppendCallback([this, index] { EndTravel(index); });
}

void CameraMove::EndTravel(int index) {
    if (LevelScenario* scenario = LevelScenario::Instance().get())
        scenario->SetAllMouseActivity(false, true, index);
    if (fpCameraLook) fpCameraLook->StartX();
    if (GunController) GunController->GoToState(GunPositionState::Hold);
    // Hands still reloading: their end of reload opens the aim again.
    if (handAnimation && handAnimation->isReload) {
        // Reload keeps ZoomIn shut, since that needs ZoomOut, until EndWait lifts it. Fade(true)
        // hides the crosshair.
        zoomProgress = ZP::Reload;
        if (crosshair) crosshair->Fade(true);
        return;
    }
    if (handAnimation) handAnimation->IdleAnim();
    // Must be set before EndWait, which returns early while the state is Move. A finger already
    // down then zooms in directly.
    zoomProgress = ZP::ZoomOut;
    EndWait();
}

void CameraMove::DeadMouse() {
    if (Vantor::Core::Level::LevelHasEnded()) return;
    LevelScenario* scenario = LevelScenario::Instance().get();
    if (!scenario) return;
    auto& groups = scenario->targetsList;
    if (targetIndex < 0 || targetIndex >= static_cast<int>(groups.size())) return;
    Targets& group = groups[static_cast<std::size_t>(targetIndex)];
    group.mouseCount -= 1;
    if (group.mouseCount > 0) return;
    MoveTarget(targetIndex + 1);
}

void CameraMove::EndLevel() {
    auto* level = Vantor::Core::Level::LevelBrain::Instance().get();
    // A refusal from MarkLevelEnded stops here, before the travel is killed or a result is shown.
    // With no level brain the ending goes on.
    if (level && !level->MarkLevelEnded()) return;
    _travel.Kill();
    if (BonusLevel()) {
        LevelScenario* scenario = LevelScenario::Instance().get();
        if (scenario && scenario->bonusLevelContoller) scenario->bonusLevelContoller->LevelEndOffer();
        return;
    }
    auto* ui = Vantor::Core::UI::UIBrain::Instance().get();
    if (ui && ui->gameplayStoreButton) ui->gameplayStoreButton->SetActive(false);
    _success = Tweens()
                   .DelayedCall(1.2f,
                                [this] {
                                    if (crosshair) crosshair->color = Platform::Color{0, 0, 0, 0};
                                    auto game = Vantor::Core::GameBrain::Instance();
                                    game->SetState(Vantor::Core::States::CutSceneState::Instance());
                                    if (auto sounds = Vantor::Core::Sounds::SoundBrain::Instance())
                                        sounds->PlaySound(Vantor::Core::Sounds::Enum_Sounds::MenuSuccess);
                                    game->SuccessLevel();
                                })
                   .SetTarget(this);
}

void CameraMove::Wait() {
    if (crosshair) crosshair->Fade(true);
    zoomProgress = ZP::Reload;
}

void CameraMove::EndWait() {
    if (crosshair) crosshair->Fade(false);
    // The travel's end opens the aim itself.
    if (zoomProgress == ZP::Move) return;
    if (PrimaryTouch::Held()) {
        isTouchHolding = true;
        zoomProgress = ZP::ZoomOut;
        ZoomIn();
    } else {
        // ZoomOut acts only from ZoomIn, so it has to run before the state is overwritten. The
        // overwrite cuts ZoomOutLoading short: a new touch can raise the aim at once instead of
        // after the 0.5 s transition, whose callback then just stores fov.
        ZoomOut();
        zoomProgress = ZP::ZoomOut;
    }
}

void CameraMove::ZoomIn() {
    if (zoomProgress != ZP::ZoomOut) return;
    isTouchHolding = true;
    // Taking the position here makes the first measured movement zero; otherwise the jump from the
    // previous touch would count as finger speed.
    _lastPosition = Pointer();
    zoomProgress = ZP::ZoomInLoading;
    if (GunController) GunController->GoToState(GunPositionState::Aim);
    if (crosshair) crosshair->Fade(false);
    if (FovController)
        FovController->SetFov(
            40.0f, 0.15f,
            [this] {
                fov = 40.0f;
                // The state may have become Move or Reload during the 0.15 s, and must then stay
                // so.
                if (zoomProgress == ZP::ZoomInLoading) zoomProgress = ZP::ZoomIn;
            },
            nullptr);
}

void CameraMove::ZoomOut() {
    if (zoomProgress != ZP::ZoomIn) return;
    zoomProgress = ZP::ZoomOutLoading;
    if (GunController) GunController->GoToState(GunPositionState::Hold);
    isFarLook = false;
    if (FovController)
        FovController->SetFov(
            40.0f, 0.5f,
            [this] {
                fov = 40.0f;
                if (zoomProgress == ZP::ZoomOutLoading) zoomProgress = ZP::ZoomOut;
            },
            nullptr);
}

void CameraMove::Sekme() {
    if (zoomProgress != ZP::ZoomIn) return;
    zoomProgress = ZP::SekmeLoading;
    float target = 40.0f;
    if (isFarLook) {
        target = 55.0f;
        if (GunController) GunController->GoToState(GunPositionState::Reload);
    } else if (GunController) {
        GunController->GoToState(GunPositionState::Hold);
    }
    isFarLook = false;

    Platform::Transform& self = transform();
    const float y = self.position().y;
    const float rise = Platform::Random::Range(0.15f, 0.25f);
    _kick.Kill();
    // The shake and the rise start together; the descent is appended, so it begins after the 0.5 s
    // shake. With y at 1.6 and a rise of 0.2, the camera reaches 1.8 at 0.12 s, stays there until
    // 0.5 s and is back at 1.6 at 0.85 s.
    _kick = Tweens().NewSequence(this);
    _kick.Append(Platform::ShakeRotation(self, 0.5f, Platform::Vector3{0, 0, 5}, 7, 90.0f, true,
                                         Platform::ShakeRandomness::Harmonic));
    _kick.Join(Platform::MoveYTo(self, y + rise, 0.12f));
    _kick.Append(Platform::MoveYTo(self, y, 0.35f).SetEase(Platform::Ease::OutSine));

    if (FovController)
        FovController->SetFov(
            target, 0.5f,
            [this, target] {
                if (zoomProgress == ZP::SekmeLoading) zoomProgress = ZP::ZoomOut;
                fov = target;
            },
            nullptr);
}

void CameraMove::LateUpdateX() {
    const bool held = PrimaryTouch::Held();
    // Catches a finger lifted during ZoomInLoading: Sekme did nothing at that moment, so the aim
    // arrives in ZoomIn with no touch and has to be lowered here.
    if (!held && zoomProgress == ZP::ZoomIn) EndWait();

    FP_Lookpad* pad = FP_Lookpad::Instance().get();
    const bool reloading = handAnimation && handAnimation->isReload;
    if (PrimaryTouch::Began() && CanControlCamera() && !reloading && pad && pad->isPressed) ZoomIn();

    const Platform::Vector3 p = Pointer();
    const float dt = Platform::Time::deltaTime();
    CrosshairReticle* reticle = crosshair.get();
    if (isTouchHolding) {
        const auto& s = Settings();
        const float c = s.cameraMoveCoeff;
        const float edge = s.safeAreaRange;
        const float width = static_cast<float>(Platform::Screen::width());
        const Platform::Vector3 l = _lastPosition;
        // The fifth power mutes small movements: a scaled step of 0.5 gives 0.03 and 0.8 gives
        // 0.33, while from about 0.87 up the result is capped at 0.5.
        auto fifth = [](float x) { return x * x * x * x * x; };
        const float ax = Clamp(fifth((p.x - l.x) * c), 0.0f, 0.5f);
        const float ay = Clamp(fifth((p.y - l.y) * c), 0.0f, 0.5f);
        Platform::Vector3 v;
        // In the side bands the horizontal speed is a fixed 18 * c, however far the finger moved.
        // With width 1000 and edge 0.1 the bands are x above 900 and x below 100.
        if (p.x > (1.0f - edge) * width)
            v = {18.0f * c, ay * c, 0.0f};
        else if (p.x < edge * width)
            v = {-18.0f * c, ay * c, 0.0f};
        else
            v = {ax, ay, (p.z - l.z) * c};
        const float e = v.magnitude();
        // Slow movement shrinks both values, yet the growth further down still applies, so before
        // clamping the net change is e times the increase rate, minus the decrease rate.
        if (e <= 0.1f) {
            SetSensitivity(_sensitivity - s.sensitivityDecraseRate);
            SetCrossairSize(_crosshairSize - s.sensitivityDecraseRate);
        }
        // The target size responds to _crosshairSize only between 0.4 and 0.8, which map to 20 and
        // 40. Clamp01 keeps a long frame from overshooting it.
        if (reticle)
            reticle->size += (Clamp(50.0f * _crosshairSize, 20.0f, 40.0f) - reticle->size) *
                             Clamp01(dt * (crossAirSpeed + 5.0f));
        SetCrossairSize(_crosshairSize + e * s.sensitivityIncraseRate);
        SetSensitivity(_sensitivity + e * s.sensitivityIncraseRate);
    } else if (zoomProgress != ZP::ZoomInLoading && reticle) {
        reticle->size += (30.0f - reticle->size) * Clamp01(20.0f * dt);
    }
    _lastPosition = p;

    if (PrimaryTouch::Ended() && isTouchHolding) {
        Sekme();
        isTouchHolding = false;
    }
}
