/*
 * Gives two props their reaction to a bullet. A bottle swaps its intact model for the broken one
 * and pushes each shard at random, again on every hit. A chest marks itself open, plays its lid,
 * sound and coin effects through OpenChest, and then pays the level. References are tested before
 * use, so an incomplete prop loses only part of its reaction, and CheckBottle and CheckChest
 * report the gaps that matter.
 */
#include "targets/props/props.hpp"

#include "framework/level/level_brain.hpp"
#include "framework/sounds/sound_brain.hpp"
#include "framework/ui/ui_brain.hpp"
#include "platform/animation/single_clip_player.hpp"
#include "platform/core/random.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/render/camera.hpp"

using Vantor::Core::Level::LevelBrain;

namespace {

// Both props react in OnTriggerEnter, so the collider has to be a trigger and has to sit on the
// prop's own object.
void CheckTrigger(const Platform::Component& prop, const std::string& name,
                  std::vector<std::string>& problems) {
    const auto* collider = prop.GetComponent<Platform::Collider>();
    if (!collider || !collider->isTrigger()) problems.push_back(name + " has no trigger collider");
}

}  // namespace

void BrokeBottle::Reflect(Platform::FieldVisitor& v) {
    Component::Reflect(v);
    v("bottle1", bottle1);
    v("brokenBottle", brokenBottle);
}

// On later hits the swap changes nothing and only the pushes repeat. Without a broken model the
// bottle just disappears.
void BrokeBottle::BulletArrived() {
    if (bottle1) bottle1->SetActive(false);
    if (!brokenBottle) return;
    brokenBottle->SetActive(true);
    for (int i = 0; i < brokenBottle->childCount(); ++i) {
        auto* shard = brokenBottle->child(i)->GetComponent<Platform::RigidBody>();
        if (!shard) continue;
        // The lowest y is 3, so every shard gets some upward push, while x and z can take either
        // sign. A draw of -12, 7 and 4 becomes the force {-12, 7, 4}.
        const int x = Platform::Random::Range(-20, 20);
        const int y = Platform::Random::Range(3, 15);
        const int z = Platform::Random::Range(-15, 15);
        shard->AddForce({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    }
}

void OpenableChest::Reflect(Platform::FieldVisitor& v) {
    Component::Reflect(v);
    v("targetPoint", targetPoint);
    v("pointer", pointer);
    v("goldParticle", goldParticle);
    // Reflected with the authored fields: a chest loaded with it true reports IsAlive as false
    // from the start.
    v("isOpen", isOpen);
}

void OpenableChest::Start() {
    if (!pointer) return;
    if (auto* marker = pointer->GetComponent<Platform::SingleClipPlayer>()) marker->Play();
}

void OpenableChest::BulletArrived() {
    // IsAlive turns false before the effects and the payment, which is what limits the chest to
    // one payout of 500 coins.
    isOpen = true;
    OpenChest();
    if (LevelBrain* level = LevelBrain::Instance().get()) level->AddChestMoney(kCoins);
}

// Plays the effects only. It neither sets isOpen nor pays, so a direct call leaves the chest a
// live target.
void OpenableChest::OpenChest() {
    if (auto* lid = GetComponent<Platform::SingleClipPlayer>()) {
        // The speed is raised along with Play, because a clip held at speed 0 would stay on one
        // frame.
        lid->SetSpeed(1.0f);
        lid->Play();
    }
    if (pointer) pointer->SetActive(false);
    if (auto sounds = Vantor::Core::Sounds::SoundBrain::Instance())
        sounds->PlaySound(Vantor::Core::Sounds::Enum_Sounds::Chest);
    if (goldParticle) goldParticle->Play();
    auto* ui = Vantor::Core::UI::UIBrain::Instance().get();
    Platform::Camera* camera = Platform::Camera::main();
    if (ui && ui->goldParticle && camera && targetPoint) {
        const Platform::Vector3 screen = camera->WorldToScreenPoint(targetPoint->position());
        // The depth is dropped because the interface is flat: a screen point of (540, 960, 12)
        // puts the effect at (540, 960, 0).
        ui->goldParticle->transform().SetPosition({screen.x, screen.y, 0.0f});
    }
}

std::vector<std::string> CheckBottle(const BrokeBottle& bottle) {
    std::vector<std::string> problems;
    const std::string name = "bottle " + bottle.gameObject().name();
    CheckTrigger(bottle, name, problems);
    if (!bottle.bottle1) problems.push_back(name + " has no intact bottle");
    if (!bottle.brokenBottle) problems.push_back(name + " has no broken bottle");
    return problems;
}

// The marker and the chest's own particle effect are optional and go unreported. A missing target
// point is reported because the interface's coin effect would stay where it was.
std::vector<std::string> CheckChest(const OpenableChest& chest) {
    std::vector<std::string> problems;
    const std::string name = "chest " + chest.gameObject().name();
    CheckTrigger(chest, name, problems);
    if (!chest.GetComponent<Platform::SingleClipPlayer>()) problems.push_back(name + " has no lid animation");
    if (!chest.targetPoint) problems.push_back(name + " has no target point");
    return problems;
}
