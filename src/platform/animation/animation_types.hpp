#pragma once

namespace Platform {

// Makes the animation assets and components creatable by name: AnimationClip, AnimationPlayer,
// SingleClipPlayer, AnimationController; registers the clips' content checks.
void RegisterAnimationTypes();

}  // namespace Platform
