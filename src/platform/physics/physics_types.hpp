#pragma once

namespace Platform {

// Makes the physics components creatable by name (BoxCollider, SphereCollider, CapsuleCollider,
// Rigidbody, and the abstract Collider for references), and hands the content loader the layer
// table, so that "layer": "Rat" resolves through Layers::NameToLayer.
void RegisterPhysicsTypes();

}  // namespace Platform
