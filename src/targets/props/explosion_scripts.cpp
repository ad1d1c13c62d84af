/*
 * Carries out a bullet's effect on a prop that is a barrel or a lamp, chosen by isGaslight. A lamp
 * only plays its fall, while a barrel goes through SetExplosion, which slows time, hides the prop,
 * collects the rats in reach, kills them and then throws the ragdolls those kills return. The
 * kills run through RatKillTrigger::Dead, so camera, score and level end are handled there.
 * CheckExplosion reports authoring gaps that the run-time code would pass over in silence.
 */
#include "targets/props/explosion_scripts.hpp"

#include "framework/level/level_brain.hpp"
#include "framework/sounds/sound_brain.hpp"
#include "platform/animation/animation_player.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/layers.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/tween/tween.hpp"
#include "targets/rats/ragdoll_force.hpp"
#include "targets/rats/rat_kill_trigger.hpp"

using Vantor::Core::Level::LevelBrain;
using Vantor::Core::Level::LevelHasEnded;
using Vantor::Core::Sounds::Enum_Sounds;
using Vantor::Core::Sounds::SoundBrain;

namespace {

void Play(Enum_Sounds sound) {
    if (auto sounds = SoundBrain::Instance()) sounds->PlaySound(sound);
}

}  // namespace

void ExplosionScripts::Reflect(Platform::FieldVisitor& v) {
    Component::Reflect(v);
    v("radius", radius);
    v("power", power);
    v("particleSystem", particleSystem);
    v("barrel", barrel);
    v("pointer", pointer);
    v("isGaslight", isGaslight);
    v("gaslightFalling", gaslightFalling);
}

// The sound and the count sit here and not in SetExplosion, so a direct call to SetExplosion gives
// a blast without either.
void ExplosionScripts::BulletArrived() {
    if (!isGaslight) {
        SetExplosion();
        Play(Enum_Sounds::ExplosiveBarrel);
    } else {
        if (auto* player = GetComponent<Platform::AnimationPlayer>()) player->Play(gaslightFalling);
        Play(Enum_Sounds::ObjectFire);
    }
    if (LevelBrain* level = LevelBrain::Instance().get()) level->CountExplosion();
}

void ExplosionScripts::SetExplosion() {
    // After the end a blast would slow time under the win screen.
    if (_exploded || LevelHasEnded()) return;
    // Set before any effect, so a call made during the blast returns at the guard.
    _exploded = true;

    // Untargeted: the restore outlives the barrel and its level, so slow motion never leaks into
    // the next level.
    Platform::Time::SetTimeScale(kSlowMotionScale);
    // Counted in game time, one second at scale 0.4 lasts 1 / 0.4 = 2.5 real seconds. A rat killed
    // by the blast also schedules a restore, after 0.5 seconds.
    Platform::TweenEngine::Current().DelayedCall(kSlowMotionSeconds,
                                                 [] { Platform::Time::SetTimeScale(1.0f); });
    Platform::Log::Debug("aaaaa");

    if (pointer) pointer->SetActive(false);
    if (particleSystem) particleSystem->Play();
    if (barrel) barrel->SetActive(false);
    if (auto* collider = GetComponent<Platform::Collider>()) collider->SetEnabled(false);

    // Inactive rats (other groups, the dead) are not in the world, so only the current group dies.
    std::vector<Platform::Collider*> found;
    // Collide makes the query report trigger colliders too. Reach is measured to the collider and
    // not to the rat's centre: with radius 5, a rat centred 5.3 metres away whose collider comes
    // within 4.9 is hit.
    Platform::PhysicsWorld::Current().OverlapSphere(transform().position(), radius,
                                                    Platform::Layers::GetMask({"Rat"}), found,
                                                    Platform::QueryTriggerInteraction::Collide);
    // A kill can move the camera on and wake the next group: hold the victims before killing.
    std::vector<Platform::Ref<RatKillTrigger>> victims;
    // The kill component must sit on the collider's own object. A rat with two colliders is listed
    // twice, and its second Dead call returns null.
    for (Platform::Collider* collider : found)
        if (auto* rat = collider->GetComponent<RatKillTrigger>()) victims.emplace_back(rat);
    for (const auto& rat : victims) {
        if (!rat) continue;
        Platform::Log::Debug("fare öldü");
        // Null comes back for a rat already dead, for one without a ragdoll, and for victims left
        // over once a kill has ended the level.
        if (Platform::SceneObject* copy = rat->Dead()) deadMouses.emplace_back(copy);
    }

    const Platform::Vector3 centre = transform().position();
    // A copy without a RagdollForce is left where it appeared; CheckRat reports such a ragdoll.
    for (const auto& copy : deadMouses)
        if (copy)
            if (auto* ragdoll = copy->GetComponent<RagdollForce>()) ragdoll->Force(kThrowPower, centre);
}

// An empty list means no problems. The marker, the effect and the intact model are not reported,
// since SetExplosion tests each before use.
std::vector<std::string> CheckExplosion(const ExplosionScripts& prop) {
    std::vector<std::string> problems;
    const std::string name = (prop.isGaslight ? "gas lamp " : "barrel ") + prop.gameObject().name();
    const auto* collider = prop.GetComponent<Platform::Collider>();
    if (!collider || !collider->isTrigger()) problems.push_back(name + " has no trigger collider");
    if (prop.isGaslight) {
        if (!prop.gaslightFalling.clip) problems.push_back(name + " has no fall clip");
        if (!prop.GetComponent<Platform::AnimationPlayer>())
            problems.push_back(name + " has no AnimationPlayer");
    } else if (!(prop.radius > 0.0f)) {
        // The negated comparison also catches NaN, which a test for radius <= 0 would let through.
        problems.push_back(name + " has no positive blast radius");
    }
    return problems;
}
