#pragma once

namespace Platform {

// Makes the animation assets and components creatable by name: AnimationClip, AnimationPlayer,
// SingleClipPlayer, AnimationController.
void RegisterAnimationTypes();

}  // namespace Platform
