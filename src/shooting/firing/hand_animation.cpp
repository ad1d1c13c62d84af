/*
 * Plays the hand clips and uses the reload flag to keep other clips from interrupting a reload. A
 * reload sets the flag, hides the laser dot and schedules its own end; that end clears the flag,
 * refills the magazine display, releases the camera's wait and shows the dot again. The clip
 * fields must be filled before initialization, which starts idle and prepares the others.
 */
#include "shooting/firing/hand_animation.hpp"

#include <string>
#include <vector>

#include "framework/ui/ui_brain.hpp"
#include "platform/core/scene_object.hpp"
#include "shooting/aim/camera_move.hpp"
#include "shooting/firing/bullet_ui.hpp"
#include "shooting/weapons/weapons_brain.hpp"

namespace {

BulletUI* Magazine() {
    auto* ui = Vantor::Core::UI::UIBrain::Instance().get();
    return ui ? ui->bulletController.get() : nullptr;
}

}  // namespace

void HandAnimation::Awake() {
    Player();
}

Platform::AnimationPlayer* HandAnimation::Player() {
    // Found on first use: the weapon spawner may call in before this component's creation.
    if (!_player) _player = GetComponentInChildren<Platform::AnimationPlayer>(true);
    return _player.get();
}

// Starting at time zero makes a repeated call restart the clip, which rapid shots need. Without a
// player or clip it does nothing, and callers carry on.
void HandAnimation::PlayFromStart(const Platform::ClipTransition& clip) {
    Platform::AnimationPlayer* player = Player();
    if (!player || !clip.clip) return;
    Platform::PlayOptions options;
    options.fadeDuration = clip.fadeDuration;
    options.speed = clip.speed;
    options.time = 0.0f;
    player->Play(*clip.clip, options);
}

void HandAnimation::Initialize() {
    Platform::AnimationPlayer* player = Player();
    if (player && idleClip.clip) {
        Platform::PlayOptions options;
        options.fadeDuration = idleClip.fadeDuration;
        options.speed = idleClip.speed;
        player->Play(*idleClip.clip, options);
    }
    // The other clips' states made now, while the level loads, not at the first shot or reload.
    if (player)
        for (const Platform::ClipTransition* clip : {&walkClip, &shootClip, &reloadClip})
            if (clip->clip) player->GetOrCreateState(*clip->clip);
}

// The icon leaves the magazine display even when the shoot clip is missing, but not during a
// reload.
void HandAnimation::ShootAnim() {
    if (isReload) return;
    PlayFromStart(shootClip);
    if (BulletUI* magazine = Magazine()) magazine->LostBullet();
}

void HandAnimation::WalkAnim() {
    if (!isReload) PlayFromStart(walkClip);
}

void HandAnimation::IdleAnim() {
    if (!isReload) PlayFromStart(idleClip);
}

void HandAnimation::ShowLaser(bool on) {
    auto* ui = Vantor::Core::UI::UIBrain::Instance().get();
    if (ui && ui->laserPoint) ui->laserPoint->gameObject().SetActive(on);
}

// The flag makes a second call during a reload harmless, so the timer isn't pushed back.
void HandAnimation::ReloadAnimation() {
    if (isReload) return;
    isReload = true;
    PlayFromStart(reloadClip);
    const float length = reloadClip.clip ? reloadClip.clip->length : 0.0f;
    _reloadEnd.Kill();
    // A clip of length 2 ends the reload after 1.4 seconds. The callback uses this object, so
    // OnDestroy kills the pending call.
    _reloadEnd = Platform::TweenEngine::Current()
                     .DelayedCall(0.7f * length, [this] { OnEndReload(); })
                     .SetTarget(this);
    ShowLaser(false);
}

// Ends what ReloadAnimation and the shoot controller's camera Wait began. Each part is guarded
// separately, so a missing magazine display still lets the camera go on.
void HandAnimation::OnEndReload() {
    isReload = false;
    auto* weapons = WeaponsBrain::Instance().get();
    BulletUI* magazine = Magazine();
    if (magazine && weapons && weapons->currentGun)
        magazine->ResetAllBullets(weapons->currentGun->MagazineSize());
    if (auto camera = CameraMove::Instance()) camera->EndWait();
    ShowLaser(true);
}

// Works from the current clip fields, so it must run before they are given another weapon's clips,
// or the old states are not found.
void HandAnimation::DestroyAllClips() {
    Platform::AnimationPlayer* player = Player();
    if (!player) return;
    for (const auto* clip : {&shootClip, &reloadClip, &idleClip, &walkClip})
        if (clip->clip) player->DestroyState(*clip->clip);
}

std::vector<std::string> CheckReloadClip(const GunData& gun) {
    if (gun.gunReloadAnim.clip && gun.gunReloadAnim.clip->length > 0.0f) return {};
    return {"weapon " + gun.gunName + ": the reload clip is missing or has no length"};
}
