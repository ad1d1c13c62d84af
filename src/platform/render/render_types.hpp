#pragma once

namespace Platform {

// Makes the rendering assets and components creatable by name: Camera, Material, MeshRenderer,
// SkinnedMeshRenderer, Outline.
void RegisterRenderTypes();

}  // namespace Platform
