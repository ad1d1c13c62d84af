#pragma once
// Props that react to bullets without exploding: a bottle that shatters into shards, and a
// treasure chest that opens once and adds its coins to the level's earnings. Once the level has
// ended neither reacts.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/ui_particle.hpp"
#include "targets/shootable.hpp"

class BrokeBottle : public Platform::Component, public IShootable {
  public:
    Platform::Ref<Platform::SceneObject> bottle1;       // intact
    Platform::Ref<Platform::SceneObject> brokenBottle;  // its direct children are the shards

    // Every bullet throws the shards again.
    bool IsAlive() const override { return true; }
    Platform::Vector3 AimPoint() const override { return VolumeCentre(*this); }

    void OnTriggerEnter(Platform::Collider& other) override { TriggerEntered(other); }
    void Reflect(Platform::FieldVisitor& v) override;

  protected:
    void BulletArrived() override;
};

class OpenableChest : public Platform::Component, public IShootable {
  public:
    Platform::Ref<Platform::Transform> targetPoint;  // where the interface's coin effect starts
    Platform::Ref<Platform::SceneObject> pointer;    // marker with a single-clip animation
    Platform::Ref<Platform::UIParticle> goldParticle;
    bool isOpen = false;

    static constexpr int kCoins = 500;

    // The lid (a single-clip animation on this object, held at speed 0) opens; the marker goes and
    // the interface's coin effect moves to the chest on screen.
    void OpenChest();

    // Opens once, and pays kCoins into the level's chest money.
    bool IsAlive() const override { return !isOpen; }
    Platform::Vector3 AimPoint() const override { return VolumeCentre(*this); }

    void Start() override;
    void OnTriggerEnter(Platform::Collider& other) override { TriggerEntered(other); }
    void Reflect(Platform::FieldVisitor& v) override;

  protected:
    void BulletArrived() override;
};

std::vector<std::string> CheckBottle(const BrokeBottle& bottle);
std::vector<std::string> CheckChest(const OpenableChest& chest);
