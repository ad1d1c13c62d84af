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

    // The assets are looked up by name ("Global Settings", "UI Settings", "Level Settings") in the
    // installed resource store (ServiceMissingError when there is none), or through `lookup`
    // while one is set (tests, tools). Setting it empties the caches.
    using Lookup = std::function<Platform::Asset*(std::string_view name)>;
    static void SetResourceLookup(Lookup lookup);

  private:
    static inline Platform::Ref<Vantor::Core::GlobalSettings> _globalSettings;
    static inline Platform::Ref<Vantor::Core::UISettings> _uiSettings;
    static inline Platform::Ref<Vantor::Core::LevelSettings> _levelSettings;
};
