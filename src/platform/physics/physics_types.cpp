/*
 * Registers the collider and body types under the names used to create them, and passes
 * Layers::NameToLayer as a function pointer, so a lookup searches the table as it stands at that
 * call.
 */
#include "platform/physics/physics_types.hpp"

#include "platform/content/layer_names.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/layers.hpp"
#include "platform/physics/rigid_body.hpp"

namespace Platform {

void RegisterPhysicsTypes() {
    TypeRegistry::Register<Collider>("Collider");
    TypeRegistry::Register<BoxCollider>("BoxCollider");
    TypeRegistry::Register<SphereCollider>("SphereCollider");
    TypeRegistry::Register<CapsuleCollider>("CapsuleCollider");
    TypeRegistry::Register<RigidBody>("Rigidbody");
    SetLayerNameLookup(&Layers::NameToLayer);
}

}  // namespace Platform
