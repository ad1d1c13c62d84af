/*
 * Turns aim and touch input into bullets. The physics-step handler keeps the target point,
 * crosshair tint and close-up current while the camera is zoomed in; the frame handler places the
 * laser dot, fires and starts reloads. Both share the target fields, and a shot casts the ray
 * again just before using them. The equipped gun must be set before initialization or a weapon
 * change, since both read it for the magazine size and the prepared bullets.
 */
#include "shooting/firing/shoot_controller.hpp"

#include <algorithm>
#include <cmath>

#include "framework/level/level_brain.hpp"
#include "framework/pool/pool_brain.hpp"
#include "framework/sounds/sound_brain.hpp"
#include "framework/startup/game_brain.hpp"
#include "framework/states/states.hpp"
#include "framework/ui/ui_brain.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/physics_world.hpp"
#include "shooting/aim/camera_move.hpp"
#include "shooting/bullets/lerp_example.hpp"
#include "shooting/crosshair/crosshair_reticle.hpp"
#include "shooting/firing/bullet_mover.hpp"
#include "shooting/firing/bullet_ui.hpp"
#include "shooting/firing/my_haptic_controller.hpp"
#include "shooting/look/primary_touch.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "targets/shootable.hpp"

using Vantor::Core::States::GamePlayState;
using ZP = CameraMove::ZoomProgress;

namespace {

bool BonusLevel() {
    auto* brain = Vantor::Core::Level::LevelBrain::Instance().get();
    return brain && brain->currentLevel &&
           brain->currentLevel->levelType == Vantor::Core::Level::LevelType::Bonus;
}

GunData* CurrentGun() {
    WeaponsBrain* weapons = WeaponsBrain::Instance().get();
    return weapons ? weapons->currentGun.get() : nullptr;
}

bool GunNamed(std::string_view name) {
    GunData* gun = CurrentGun();
    return gun && gun->gunName == name;
}

// The first attachment with this exact name decides, and later ones are not looked at.
bool LaserInUse() {
    WeaponsBrain* weapons = WeaponsBrain::Instance().get();
    if (!weapons) return false;
    for (const auto& a : weapons->attachments)
        if (a && a->attachmentName == "lazer") return a->IsUsing();
    return false;
}

bool IsRat(const Platform::RaycastHit& hit) {
    Platform::Transform* t = hit.transform.get();
    const IShootable* target = t ? t->GetComponent<IShootable>() : nullptr;
    return target && target->IsMouse();
}

// Keeps the current alpha, so tinting doesn't undo a crosshair fade.
void SetCrosshairRgb(CrosshairReticle* crosshair, float r, float g, float b) {
    if (crosshair) crosshair->color = {r, g, b, crosshair->color.a};
}

// The interface isn't a component type, so each component is tried with a dynamic cast and the
// first match flies the bullet.
IBulletMover* MoverOf(Platform::SceneObject& bullet) {
    for (const auto& c : bullet.components())
        if (auto* mover = dynamic_cast<IBulletMover*>(c.get())) return mover;
    return nullptr;
}

}  // namespace

void ShootController::Reflect(Platform::FieldVisitor& v) {
    Component::Reflect(v);
    v("shootPoint", shootPoint);
    v("layerMask", layerMask);
    v("handAnimation", handAnimation);
}

// Without a gun the result is 0, which GameUpdate treats as no magazine, so it never starts a
// reload.
int ShootController::MagazineForLevel() const {
    CameraMove* camera = CameraMove::Instance().get();
    if (BonusLevel() || (camera && camera->unlimitedAmmo)) return 9'999'999;
    GunData* gun = CurrentGun();
    return gun ? gun->MagazineSize() : 0;
}

// The flag makes repeated calls harmless: handlers are added once, and removed only if they were
// added.
void ShootController::Subscribe(bool on) {
    GamePlayState* gameplay = GamePlayState::Instance();
    if (on && !_subscribed) {
        gameplay->Gameplay_OnFixedExecuted.Add<&ShootController::GameFixedUpdate>(this);
        gameplay->Gameplay_OnExecuted.Add<&ShootController::GameUpdate>(this);
    } else if (!on && _subscribed) {
        gameplay->Gameplay_OnFixedExecuted.Remove<&ShootController::GameFixedUpdate>(this);
        gameplay->Gameplay_OnExecuted.Remove<&ShootController::GameUpdate>(this);
    }
    _subscribed = on;
}

int BulletsInFlightAtMost(const GunData& gun) {
    const LerpExample* flight = gun.bullet ? gun.bullet->GetComponent<LerpExample>() : nullptr;
    // A flight of 0.5 s with a 0.02 s physics step gives 0.54 s. Divided by 0.17 that is about
    // 3.2, rounded up to 4, plus one makes 5 bullets. A bullet without the flight component counts
    // as flying for 1 s.
    const float lifetime =
        (flight ? std::max(flight->lerpTime, 0.0f) : 1.0f) + 2.0f * Platform::Time::fixedDeltaTime();
    return static_cast<int>(std::ceil(lifetime / ShootController::kAutoInterval)) + 1;
}

void ShootController::WarmBullets() const {
    GunData* gun = CurrentGun();
    auto pools = Vantor::Core::Pool::PoolBrain::Instance();
    // Bullets fly as children of the level, whose root this controller sits under.
    if (gun && gun->bullet && pools)
        pools->WarmCopies(*gun->bullet, BulletsInFlightAtMost(*gun), &transform().root()->gameObject());
}

// The magazine is set before subscribing, because the frame handler compares the shot count with
// it.
void ShootController::Initialie() {
    WarmBullets();
    magazine = MagazineForLevel();
    Subscribe(true);
}

void ShootController::OnDestroy() {
    Subscribe(false);
    _lock.Kill();
}

// Starts the new weapon with a full magazine and no waiting time. isAuto is cleared by hand
// because the delayed call that would have cleared it is killed here.
void ShootController::OnWeaponChange() {
    WarmBullets();
    magazine = MagazineForLevel();
    auto* ui = Vantor::Core::UI::UIBrain::Instance().get();
    GunData* gun = CurrentGun();
    if (ui && ui->bulletController && gun) ui->bulletController->ResetAllBullets(gun->MagazineSize());
    reloadCount = 0;
    isFire = true;
    isAuto = false;
    _lock.Kill();
}

// Only raises the magazine; the shot count stays as it is. A later Initialie or OnWeaponChange
// works the size out again.
void ShootController::CheckUnlimitedAmmo() {
    CameraMove* camera = CameraMove::Instance().get();
    if (camera && camera->unlimitedAmmo) magazine = 999'999;
}

::FovController* ShootController::FovController() const {
    CameraMove* camera = CameraMove::Instance().get();
    return camera ? camera->FovController.get() : nullptr;
}

// Returns false without a camera and then leaves the hit untouched, so callers should read it only
// after true.
bool ShootController::CastAim(Platform::RaycastHit& hit) const {
    CameraMove* camera = CameraMove::Instance().get();
    if (!camera) return false;
    const Platform::Transform& eye = camera->transform();
    return Platform::PhysicsWorld::Current().Raycast(eye.position(), eye.forward(), Platform::Mathf::Infinity,
                                                     layerMask, hit);
}

void ShootController::GameFixedUpdate() {
    CameraMove* camera = CameraMove::Instance().get();
    if (!camera) return;
    CrosshairReticle* crosshair = camera->crosshair.get();
    if (camera->zoomProgress != ZP::ZoomIn) {
        SetCrosshairRgb(crosshair, 1, 1, 1);
        // The next aim starts from the plain view: its first rat gets the close-up again.
        isZoomIn = false;
        return;
    }
    TakeAim();
}

// Uses the camera without a check, so it may only be called after GameFixedUpdate has found one.
void ShootController::TakeAim() {
    CameraMove* camera = CameraMove::Instance().get();
    CrosshairReticle* crosshair = camera->crosshair.get();
    ::FovController* fovController = camera->FovController.get();
    Platform::RaycastHit hit;
    const bool found = CastAim(hit);
    if (found && IsRat(hit)) {
        _target = hit.point;
        targetHitInfo = hit;
        // This flag lets the close-up start once per rat sighting, not again at every physics step
        // while the rat stays under the crosshair.
        if (!isZoomIn) {
            isZoomIn = true;
            if (BonusLevel()) {
                SetCrosshairRgb(crosshair, 1, 0, 0);
            } else if (!GunNamed("sniper") && fovController) {
                // The tint follows the zoom: a t of 0.25 gives green and blue 0.75, and 1 gives
                // pure red. The callback runs over later frames, so it looks the camera up again
                // instead of keeping a pointer that may have died.
                fovController->SetFov(35.0f, 0.2f, nullptr, [](float t) {
                    if (CameraMove* c = CameraMove::Instance().get())
                        SetCrosshairRgb(c->crosshair.get(), 1, 1 - t, 1 - t);
                });
            }
        }
        lastTargetisMouse = true;
        camera->crossAirSpeed = 7.0f;
        return;
    }
    // When the ray hits nothing, the last point stays as the target, so a shot into empty space
    // still has somewhere to fly.
    if (found) {
        _target = hit.point;
        targetHitInfo = hit;
    }
    // Runs once when the aim leaves a rat: the view returns to the camera's own field of view
    // while the crosshair goes from red back to white.
    if (isZoomIn) {
        if (fovController)
            fovController->SetFov(camera->fov, 0.2f, nullptr, [](float t) {
                if (CameraMove* c = CameraMove::Instance().get())
                    SetCrosshairRgb(c->crosshair.get(), 1, t, t);
            });
        isZoomIn = false;
    }
    lastTargetisMouse = false;
    camera->crossAirSpeed = 0.0f;
}

// isAuto is true while the next shot must wait. Killing the earlier call keeps an old, shorter
// wait from ending the new one early.
void ShootController::Lock(float seconds) {
    isAuto = true;
    _lock.Kill();
    _lock = Platform::TweenEngine::Current().DelayedCall(seconds, [this] { isAuto = false; }).SetTarget(this);
}

// Flies to the stored target, so the caller must refresh the target fields first. Without a shoot
// point the bullet starts at the camera.
void ShootController::FireBullet() {
    GunData* gun = CurrentGun();
    CameraMove* camera = CameraMove::Instance().get();
    if (!gun || !gun->bullet || !camera) return;
    const Platform::Vector3 start = shootPoint ? shootPoint->position() : camera->transform().position();
    // Bullets belong to the level, so that none outlives it.
    auto* level = Vantor::Core::Level::LevelBrain::Instance().get();
    Platform::Transform* owner =
        level && level->currentLevelObject ? &level->currentLevelObject->transform() : nullptr;
    auto pools = Vantor::Core::Pool::PoolBrain::Instance();
    Platform::SceneObject* bullet =
        pools ? pools->SpawnCopy(*gun->bullet, start, camera->transform().rotation(), owner)
              : Platform::Instantiate(*gun->bullet, start, camera->transform().rotation(), owner);
    IBulletMover* mover = MoverOf(*bullet);
    if (!mover) {
        Platform::Log::Error("[ShootController] The bullet of " + gun->gunName +
                             " has nothing that flies it.");
        // The useless copy goes back the way it came: to the pool if one supplied it, otherwise it
        // is destroyed.
        if (pools)
            pools->ReturnCopy(*bullet);
        else
            Platform::Destroy(bullet);
        return;
    }
    mover->InitBullet(start, _target, targetHitInfo, lastTargetisMouse);
}

// The laser dot is updated before the game state test, so it depends only on the attachment and
// the UI, not on whether shooting is allowed.
void ShootController::GameUpdate() {
    CameraMove* camera = CameraMove::Instance().get();
    auto* ui = Vantor::Core::UI::UIBrain::Instance().get();
    if (LaserInUse() && ui && ui->laserPoint) {
        Platform::RaycastHit hit;
        if (CastAim(hit)) {
            // The small offset along the normal keeps the dot from lying in the surface and
            // flickering against it.
            ui->laserPoint->SetPosition(hit.point + hit.normal * 0.01f);
            ui->laserPoint->SetRotation(Platform::Quaternion::LookRotation(hit.normal));
        }
    }
    auto* game = Vantor::Core::GameBrain::Instance().get();
    if (!game || game->CurrentState() != GamePlayState::Instance() || !camera) return;

    GunData* gun = CurrentGun();
    const bool reloading = handAnimation && handAnimation->isReload;
    const ZP state = camera->zoomProgress;
    // The loading states count as raised too, so a quick release can fire before the zoom is
    // complete.
    if (state == ZP::ZoomIn || state == ZP::SekmeLoading || state == ZP::ZoomInLoading) {
        const bool automatic = gun && gun->isAutoShot;
        // A zero target means nothing has been aimed at yet, so no shot is fired. isFire allows
        // one release shot per raise, and isAuto keeps the minimum interval between shots.
        if (PrimaryTouch::Ended() && !automatic && isFire && _target.sqrMagnitude() >= 1e-10f && !isAuto &&
            !reloading) {
            Lock(kReleaseInterval);
            // The stored point dates from the last physics step and the view may have turned
            // since, so the ray is cast again for this frame.
            Platform::RaycastHit hit;
            if (CastAim(hit)) {
                _target = hit.point;
                targetHitInfo = hit;
            }
            if (auto sounds = Vantor::Core::Sounds::SoundBrain::Instance(); sounds && gun)
                sounds->PlaySound(gun->fireSound);
            if (handAnimation) handAnimation->ShootAnim();
            if (auto haptics = MyHapticController::Instance()) haptics->MediumHaptic();
            isFire = false;
            FireBullet();
            reloadCount += 1;
            // With a magazine of 5, the fifth shot brings the count to 5 and sets this in the same
            // frame, before the reload test below.
            if (reloadCount >= magazine) camera->isFarLook = true;
        }
        // automatic is true only when a gun exists, which is why the gun is used below without
        // another check.
        if (!isAuto && automatic) {
            Lock(kAutoInterval);
            Platform::RaycastHit hit;
            if (CastAim(hit)) {
                _target = hit.point;
                targetHitInfo = hit;
            }
            if (auto sounds = Vantor::Core::Sounds::SoundBrain::Instance()) sounds->PlaySound(gun->fireSound);
            if (handAnimation) handAnimation->ShootAnim();
            FireBullet();
        }
    } else {
        // Leaving the raised states is what allows the next release shot.
        isFire = true;
    }

    // An empty magazine reloads in two stages: while the weapon is raised the camera is asked to
    // zoom out each frame, and once it is out the reload begins.
    if (magazine > 0 && reloadCount >= magazine && !BonusLevel()) {
        if (camera->zoomProgress == ZP::ZoomOut) {
            if (handAnimation) handAnimation->ReloadAnimation();
            camera->Wait();
            // Clearing the count at once keeps this block from starting the reload again next
            // frame. The camera's wait lasts until OnEndReload ends it.
            reloadCount = 0;
        } else {
            camera->ZoomOut();
        }
    }
}

// A missing bullet is reported first, because the second test looks through the bullet's
// components.
std::vector<std::string> CheckBulletTemplate(const GunData& gun) {
    if (!gun.bullet) return {"weapon " + gun.gunName + " has no bullet"};
    if (!MoverOf(*gun.bullet)) return {"the bullet of weapon " + gun.gunName + " has nothing that flies it"};
    return {};
}
