#include "game_types.hpp"

#include "framework/register_core.hpp"
#include "framework/register_loading.hpp"
#include "framework/register_pool_sound_weapon.hpp"
#include "platform/animation/animation_types.hpp"
#include "platform/audio/audio_types.hpp"
#include "platform/input/input_types.hpp"
#include "platform/physics/physics_types.hpp"
#include "platform/render/render_types.hpp"
#include "platform/ui/ui_types.hpp"

namespace ratshot {

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Platform::RegisterAnimationTypes();
    Platform::RegisterAudioTypes();
    Platform::RegisterRenderTypes();
    Platform::RegisterPhysicsTypes();
    Platform::RegisterInputTypes();
    Platform::RegisterUiTypes();
    RegisterFrameworkCoreTypes();
    RegisterPoolSoundWeaponTypes();
    RegisterLoadingTypes();
}

}  // namespace ratshot
