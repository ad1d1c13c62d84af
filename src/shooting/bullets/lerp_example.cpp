/*
 * Moves bullets and shotgun pellets and applies what happens where they hit. A bullet gets its end
 * point and hit from InitBullet before it flies: FixedUpdate interpolates towards the end and
 * calls Land once, which applies the stored hit and destroys the bullet. A pellet has no such plan
 * and casts a short ray ahead as it goes. Both leave their traces through Spawn and Mark, which do
 * nothing when there is no pool.
 */
#include "shooting/bullets/lerp_example.hpp"

#include <array>
#include <cmath>
#include <string_view>

#include "framework/pool/pool_brain.hpp"
#include "framework/sounds/sound_brain.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/physics_world.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "targets/rats/ragdoll_force.hpp"
#include "targets/shootable.hpp"

using Vantor::Core::Pool::Enum_PoolObject;
using Vantor::Core::Pool::PoolBrain;

namespace {

// The book tag is in this list but not in the pellets' list below: a bullet leaves no decal on a
// book, while the tag alone does not let a pellet through.
constexpr std::array<std::string_view, 6> kNoDecalTags{"Bullet",   "Barrel", "book",
                                                       "Gaslight", "Food",   "deadRat"};
constexpr std::array<std::string_view, 5> kPelletPassTags{"Bullet", "Barrel", "Gaslight", "Food", "deadRat"};

template <std::size_t N>
bool HasAnyTag(const Platform::SceneObject& object, const std::array<std::string_view, N>& tags) {
    for (std::string_view tag : tags)
        if (object.CompareTag(tag)) return true;
    return false;
}

Platform::SceneObject* Spawn(Enum_PoolObject pool, Platform::Vector3 at) {
    PoolBrain* pools = PoolBrain::Instance().get();
    return pools ? pools->SpawnObject(pool, at) : nullptr;
}

// A decal lifted just off the surface, facing out of it, riding along with what was hit.
void Mark(const Platform::RaycastHit& hit) {
    PoolBrain* pools = PoolBrain::Instance().get();
    if (!pools) return;
    Platform::SceneObject* decal = pools->SpawnObject(Enum_PoolObject::BulletDecalProjector, hit.point,
                                                      Platform::Quaternion::identity());
    if (!decal) return;
    decal->transform().SetPosition(hit.point + hit.normal * 0.01f);
    decal->transform().SetRotation(UpAlong(hit.normal));
    if (hit.transform) decal->transform().SetParent(hit.transform.get(), true);
}

}  // namespace

// Turns by the angle between up and the normal, about their cross product. For normal (1, 0, 0)
// the dot is 0, so the result is 90 degrees about (0, 0, -1), which carries up onto the normal.
Platform::Quaternion UpAlong(Platform::Vector3 normal) {
    const Platform::Vector3 up = Platform::Vector3::up();
    const float length = normal.magnitude();
    if (length < 1e-6f) return Platform::Quaternion::identity();
    const Platform::Vector3 n = normal / length;
    // Rounding can push the dot slightly outside -1 to 1, where acos returns NaN.
    const float dot = Platform::Mathf::Clamp(Platform::Vector3::Dot(up, n), -1.0f, 1.0f);
    if (dot > 0.99999f) return Platform::Quaternion::identity();
    // Opposite vectors have a near-zero cross product and so give no usable axis; right is
    // perpendicular to up, so half a turn about it works.
    if (dot < -0.99999f) return Platform::Quaternion::AngleAxis(180.0f, Platform::Vector3::right());
    const float degrees = std::acos(dot) * Platform::Mathf::Rad2Deg;
    return Platform::Quaternion::AngleAxis(degrees, Platform::Vector3::Cross(up, n));
}

// Until this is called isLerping is false and FixedUpdate does nothing. Resetting the time and
// both flags lets the same component be launched again.
void LerpExample::InitBullet(Platform::Vector3 startPosInput, Platform::Vector3 endPosInput,
                             const Platform::RaycastHit& hit, bool _isMouse) {
    transform().SetPosition(startPosInput);
    startPos = transform().position();
    endPos = endPosInput;
    isDestroy = false;
    isLerping = true;
    if (rb) rb->SetVelocity(Platform::Vector3::zero());
    currentLerpTime = 0.0f;
    isMouse = _isMouse;
    hitInfo = hit;
}

void LerpExample::FixedUpdate() {
    if (!isLerping) return;
    currentLerpTime += Platform::Time::deltaTime();
    if (currentLerpTime > lerpTime) {
        currentLerpTime = lerpTime;
        isLerping = false;
    }
    // A flight time of 0 or less has nothing to travel through: it arrives at once.
    const float r = lerpTime > 0.0f ? currentLerpTime / lerpTime : 1.0f;
    const Platform::Vector3 to = startPos + (endPos - startPos) * Platform::Mathf::Clamp01(r);
    if (rb)
        rb->MovePosition(to);
    else
        transform().SetPosition(to);
    // Summed steps can end a hair short of lerpTime without passing it, so 0.998 counts as
    // arrival. isLerping may then still be true; isDestroy stops a second landing if another step
    // comes before the object is gone.
    if (r > 0.998f && !isDestroy) Land(to);
}

void LerpExample::Land(Platform::Vector3 here) {
    Spawn(Enum_PoolObject::GunImpact, endPos);
    const Platform::Vector3 up = Platform::Vector3::up();
    // What was hit may have been destroyed during the flight: the steps that need it are skipped.
    Platform::Collider* collider = hitInfo.collider.get();
    Platform::Transform* hitTransform = hitInfo.transform.get();
    // Points from the hit object's position to the bullet, so subtracting it pushes the object
    // away. An offset of (0.1, 0, 0) gives the body below a force of (-22, 20, 0).
    const Platform::Vector3 offset =
        hitTransform ? here - hitTransform->position() : Platform::Vector3::zero();

    // isMouse was fixed at the shot: with a rat under the aim there is no miss sound, decal or
    // body push, but the tag cases further down still run.
    if (!isMouse) {
        WeaponsBrain* weapons = WeaponsBrain::Instance().get();
        auto sounds = Vantor::Core::Sounds::SoundBrain::Instance();
        if (weapons && weapons->currentGun && sounds) sounds->PlaySound(weapons->currentGun->missSound);
        if (collider && !HasAnyTag(collider->gameObject(), kNoDecalTags)) Mark(hitInfo);
        if (Platform::RigidBody* body = hitInfo.rigidbody.get(); body && hitTransform)
            body->AddForce(up * 20.0f - offset * 220.0f);
    }
    if (collider && hitTransform) {
        Platform::SceneObject& object = collider->gameObject();
        if (object.CompareTag("deadRat")) {
            Platform::Log::Debug("saaaa");
            if (auto* ragdoll = object.GetComponentInParent<RagdollForce>())
                ragdoll->Force2(up * 200.0f - offset * 220.0f);
        } else if (object.CompareTag("book")) {
            if (auto* body = object.GetComponent<Platform::RigidBody>()) {
                // Away from the bullet by 30 to 80 units per unit of offset, up by 50 to 149.
                const int away = -Platform::Random::Range(30, 80);
                const int lift = Platform::Random::Range(50, 150);
                body->AddForce(offset * static_cast<float>(away) + up * static_cast<float>(lift));
            }
        }
    }
    isDestroy = true;
    Platform::Destroy(&gameObject());
}

void ShotgunBullet::Awake() {
    speed = Platform::Random::Range(0.0f, 5.0f);
}

void ShotgunBullet::FixedUpdate() {
    if (isRay) {
        Platform::Destroy(&gameObject());
        return;
    }
    Platform::Transform& self = transform();
    const Platform::Vector3 forward = self.forward();
    self.SetPosition(self.position() + forward * Platform::Time::deltaTime() * speed);
    Platform::RaycastHit hit;
    // The ray starts at the position just reached. At speed 5 and a 0.02 s step the pellet covers
    // 0.1, less than the 0.35 reach, so it meets a surface before crossing it.
    if (!Platform::PhysicsWorld::Current().Raycast(self.position(), forward, hit, 0.35f)) return;
    targetHit = hit;
    Platform::Collider* collider = hit.collider.get();
    if (!collider) return;
    Platform::SceneObject& object = collider->gameObject();
    // Pellets pass through rats and loose things; only the scenery keeps a mark.
    const IShootable* target = object.GetComponent<IShootable>();
    if ((target && target->PelletsPass()) || HasAnyTag(object, kPelletPassTags)) return;
    Spawn(Enum_PoolObject::GunImpact, hit.point);
    Mark(hit);
    isRay = true;
}

std::vector<std::string> CheckLerpBullet(const Platform::SceneObject& bullet) {
    std::vector<std::string> problems;
    const auto* mover = bullet.GetComponent<LerpExample>();
    if (!mover) return problems;
    const std::string name = "bullet " + bullet.name();
    if (!bullet.CompareTag("Bullet")) problems.push_back(name + " is not tagged Bullet");
    // FixedUpdate drives rb with MovePosition; a body that is not kinematic would also be moved by
    // forces and gravity.
    if (!mover->rb || !mover->rb->isKinematic()) problems.push_back(name + " has no kinematic body");
    if (!bullet.GetComponent<Platform::Collider>()) problems.push_back(name + " has no collider");
    return problems;
}
