#pragma once
// Puts a copy of a template back into the state a fresh copy starts in, without creating anything:
// every transform's local placement, every authored field of every component (references inside
// the tree pointing at the copy's own objects), the children's active flags and the components'
// enabled flags. Runtime state that no field holds is the components' own business (a rigid body
// starts at rest when it rejoins the physics world).
#include "platform/core/scene_object.hpp"

namespace Vantor::Core::Pool {

// False, leaving the copy partly reset, when its tree no longer matches the template's (children
// or components were added or removed): such a copy cannot pass for a fresh one.
bool ResetToTemplate(Platform::SceneObject& copy, const Platform::SceneObject& prefab);

}  // namespace Vantor::Core::Pool
