/*
 * Registers the two loading components under fixed names, which must stay equal to those used in
 * content.
 */
#include "framework/register_loading.hpp"

#include "framework/loading/scene_loader.hpp"
#include "framework/loading/screen_fade_control.hpp"
#include "platform/core/type_registry.hpp"

void RegisterLoadingTypes() {
    Platform::TypeRegistry::Register<SceneLoader>("SceneLoader");
    Platform::TypeRegistry::Register<ScreenFadeControl>("ScreenFadeControl");
}
