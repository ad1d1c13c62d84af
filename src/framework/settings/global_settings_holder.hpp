#pragma once
// The three settings assets, loaded by name from the resource store on first use and cached while
// they live.
#include <functional>
#include <string_view>

#include "framework/settings/global_settings.hpp"
#include "framework/settings/level_settings.hpp"
#include "framework/settings/ui_settings.hpp"

class GlobalSettingsHolder {
  public:
    // None when the asset is missing from the resource store.
    static Platform::Ref<Vantor::Core::GlobalSettings> GlobalSettings();
    static Platform::Ref<Vantor::Core::UISettings> UISettings();
    static Platform::Ref<Vantor::Core::LevelSettings> LevelSettings();

    // Where the assets are looked up by name ("Global Settings", "UI Settings", "Level Settings").
    // Until the engine's resource store is wired in, nothing is found unless a lookup is set.
    using Lookup = std::function<Platform::Asset*(std::string_view name)>;
    static void SetResourceLookup(Lookup lookup);

  private:
    static inline Platform::Ref<Vantor::Core::GlobalSettings> _globalSettings;
    static inline Platform::Ref<Vantor::Core::UISettings> _uiSettings;
    static inline Platform::Ref<Vantor::Core::LevelSettings> _levelSettings;
};
