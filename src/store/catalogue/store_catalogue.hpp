#pragma once
// The authored store: the main catalogue (one entry per card), the per-weapon skin entries, and
// the remote-configuration defaults that serve while nothing has been fetched. The store screen
// copies the lists, since remote configuration rewrites their pricing for the rest of the run.
#include <string>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/core/reflect.hpp"
#include "store/catalogue/store_assets.hpp"

namespace Platform {
class RemoteConfig;
}

struct RemoteConfigPair {
    std::string name;
    std::string value;

    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("value", value);
    }
};

// Remote-configuration default pairs, authored.
class RemoteConfigSettings : public Platform::Asset {
  public:
    std::vector<RemoteConfigPair> defaultValues;

    // Hands the pairs to the service as its defaults.
    void Install(Platform::RemoteConfig& config) const;

    void Reflect(Platform::FieldVisitor& v) override {
        Asset::Reflect(v);
        v("defaultValues", defaultValues);
    }
};

class StoreCatalogue : public Platform::Asset {
  public:
    std::vector<StoreAssets> storeAssets;
    std::vector<StoreAssets> weaponSkinAssets;
    Platform::Ref<RemoteConfigSettings> remoteConfigs;

    void Reflect(Platform::FieldVisitor& v) override {
        Asset::Reflect(v);
        v("storeAssets", storeAssets);
        v("weaponSkinAssets", weaponSkinAssets);
        v("remoteConfigs", remoteConfigs);
    }
};

// Rewrites the pricing of both lists from the remote configuration installed in the engine, the
// main catalogue first. An entry without a remote value keeps its authored pricing.
void GetFromRemoteConfig(std::vector<StoreAssets>& storeAssets, std::vector<StoreAssets>& weaponSkinAssets);

// Authoring: every entry's text into `defaults`, replacing the pair of the same name or appended.
void SaveToRemoteConfig(const std::vector<StoreAssets>& storeAssets,
                        const std::vector<StoreAssets>& weaponSkinAssets,
                        std::vector<RemoteConfigPair>& defaults);
