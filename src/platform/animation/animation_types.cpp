/*
 * Enters the animation asset and components in the TypeRegistry under the names they are created
 * by, then has RegisterAnimationChecks add the content checks, so that one call sets up both
 * creation and checking.
 */
#include "platform/animation/animation_types.hpp"

#include "platform/animation/animation_checks.hpp"
#include "platform/animation/animation_clip.hpp"
#include "platform/animation/animation_controller.hpp"
#include "platform/animation/animation_player.hpp"
#include "platform/animation/single_clip_player.hpp"
#include "platform/core/type_registry.hpp"

namespace Platform {

void RegisterAnimationTypes() {
    TypeRegistry::Register<AnimationClip>("AnimationClip");
    TypeRegistry::Register<AnimationPlayer>("AnimationPlayer");
    TypeRegistry::Register<SingleClipPlayer>("SingleClipPlayer");
    TypeRegistry::Register<AnimationController>("AnimationController");
    RegisterAnimationChecks();
}

}  // namespace Platform
