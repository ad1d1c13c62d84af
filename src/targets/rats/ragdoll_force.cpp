/*
 * Moves a rat's ragdoll in three ways: a tweened hop after a blast, a plain force on body 0, or an
 * impulse on every body. The hop and the impulse first switch off the animation components. During
 * the hop body 0 is kinematic, and physics takes it back when the tween completes.
 */
#include "targets/rats/ragdoll_force.hpp"

#include "platform/animation/animation_controller.hpp"
#include "platform/animation/animation_player.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/tween/transform_tweens.hpp"
#include "platform/tween/tween.hpp"
#include "shooting/aim/camera_move.hpp"

namespace {

// An animator or player left enabled would keep writing the bones and fight the physics.
void StopAnimating(Platform::SceneObject& object) {
    if (auto* animator = object.GetComponent<Platform::AnimationController>()) animator->SetEnabled(false);
    if (auto* player = object.GetComponent<Platform::AnimationPlayer>()) player->SetEnabled(false);
}

}  // namespace

void RagdollForce::Force(float power, Platform::Vector3 pos) {
    (void)power;
    (void)pos;
    Platform::Ref<Platform::RigidBody> body = ragdoll.empty() ? nullptr : ragdoll.front();
    // A kinematic body ignores gravity and forces, so physics does not pull against the tween.
    if (body) body->SetIsKinematic(true);
    StopAnimating(gameObject());

    const float up = Platform::Random::Range(0.5f, 1.0f);
    const float away = Platform::Random::Range(0.3f, 0.9f);
    Platform::Vector3 forward{};
    if (CameraMove* camera = CameraMove::Instance().get()) {
        const Platform::Vector3 f = camera->transform().forward();
        // A near-zero vector has no usable direction. With it, or without a camera, forward stays
        // zero and the hop goes straight up.
        if (f.magnitude() > 1e-5f) forward = f.normalized();
    }
    Platform::Transform& self = transform();
    // With up 0.8, away 0.5 and the camera facing (0, 0, 1), a ragdoll at (2, 0, 5) travels to (2,
    // 0.8, 5.5).
    const Platform::Vector3 to = self.position() + Platform::Vector3::up() * up + forward * away;
    // The tween dies with the ragdoll's transform (and so with the level).
    Platform::MoveTo(self, to, 0.4f).OnComplete([body] {
        if (body) body->SetIsKinematic(false);
    });
}

void RagdollForce::Force2(Platform::Vector3 power) {
    if (ragdoll.empty() || !ragdoll.front()) return;
    ragdoll.front()->AddForce(power);
}

void RagdollForce::OnRaggdoll() {
    StopAnimating(gameObject());
    const Platform::Vector3 centre = transform().position();
    // All bodies share one centre, but each draws its own strength.
    for (const auto& body : ragdoll) {
        if (!body) continue;
        const int strength = Platform::Random::Range(1, 3);
        body->AddExplosionForce(static_cast<float>(strength), centre, 500.0f, 300.0f,
                                Platform::ForceMode::Impulse);
    }
}
