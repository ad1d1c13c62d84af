#include "store/catalogue/store_catalogue.hpp"

#include <set>
#include <string_view>

#include "platform/core/log.hpp"
#include "platform/services/remote_config.hpp"
#include "shooting/weapons/weapons_brain.hpp"

namespace {

// Longer texts still apply, but no longer fit the configuration service's value limit.
constexpr std::size_t kLongestText = 250;

void Apply(std::vector<StoreAssets>& list, const Platform::RemoteConfig& config,
           std::string_view longMessage) {
    for (StoreAssets& entry : list) {
        if (!config.HasKey(entry.assetName)) continue;
        const std::string text = config.GetString(entry.assetName);
        if (text.size() > kLongestText) Platform::Log::Warning(std::string(longMessage) + entry.assetName);
        entry.Deserialize(text);
    }
}

void Save(const std::vector<StoreAssets>& list, std::vector<RemoteConfigPair>& defaults) {
    for (const StoreAssets& entry : list) {
        std::string text = entry.Serialize();
        bool replaced = false;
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

std::vector<std::string> StoreCatalogueProblems(const StoreCatalogue& catalogue,
                                                const WeaponsBrain& weapons) {
    std::vector<std::string> problems;
    std::set<std::string, std::less<>> names;
    std::set<std::string, std::less<>> skinEntries;
    for (const StoreAssets& e : catalogue.weaponSkinAssets)
        if (e.assetType == StoreAssetTypes::WeaponSkin) skinEntries.insert(e.assetName);
    const auto check = [&](const StoreAssets& e, const char* list, std::size_t index) {
        const std::string where =
            std::string(list) + "[" + std::to_string(index) + "] '" + e.assetName + "': ";
        if (e.assetName.empty())
            problems.push_back(where + "has no assetName");
        else if (!names.insert(e.assetName).second)
            problems.push_back(where + "its assetName is used twice");
        if (!e.GrantExists(weapons))
            problems.push_back(where + "grants an item the weapon catalogue does not have");
        if (e.coinPrice < 0) problems.push_back(where + "coinPrice is negative");
        if (e.minLevel < 0) problems.push_back(where + "minLevel is negative");
        if (e.coinPrice <= 0 && !e.canBuyWithRewarded)
            problems.push_back(where + "can be obtained neither with coins nor with views");
        if (e.canBuyWithRewarded && e.needRewardCount < 1)
            problems.push_back(where + "needRewardCount is below 1");
        if (e.assetType == StoreAssetTypes::Coin && e.targetValue <= 0)
            problems.push_back(where + "grants no coins");
        for (const std::string& skin : e.weaponSkinAssets)
            if (!skinEntries.contains(skin))
                problems.push_back(where + "names the skin entry '" + skin +
                                   "', which the skin list does not have");
    };
    for (std::size_t i = 0; i < catalogue.storeAssets.size(); ++i)
        check(catalogue.storeAssets[i], "storeAssets", i);
    for (std::size_t i = 0; i < catalogue.weaponSkinAssets.size(); ++i)
        check(catalogue.weaponSkinAssets[i], "weaponSkinAssets", i);
    return problems;
}

void RemoteConfigSettings::Install(Platform::RemoteConfig& config) const {
    for (const RemoteConfigPair& pair : defaultValues) config.SetDefault(pair.name, pair.value);
}

void GetFromRemoteConfig(std::vector<StoreAssets>& storeAssets, std::vector<StoreAssets>& weaponSkinAssets) {
    const Platform::RemoteConfig& config = Platform::RemoteConfig::Current();
    Apply(storeAssets, config, "Store Asset Config Lenght is more 250 char : ");
    Apply(weaponSkinAssets, config, "Weapon Skin Asset Config Lenght is more 250 char : ");
}

void SaveToRemoteConfig(const std::vector<StoreAssets>& storeAssets,
                        const std::vector<StoreAssets>& weaponSkinAssets,
                        std::vector<RemoteConfigPair>& defaults) {
    Save(storeAssets, defaults);
    Save(weaponSkinAssets, defaults);
}
