/*
 * Ties each framework type to the text that content uses to ask for it. It has to run before
 * content naming these types is loaded.
 */
#include "framework/register_core.hpp"

#include "framework/core/event_brain.hpp"
#include "framework/core/game_brain.hpp"
#include "framework/level/level_brain.hpp"
#include "framework/settings/global_settings.hpp"
#include "framework/settings/level_data.hpp"
#include "framework/settings/level_settings.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/settings/ui_brain.hpp"
#include "framework/settings/ui_settings.hpp"
#include "framework/utilities/timer.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/navigation/nav_mesh.hpp"

void RegisterFrameworkCoreTypes() {
    using Platform::TypeRegistry;
    // The text is written out separately from the C++ type, so renaming or moving a class leaves
    // existing content readable as long as the string stays the same. Namespaces are not part of
    // it: LevelData sits in a nested namespace but is asked for as plain "LevelData".
    TypeRegistry::Register<Vantor::Core::GameBrain>("GameBrain");
    TypeRegistry::Register<Vantor::Core::EventBrain>("EventBrain");
    TypeRegistry::Register<Vantor::Core::PrefsBrain>("PrefsBrain");
    TypeRegistry::Register<Vantor::Core::UI::UIBrain>("UIBrain");
    TypeRegistry::Register<Vantor::Core::Level::LevelBrain>("LevelBrain");
    TypeRegistry::Register<Vantor::Core::Level::LevelData>("LevelData");
    TypeRegistry::Register<Vantor::Core::LevelSettings>("LevelSettings");
    TypeRegistry::Register<Vantor::Core::GlobalSettings>("GlobalSettings");
    TypeRegistry::Register<Vantor::Core::UISettings>("UISettings");
    TypeRegistry::Register<Platform::NavMeshData>("NavMeshData");
    TypeRegistry::Register<Vantor::Scripts::Utilities::Timer>("Timer");
}
