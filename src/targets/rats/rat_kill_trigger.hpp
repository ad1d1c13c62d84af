#pragma once
// A rat's body and head trigger volumes. A "Bullet"-tagged body entering the body volume kills an
// ordinary rat and wounds a boss; entering the head volume kills any rat and counts a headshot.
// A kill replaces the animated rat by a posed ragdoll copy that belongs to the level, counts the
// rat, and reports it to the aim camera, which counts it off its group.
#include <string>
#include <vector>

#include "platform/animation/clip_transition.hpp"
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/transform.hpp"
#include "targets/shootable.hpp"

class HealthBar;

class RatKillTrigger : public Platform::Component, public IShootable {
  public:
    Platform::Ref<Platform::Transform> ratParent;  // the root: RatAnimation, skinned mesh at child 1
    bool isDead = false;
    Platform::Ref<Platform::SceneObject> deadMouse;  // the ragdoll template, skinned mesh at child 1
    bool isBoss = false;                             // a boss survives its first body hit
    bool _isBoss = false;                            // the boss took that hit
    Platform::ClipTransition hit;
    Platform::ClipTransition walk;
    Platform::ClipTransition idle;
    Platform::ClipTransition dead;
    Platform::Ref<HealthBar> healthBar;

    // The single kill operation: the ragdoll copy, or null when the rat was already dead, the
    // level has ended (nothing happens then) or the rat has no ragdoll template.
    Platform::SceneObject* Dead();
    // The headshot overlay, then the kill; a dead rat, or any rat once the level has ended, shows
    // nothing.
    void HeadShoot();
    void Walk();
    void Idle();
    // Alive and shown again; the boss flag, the animation's flag and the group counts stay.
    void ResetRat();

    bool IsAlive() const override { return !isDead; }
    bool IsMouse() const override { return true; }
    Platform::Vector3 AimPoint() const override { return VolumeCentre(*this); }
    // The centre of the first active head volume under the rat's root that kills this body.
    bool HeadPoint(Platform::Vector3& point) const override;
    bool PelletsPass() const override { return true; }

    void OnTriggerEnter(Platform::Collider& other) override { TriggerEntered(other); }
    void Reflect(Platform::FieldVisitor& v) override;

  protected:
    // Kills an ordinary rat; wounds a boss, which dies on its next hit.
    void BulletArrived() override;

  private:
    void PlayOnRat(const Platform::ClipTransition& clip);
    Platform::SceneObject* SpawnRagdoll();
};

class HeadShoot : public Platform::Component, public IShootable {
  public:
    Platform::Ref<RatKillTrigger> ratKillTrigger;

    // Alive while its body is: a head volume left active after the kill counts nothing.
    bool IsAlive() const override { return ratKillTrigger && ratKillTrigger->IsAlive(); }
    bool IsMouse() const override { return true; }
    Platform::Vector3 AimPoint() const override { return VolumeCentre(*this); }
    bool HeadPoint(Platform::Vector3& point) const override {
        point = AimPoint();
        return true;
    }
    bool PelletsPass() const override { return true; }

    void OnTriggerEnter(Platform::Collider& other) override { TriggerEntered(other); }
    void Reflect(Platform::FieldVisitor& v) override {
        Platform::Component::Reflect(v);
        v("ratKillTrigger", ratKillTrigger);
    }

  protected:
    // Kills any rat and counts a headshot.
    void BulletArrived() override;
};

// Authoring problems of a rat: its root, its animation, the skinned meshes of the rat and of its
// ragdoll (tagged "deadRat", with a RagdollForce) and bone lists of one length.
std::vector<std::string> CheckRat(const RatKillTrigger& rat);
