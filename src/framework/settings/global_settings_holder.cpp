/*
 * Fetches each settings asset by name on demand and keeps the reference for later calls.
 */
#include "framework/settings/global_settings_holder.hpp"

#include "platform/content/resources.hpp"

namespace {

// A function-local static is built on first use, so a lookup can be set even during static
// initialization.
GlobalSettingsHolder::Lookup& CurrentLookup() {
    static GlobalSettingsHolder::Lookup lookup;
    return lookup;
}

template <class T>
Platform::Ref<T> LoadInto(Platform::Ref<T>& cache, std::string_view name) {
    // A failed load leaves the cache empty, so the next call tries again. While a lookup is set,
    // its null or wrongly typed result is final; the store is not consulted.
    if (!cache) {
        if (const auto& lookup = CurrentLookup())
            cache = dynamic_cast<T*>(lookup(name));
        else
            cache = Platform::Resources::Current().Load<T>(name);
    }
    return cache;
}

}  // namespace

Platform::Ref<Vantor::Core::GlobalSettings> GlobalSettingsHolder::GlobalSettings() {
    return LoadInto(_globalSettings, "Global Settings");
}

Platform::Ref<Vantor::Core::UISettings> GlobalSettingsHolder::UISettings() {
    return LoadInto(_uiSettings, "UI Settings");
}

Platform::Ref<Vantor::Core::LevelSettings> GlobalSettingsHolder::LevelSettings() {
    return LoadInto(_levelSettings, "Level Settings");
}

void GlobalSettingsHolder::SetResourceLookup(Lookup lookup) {
    CurrentLookup() = std::move(lookup);
    _globalSettings.Reset();
    _uiSettings.Reset();
    _levelSettings.Reset();
}
