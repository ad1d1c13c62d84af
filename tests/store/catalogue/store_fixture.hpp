/*
 * Gives the store tests a running in-memory engine, the three managers and helpers for building
 * entries. The managers are components on scene objects, and the weapon catalogue is filled by
 * hand before its manager is initialized. The assets that catalogue points to belong to the
 * fixture, and log output is captured from before the engine starts.
 */
#pragma once
// A booted engine with the coin balance, the advertisement gateway and a small weapon catalogue:
// pistol (skins standard, the default, and gold) and sniper, arm skins classic and winter,
// attachments lazer and extrabullet.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_brain.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "progression/coins/money_brain.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "store/catalogue/store_assets.hpp"
#include "support/memory_services.hpp"

namespace StoreTest {

// Members are built top to bottom: the sink must exist before the scope that uses it, and the
// engine before the managers created in it.
struct Fixture : ::testing::Test {
    Platform::MemorySink log;
    Platform::ScopedLogSink logScope{log};
    TestSupport::MemoryEngine game;
    std::vector<std::unique_ptr<Platform::Asset>> assets;
    MoneyBrain* money = Platform::SceneObject::Create("MoneyBrain")->AddComponent<MoneyBrain>();
    AdsBrain* ads = Platform::SceneObject::Create("AdsBrain")->AddComponent<AdsBrain>();
    WeaponsBrain* weapons = Platform::SceneObject::Create("WeaponsBrain")->AddComponent<WeaponsBrain>();

    // The returned pointer stays good while the vector grows, since only the unique_ptr moves and
    // not the asset. It must not be deleted by the caller.
    template <class T>
    T* Make() {
        assets.push_back(std::make_unique<T>());
        return static_cast<T*>(assets.back().get());
    }
    GunData* Gun(const std::string& name, const std::vector<std::string>& skins) {
        auto* gun = Make<GunData>();
        gun->gunName = name;
        for (const std::string& s : skins) {
            auto* skin = Make<GunSkinData>();
            skin->gunName = name;
            skin->skinName = s;
            gun->skins.push_back(skin);
        }
        // The first skin listed becomes the default. A gun with no skins, such as sniper, gets
        // none assigned here.
        if (!gun->skins.empty()) gun->defaultSkin = gun->skins.front();
        return gun;
    }

    Fixture() {
        weapons->allGuns = {Gun("pistol", {"standard", "gold"}), Gun("sniper", {})};
        for (const char* name : {"classic", "winter"}) {
            auto* arm = Make<ArmSkinData>();
            arm->skinName = name;
            weapons->armSkins.push_back(arm);
        }
        for (const char* name : {"lazer", "extrabullet"}) {
            auto* a = Make<AttachmentData>();
            a->attachmentName = name;
            weapons->attachments.push_back(a);
        }
        // Runs last, so that the manager starts from the filled lists.
        weapons->InitializeBrain();
    }
    // coinBurst is static and would otherwise carry over from one test to the next.
    ~Fixture() override { StoreAssets::coinBurst = nullptr; }

    // Sets no grant field, so for a type that grants an item the caller still has to name it. With
    // the price left at 0 the entry is not sold for coins.
    static StoreAssets Entry(StoreAssetTypes type, const std::string& name, int coinPrice = 0) {
        StoreAssets e;
        e.assetName = name;
        e.assetType = type;
        e.coinPrice = coinPrice;
        return e;
    }
    static StoreAssets Weapon(const std::string& gun, int coinPrice = 0) {
        StoreAssets e = Entry(StoreAssetTypes::Weapon, gun, coinPrice);
        e.gunName = gun;
        return e;
    }

    // Design event names in order.
    std::vector<std::string> Designs() const {
        std::vector<std::string> out;
        for (const auto& e : game.events.Events())
            if (e.kind == Platform::AnalyticsEventKind::Design) out.push_back(e.name);
        return out;
    }
    // The advertisement service ticks before the frame, so a finished view is there for that frame
    // to handle.
    void DeliverAds() {
        game.ads.Tick();
        game.Frame();
    }
};

}  // namespace StoreTest
