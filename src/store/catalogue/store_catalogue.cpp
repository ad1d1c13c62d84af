/*
 * Carries pricing between store entries and remote configuration, one text per entry under the
 * entry's name. SaveToRemoteConfig turns entries into default pairs, Install hands such pairs to
 * the service, and GetFromRemoteConfig writes the service's values over the entries. Both entry
 * lists share one set of names, so a name used in both would also share one value.
 */
#include "store/catalogue/store_catalogue.hpp"

#include <string_view>

#include "platform/core/log.hpp"
#include "platform/services/remote_config.hpp"

namespace {

// Longer texts still apply, but no longer fit the configuration service's value limit.
constexpr std::size_t kLongestText = 250;

void Apply(std::vector<StoreAssets>& list, const Platform::RemoteConfig& config,
           std::string_view longMessage) {
    for (StoreAssets& entry : list) {
        // An entry without a configured value keeps its authored pricing, with no warning.
        if (!config.HasKey(entry.assetName)) continue;
        const std::string text = config.GetString(entry.assetName);
        if (text.size() > kLongestText) Platform::Log::Warning(std::string(longMessage) + entry.assetName);
        // A text that cannot be read affects only its own entry; the loop carries on with the
        // next.
        entry.Deserialize(text);
    }
}

void Save(const std::vector<StoreAssets>& list, std::vector<RemoteConfigPair>& defaults) {
    for (const StoreAssets& entry : list) {
        std::string text = entry.Serialize();
        bool replaced = false;
        // Replacing in place keeps unrelated pairs and their order, and saving twice adds no
        // duplicates.
        for (RemoteConfigPair& pair : defaults)
            if (pair.name == entry.assetName) {
                pair.value = text;
                replaced = true;
                break;
            }
        if (!replaced) defaults.push_back({entry.assetName, std::move(text)});
    }
}

}  // namespace

void RemoteConfigSettings::Install(Platform::RemoteConfig& config) const {
    for (const RemoteConfigPair& pair : defaultValues) config.SetDefault(pair.name, pair.value);
}

void GetFromRemoteConfig(std::vector<StoreAssets>& storeAssets, std::vector<StoreAssets>& weaponSkinAssets) {
    // Values are copied into the entries, so a later change in the configuration needs another
    // call.
    const Platform::RemoteConfig& config = Platform::RemoteConfig::Current();
    Apply(storeAssets, config, "Store Asset Config Lenght is more 250 char : ");
    Apply(weaponSkinAssets, config, "Weapon Skin Asset Config Lenght is more 250 char : ");
}

void SaveToRemoteConfig(const std::vector<StoreAssets>& storeAssets,
                        const std::vector<StoreAssets>& weaponSkinAssets,
                        std::vector<RemoteConfigPair>& defaults) {
    // Entries are written as they stand, so saving after GetFromRemoteConfig turns the fetched
    // prices into defaults.
    Save(storeAssets, defaults);
    Save(weaponSkinAssets, defaults);
}
