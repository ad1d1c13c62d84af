/*
 * Ties five concrete rendering types to the strings that name them in the type registry; Renderer
 * itself is left out, since its constructor is protected and it serves as a base.
 */
#include "platform/render/render_types.hpp"

#include "platform/core/type_registry.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/outline.hpp"
#include "platform/render/renderer.hpp"

namespace Platform {

void RegisterRenderTypes() {
    TypeRegistry::Register<Camera>("Camera");
    TypeRegistry::Register<Material>("Material");
    TypeRegistry::Register<MeshRenderer>("MeshRenderer");
    TypeRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    TypeRegistry::Register<Outline>("Outline");
}

}  // namespace Platform
