#pragma once
// An explosive barrel or a hanging gas lamp. A bullet entering a barrel's trigger volume blows it
// up once: a short slow motion, its effect, and every living rat within `radius` killed and its
// ragdoll thrown. A lamp falls on every bullet and keeps its collider. Both count as explosions.
// Once the level has ended neither reacts.
#include <string>
#include <vector>

#include "platform/animation/clip_transition.hpp"
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/ui_particle.hpp"
#include "targets/shootable.hpp"

class ExplosionScripts : public Platform::Component, public IShootable {
  public:
    float radius = 5.0f;  // metres
    float power = 10.0f;  // authored, unused
    Platform::Ref<Platform::UIParticle> particleSystem;
    Platform::Ref<Platform::SceneObject> barrel;   // the intact model, hidden by the blast
    Platform::Ref<Platform::SceneObject> pointer;  // the marker shown until the prop goes off
    bool isGaslight = false;
    Platform::ClipTransition gaslightFalling;
    std::vector<Platform::Ref<Platform::SceneObject>> deadMouses;  // ragdolls made by the blast

    // Game-time scale while a blast plays, and how long (game seconds) until it is restored.
    static constexpr float kSlowMotionScale = 0.4f;
    static constexpr float kSlowMotionSeconds = 1.0f;
    static constexpr float kThrowPower = 0.7f;

    void SetExplosion();
    bool IsExploded() const { return _exploded; }

    // A lamp falls on every bullet; a barrel goes off once.
    bool IsAlive() const override { return isGaslight || !_exploded; }
    Platform::Vector3 AimPoint() const override { return VolumeCentre(*this); }

    void OnTriggerEnter(Platform::Collider& other) override { TriggerEntered(other); }
    void Reflect(Platform::FieldVisitor& v) override;

  protected:
    void BulletArrived() override;

  private:
    // Two bullets can enter in one physics step, before the disabled collider takes effect.
    bool _exploded = false;
};

// Authoring problems of a barrel or lamp: a positive radius, a trigger collider on its object, the
// lamp's fall clip and the player that plays it.
std::vector<std::string> CheckExplosion(const ExplosionScripts& prop);
