#include "targets/rats/ragdoll_force.hpp"

#include "platform/animation/animation_player.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_object.hpp"

void RagdollForce::Force2(Platform::Vector3 power) {
    if (ragdoll.empty() || !ragdoll.front()) return;
    ragdoll.front()->AddForce(power);
}

void RagdollForce::OnRaggdoll() {
    if (auto* animator = GetComponent<Platform::AnimationPlayer>()) animator->SetEnabled(false);
    const Platform::Vector3 centre = transform().position();
    for (const auto& body : ragdoll) {
        if (!body) continue;
        const int strength = Platform::Random::Range(1, 3);
        body->AddExplosionForce(static_cast<float>(strength), centre, 500.0f, 300.0f,
                                Platform::ForceMode::Impulse);
    }
}
