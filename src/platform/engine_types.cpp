/*
 * Registers the component and asset types of the engine's modules by calling each module's own
 * registration function in turn, in a fixed order: animation, audio, render, physics, input, UI,
 * calendar.
 */
#include "platform/engine_types.hpp"

#include "platform/animation/animation_types.hpp"
#include "platform/audio/audio_types.hpp"
#include "platform/calendar/daily_calendar.hpp"
#include "platform/input/input_types.hpp"
#include "platform/physics/physics_types.hpp"
#include "platform/render/render_types.hpp"
#include "platform/ui/ui_types.hpp"

namespace Platform {

void RegisterEngineTypes() {
    RegisterAnimationTypes();
    RegisterAudioTypes();
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    RegisterInputTypes();
    RegisterUiTypes();
    RegisterCalendarTypes();
}

}  // namespace Platform
