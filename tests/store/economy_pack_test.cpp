// The default pack's store: an entry for everything the weapon catalogue holds and coin packs,
// none the game could not sell or grant, and remote-configuration defaults that agree with it.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/settings/global_settings_holder.hpp"
#include "framework/states/states.hpp"
#include "game_types.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"
#include "platform/navigation/nav_mesh.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/services/remote_config.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "store/catalogue/store_catalogue.hpp"
#include "store/catalogue/store_checks.hpp"

namespace {

// Boots the default pack for each test and keeps two views into it: the store catalogue as a
// loaded asset, and the weapon catalogue as the scene's manager holds it. Both are plain pointers
// to things the runtime owns, so neither may be used after the runtime is reset.
struct StorePack : ::testing::Test {
    Platform::MemorySink log;
    Platform::ScopedLogSink logScope{log};
    std::unique_ptr<Platform::Runtime> runtime;
    StoreCatalogue* catalogue = nullptr;
    WeaponsBrain* weapons = nullptr;

    StorePack() {
        // The types have to be registered before the runtime reads content that names them, and
        // the global states and navigation data of an earlier test are dropped before the boot.
        ratshot::RegisterGameTypes();
        Vantor::Core::States::ResetStateInstances();
        Platform::NavMesh::RemoveAllNavMeshData();
        runtime = std::make_unique<Platform::Runtime>(
            Platform::RuntimeOptions{.contentDir = RATSHOT_DEFAULT_CONTENT});
        GlobalSettingsHolder::SetResourceLookup(nullptr);
        runtime->LoadScene("SampleScene");
        // The manager comes with the scene, so it can be looked up only after LoadScene.
        weapons = WeaponsBrain::Instance().get();
        catalogue = runtime->resources().Load<StoreCatalogue>("Store/Catalogue");
    }
    ~StorePack() override { runtime.reset(); }

    // Collects what the entries of one type grant, keyed the same way as the weapon catalogue's
    // own items below. Both lists are read, because weapon skins may sit in either. As a set it
    // drops repeats, so a card and a skin entry that grant the same skin count once.
    std::set<std::string> Granted(StoreAssetTypes type) const {
        std::set<std::string> out;
        for (const auto* list : {&catalogue->storeAssets, &catalogue->weaponSkinAssets})
            for (const StoreAssets& e : *list) {
                if (e.assetType != type) continue;
                if (type == StoreAssetTypes::Weapon) out.insert(e.gunName);
                // A skin name may recur on several guns, so the gun is part of the key, as in
                // "pistol gold".
                if (type == StoreAssetTypes::WeaponSkin) out.insert(e.gunName + " " + e.gunSkinName);
                if (type == StoreAssetTypes::ArmSkin) out.insert(e.armSkinName);
                if (type == StoreAssetTypes::Attachment) out.insert(e.attachmentName);
                if (type == StoreAssetTypes::Coin) out.insert(e.assetName);
            }
        return out;
    }
};

TEST_F(StorePack, SellsEverythingTheWeaponCatalogueHoldsAndCoinPacks) {
    // A failed load leaves a null pointer, and the lines below dereference both.
    ASSERT_NE(catalogue, nullptr);
    ASSERT_NE(weapons, nullptr);
    EXPECT_EQ(StoreCatalogueProblems(*catalogue, *weapons), std::vector<std::string>{});

    std::set<std::string> guns, skins, arms, attachments;
    for (const auto& gun : weapons->allGuns) {
        guns.insert(gun->gunName);
        for (const auto& skin : gun->skins) skins.insert(gun->gunName + " " + skin->skinName);
    }
    for (const auto& arm : weapons->armSkins) arms.insert(arm->skinName);
    for (const auto& a : weapons->attachments) attachments.insert(a->attachmentName);
    // Set equality works in both directions: a gun with no entry fails, and so does an entry for a
    // gun that does not exist. The same holds for the three comparisons that follow.
    EXPECT_EQ(Granted(StoreAssetTypes::Weapon), guns);
    EXPECT_EQ(Granted(StoreAssetTypes::WeaponSkin), skins);
    EXPECT_EQ(Granted(StoreAssetTypes::ArmSkin), arms);
    EXPECT_EQ(Granted(StoreAssetTypes::Attachment), attachments);
    // Coin entries have no counterpart in the weapon catalogue, so only a lower bound on distinct
    // names is checked.
    EXPECT_GE(Granted(StoreAssetTypes::Coin).size(), 2u);
}

TEST_F(StorePack, RemoteConfigurationDefaultsAreTheCataloguesOwnTexts) {
    ASSERT_TRUE(catalogue->remoteConfigs);
    // Starts empty, so SaveToRemoteConfig appends one pair for each distinct name, in list order.
    // The pack's file must hold the same pairs in that order and with the same text, so changing a
    // price in the catalogue means updating its default as well.
    std::vector<RemoteConfigPair> expected;
    SaveToRemoteConfig(catalogue->storeAssets, catalogue->weaponSkinAssets, expected);
    const auto& authored = catalogue->remoteConfigs->defaultValues;
    ASSERT_EQ(authored.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(authored[i].name, expected[i].name);
        EXPECT_EQ(authored[i].value, expected[i].value) << expected[i].name;
    }

    // Served as defaults, they leave the store's pricing as authored.
    catalogue->remoteConfigs->Install(runtime->remoteConfig());
    // Works on copies, as GetFromRemoteConfig overwrites pricing in place and the loaded catalogue
    // is what the result is compared with.
    std::vector<StoreAssets> main = catalogue->storeAssets;
    std::vector<StoreAssets> skins = catalogue->weaponSkinAssets;
    GetFromRemoteConfig(main, skins);
    for (std::size_t i = 0; i < main.size(); ++i)
        EXPECT_EQ(main[i].Serialize(), catalogue->storeAssets[i].Serialize());
    // A default that does not read would keep the authored pricing and so pass the comparison
    // above; the warning it logs gives it away.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0);
}

}  // namespace
