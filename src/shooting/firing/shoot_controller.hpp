#pragma once
// When a shot is fired and at what: while the weapon is raised a ray from the camera finds what
// the crosshair points at every physics step; a release fires one bullet there, an automatic
// weapon fires on its own. Counts the magazine and starts the reload.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/tween/tween.hpp"
#include "shooting/firing/hand_animation.hpp"

class FovController;

class ShootController : public Platform::Component {
  public:
    // Shortest times between two shots: a release, and an automatic weapon's own fire.
    static constexpr float kReleaseInterval = 0.35f;
    static constexpr float kAutoInterval = 0.17f;

    Platform::Vector3 _target{};
    Platform::RaycastHit targetHitInfo;
    Platform::Ref<Platform::Transform> shootPoint;
    int layerMask = ~0;
    Platform::Ref<HandAnimation> handAnimation;
    bool lastTargetisMouse = false;
    bool isZoomIn = false;
    int magazine = 0;
    int reloadCount = 0;
    bool isFire = true;
    bool isAuto = false;

    void Initialie();
    void OnWeaponChange();
    void CheckUnlimitedAmmo();
    ::FovController* FovController() const;

    void GameFixedUpdate();
    void GameUpdate();

    void OnDestroy() override;
    void Reflect(Platform::FieldVisitor& v) override;

  private:
    int MagazineForLevel() const;
    bool CastAim(Platform::RaycastHit& hit) const;
    void TakeAim();
    void FireBullet();
    void Lock(float seconds);
    // The bullets of the equipped weapon made ahead: as many as can be in the air at once.
    void WarmBullets() const;
    void Subscribe(bool on);
    bool _subscribed = false;
    Platform::Tween _lock;
};

class GunData;
// The most bullets of `gun` in the air at once: a bullet lives for its flight, the physics step it
// lands in and the rest of that frame, and the fastest fire adds one every kAutoInterval.
int BulletsInFlightAtMost(const GunData& gun);
// Authoring problems of a weapon's bullet: it must carry something that flies it.
std::vector<std::string> CheckBulletTemplate(const GunData& gun);
