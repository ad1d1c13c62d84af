/*
 * Fills two name tables: the type registry, through which content creates components and data
 * assets, and the UI actions, which tie a name to a UITemplate method. It has to run before
 * content that uses these names is read. The strings are the link to authored content, so a class
 * can be renamed freely while its string stays, but changing a string cuts off the content that
 * still uses the old one.
 */
#include "framework/framework_types.hpp"

#include "framework/core/event_brain.hpp"
#include "framework/level/level_brain.hpp"
#include "framework/loading/scene_loader.hpp"
#include "framework/loading/screen_fade_control.hpp"
#include "framework/pool/pool_brain.hpp"
#include "framework/pool/pool_object_data.hpp"
#include "framework/pool/poolable.hpp"
#include "framework/pool/send_to_pool.hpp"
#include "framework/settings/global_settings.hpp"
#include "framework/settings/level_data.hpp"
#include "framework/settings/level_settings.hpp"
#include "framework/settings/player_profiles.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/settings/ui_settings.hpp"
#include "framework/sounds/sound_brain.hpp"
#include "framework/sounds/sound_data.hpp"
#include "framework/startup/game_brain.hpp"
#include "framework/ui/ui_brain.hpp"
#include "framework/ui/ui_template.hpp"
#include "framework/utilities/timer.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/navigation/nav_mesh.hpp"
#include "platform/ui/ui_action.hpp"

void RegisterFrameworkTypes() {
    using Platform::TypeRegistry;
    TypeRegistry::Register<Vantor::Core::GameBrain>("GameBrain");
    TypeRegistry::Register<Vantor::Core::EventBrain>("EventBrain");
    TypeRegistry::Register<Vantor::Core::PrefsBrain>("PrefsBrain");
    TypeRegistry::Register<Vantor::Core::UI::UIBrain>("UIBrain");
    TypeRegistry::Register<Vantor::Core::Level::LevelBrain>("LevelBrain");
    TypeRegistry::Register<Vantor::Core::Level::LevelData>("LevelData");
    TypeRegistry::Register<Vantor::Core::LevelSettings>("LevelSettings");
    TypeRegistry::Register<Vantor::Core::GlobalSettings>("GlobalSettings");
    TypeRegistry::Register<Vantor::Core::UISettings>("UISettings");
    TypeRegistry::Register<Vantor::Core::PlayerProfiles>("PlayerProfiles");
    // An engine type, registered along with the framework's own because LevelData refers to it
    // through levelNavmesh.
    TypeRegistry::Register<Platform::NavMeshData>("NavMeshData");
    // The strings carry no namespace: Timer sits in Vantor::Scripts::Utilities and SceneLoader in
    // the global namespace, yet both go by their bare class name. A new type therefore needs a
    // string that is not in use yet.
    TypeRegistry::Register<Vantor::Scripts::Utilities::Timer>("Timer");
    TypeRegistry::Register<Vantor::Core::Pool::PoolBrain>("PoolBrain");
    // Interfaces components are looked up by: known now, not at the first lookup during play.
    TypeRegistry::Of<Vantor::Core::Pool::IPoolable>();
    // The pool name check builds its problem labels from the registry's name for this type, as in
    // "PoolObjectData.poolName: ".
    TypeRegistry::Register<Vantor::Core::Pool::PoolObjectData>("PoolObjectData");
    TypeRegistry::Register<Vantor::Core::Pool::SendToPool>("SendToPool");
    TypeRegistry::Register<Vantor::Core::Sounds::SoundBrain>("SoundBrain");
    TypeRegistry::Register<Vantor::Core::Sounds::SoundData>("SoundData");
    TypeRegistry::Register<SceneLoader>("SceneLoader");
    TypeRegistry::Register<ScreenFadeControl>("ScreenFadeControl");

    using Platform::UiActions;
    using Vantor::Core::UI::UITemplate;
    TypeRegistry::Register<UITemplate>("UITemplate");
    // The method is a template argument, so removing or renaming it stops the build here. The
    // string is not compared with it by the compiler: a typo there still builds and registers the
    // action under the wrong name.
    UiActions::Register<&UITemplate::PauseButton>("PauseButton");
    UiActions::Register<&UITemplate::ResumeButton>("ResumeButton");
    UiActions::Register<&UITemplate::RestartButton>("RestartButton");
    UiActions::Register<&UITemplate::StartLevelButton>("StartLevelButton");
    UiActions::Register<&UITemplate::ToggleAudio>("ToggleAudio");
    UiActions::Register<&UITemplate::OnDailyPanelOpened>("OnDailyPanelOpened");
    UiActions::Register<&UITemplate::OutOfAmmoClaim>("OutOfAmmoClaim");
    UiActions::Register<&UITemplate::OutOfAmmoNoThanks>("OutOfAmmoNoThanks");
    UiActions::Register<&UITemplate::ClaimedUnlimitedAmmo>("ClaimedUnlimitedAmmo");
    UiActions::Register<&UITemplate::RejectedUnlimitedAmmo>("RejectedUnlimitedAmmo");
    UiActions::Register<&UITemplate::NextLevelButton>("NextLevelButton");
    UiActions::Register<&UITemplate::OnLootScreenClosed>("OnLootScreenClosed");
    UiActions::Register<&UITemplate::GoNextLevel>("GoNextLevel");
}
