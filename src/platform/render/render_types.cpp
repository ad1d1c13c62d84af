/*
 * Makes five rendering types creatable by name and has content checks reject a renderer whose
 * shape is not one of the known primitives.
 */
#include "platform/render/render_types.hpp"

#include <string>

#include "platform/content/content_checks.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/outline.hpp"
#include "platform/render/render_shape.hpp"
#include "platform/render/renderer.hpp"

namespace Platform {

namespace {

void CheckRenderer(const Renderer& renderer, FieldProblems& problems) {
    // No shape and a known name both pass. The match is exact, so "Cube" is reported as a problem,
    // with a message that ends "one of cube, sphere, capsule, cylinder, quad, or none".
    if (renderer.shape.empty() || ParseRenderShape(renderer.shape)) return;
    std::string known;
    for (std::string_view name : kRenderShapeNames) known += (known.empty() ? "" : ", ") + std::string(name);
    problems.Fail("shape", "'" + renderer.shape + "' is not a shape; one of " + known + ", or none");
}

}  // namespace

void RegisterRenderTypes() {
    TypeRegistry::Register<Camera>("Camera");
    TypeRegistry::Register<Material>("Material");
    TypeRegistry::Register<MeshRenderer>("MeshRenderer");
    TypeRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    TypeRegistry::Register<Outline>("Outline");
    ContentChecks::ForType<Renderer>(&CheckRenderer);
}

}  // namespace Platform
