// The pool, sound and weapon types read from a content pack by their registered names, and the
// managers built from the pack's resource folders.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/framework_types.hpp"
#include "framework/pool/pool_brain.hpp"
#include "framework/pool/send_to_pool.hpp"
#include "framework/sounds/sound_brain.hpp"
#include "platform/animation/animation_types.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/audio_types.hpp"
#include "platform/content/content_checks.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/render/render_types.hpp"
#include "shooting/shooting_types.hpp"
#include "shooting/weapons/gun_data.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "support/temp_pack.hpp"

using namespace Platform;
using Vantor::Core::Pool::Enum_PoolObject;
using Vantor::Core::Pool::PoolBrain;
using Vantor::Core::Pool::SendToPool;
using Vantor::Core::Sounds::Enum_Sounds;
using Vantor::Core::Sounds::SoundBrain;

namespace {

// Maps each file's path in the pack to its text. An $asset value names another entry by that path
// without the .json ending, and $type selects the registered type to build. Fields left out, such
// as the coin pool's spawnCount, are not set by the file.
const std::map<std::string, std::string> kPack = {
    {"PoolObject/Datas/B Impacts.json",
     R"({"$type": "PoolObjectData", "poolName": "GunImpact", "prefab": {"$asset": "Prefabs/Impact"},
         "spawnCount": 2, "isLimited": true, "maxCount": 3})"},
    {"PoolObject/Datas/A Coins.json", R"({"$type": "PoolObjectData", "poolName": "CoinImage",
         "prefab": {"$asset": "Prefabs/Coin"}})"},
    {"Prefabs/Impact.json", R"({"$template": {"name": "Impact", "components": [
         {"$type": "SendToPool", "myPool": "GunImpact", "timer": 1.5}]}})"},
    {"Prefabs/Coin.json", R"({"$template": {"name": "Coin"}})"},
    {"Sounds/SoundDatas/Ambience.json",
     R"({"$type": "SoundData", "audioName": "Environment", "audioClip": {"$asset": "Clips/wind"},
         "isLoop": true, "playOnAwake": true, "volume": 0.5})"},
    {"Sounds/SoundDatas/Gold.json",
     R"({"$type": "SoundData", "audioName": "Win_Gold", "audioClip": {"$asset": "Clips/coins"}})"},
    {"Clips/wind.json", R"({"$type": "AudioClip", "length": 4})"},
    {"Clips/coins.json", R"({"$type": "AudioClip", "length": 1})"},
    {"Clips/shoot.json", R"({"$type": "AnimationClip", "length": 0.3})"},
    {"Materials/gold.json", R"({"$type": "Material", "mainTexture": "gold"})"},
    {"Weapons/pistol.json",
     R"({"$type": "GunData", "gunName": "pistol", "gunViewName": "Pistol", "magazineSize": 7,
         "fireSound": "Pistol_Fire_Data", "gunShootAnim": {"clip": {"$asset": "Clips/shoot"}, "speed": 2},
         "defaultSkin": {"$asset": "Weapons/pistol gold"}, "skins": [{"$asset": "Weapons/pistol gold"}]})"},
    {"Weapons/pistol gold.json",
     R"({"$type": "GunSkinData", "gunName": "pistol", "skinName": "gold",
         "materials": [{"rendererName": "Body", "materials": [{"$asset": "Materials/gold"}]}]})"},
    {"Weapons/lazer.json", R"({"$type": "AttachmentData", "attachmentName": "lazer"})"},
    {"Weapons/bare.json", R"({"$type": "ArmSkinData", "skinName": "bare"})"},
};

// Writes the pack to a temporary folder and loads it into a store of its own. The order of members
// matters: the engine is given pointers to the preferences and the store, so both are declared
// before it and outlive it, and the mixer is built on the engine.
struct ContentFixture : ::testing::Test {
    // The types as the pack reads them, not the rules the game holds its own pack to.
    ContentChecks::ScopedNoChecks noGameChecks;
    TestSupport::TempPack pack{kPack};
    MemorySink log;
    ScopedLogSink sink{log};
    Resources store;
    PreferenceStore prefs;
    Engine engine{{.prefs = &prefs, .resources = &store}};
    AudioMixer mixer{engine};

    ContentFixture() {
        // Types are registered before the pack is loaded, because its files refer to them by
        // registered name.
        RegisterAnimationTypes();
        RegisterAudioTypes();
        RegisterRenderTypes();
        RegisterFrameworkTypes();
        RegisterShootingTypes();
        store.LoadPack(pack.dir());
    }
};

}  // namespace

TEST_F(ContentFixture, PoolsComeFromThePoolFolderInNameOrder) {
    auto* pools = SceneObject::Create("Pools")->AddComponent<PoolBrain>();
    pools->InitializeBrain();
    ASSERT_EQ(pools->pools.size(), 2u);
    EXPECT_EQ(pools->pools[0].data->poolName, "CoinImage");
    EXPECT_EQ(pools->pools[1].data->poolName, "GunImpact");
    // The impact file asks for a spawnCount of 2, so two objects wait before anything is spawned.
    EXPECT_EQ(pools->pools[1].passiveObjects.size(), 2u);
    EXPECT_TRUE(pools->pools[1].data->isLimited);

    SceneObject* impact = pools->SpawnObject(Enum_PoolObject::GunImpact);
    SendToPool* send = impact->GetComponent<SendToPool>();
    ASSERT_NE(send, nullptr);
    // The file holds the pool as the text "GunImpact"; reading it must give the matching enum
    // value.
    EXPECT_EQ(send->myPool, Enum_PoolObject::GunImpact);
    EXPECT_FLOAT_EQ(send->timer, 1.5f);
    // Sixteen steps of 0.1 make 1.6 seconds, just past the timer of 1.5, so the object has gone
    // back to its pool and is switched off.
    for (int i = 0; i < 16; ++i) engine.Step(0.1);
    EXPECT_FALSE(impact->activeSelf());
}

TEST_F(ContentFixture, SoundsComeFromTheSoundFolder) {
    auto* sounds = SceneObject::Create("Sounds")->AddComponent<SoundBrain>();
    sounds->InitializeBrain();
    ASSERT_EQ(sounds->soundClasses.size(), 2u);
    // The ambience file sets playOnAwake, so initialising the manager is enough to start it.
    EXPECT_EQ(mixer.PlayingCount("wind"), 1);  // heard without a call
    sounds->PlaySound(Enum_Sounds::Win_Gold);
    // The gold sound is found by its audioName, while the mixer counts plays by the clip's name,
    // coins.
    EXPECT_EQ(mixer.PlayCount("coins"), 1);
}

TEST_F(ContentFixture, WeaponRecordsReadEveryAuthoredField) {
    auto* pistol = store.Load<GunData>("Weapons/pistol");
    ASSERT_NE(pistol, nullptr);
    EXPECT_EQ(pistol->gunViewName, "Pistol");
    EXPECT_EQ(pistol->MagazineSize(), 7);
    EXPECT_EQ(pistol->fireSound, Enum_Sounds::Pistol_Fire_Data);
    EXPECT_FLOAT_EQ(pistol->gunShootAnim.speed, 2.0f);
    // Compares pointers: the reference inside the weapon and a direct load must give the same clip
    // object, not two equal ones.
    EXPECT_EQ(pistol->gunShootAnim.clip.get(), store.Load<AnimationClip>("Clips/shoot"));
    // Looked up by skinName, which is "gold", not by the file's name, "pistol gold".
    GunSkinData* gold = pistol->GetSkinData("gold");
    ASSERT_NE(gold, nullptr);
    // No skin has been chosen here, so the default applies. The file names the same asset as
    // default and in the skin list, and both lead to one object.
    EXPECT_EQ(pistol->GetCurrentSkin(), gold);
    ASSERT_EQ(gold->materials.size(), 1u);
    EXPECT_EQ(gold->materials[0].rendererName, "Body");
    ASSERT_EQ(gold->materials[0].materials.size(), 1u);
    // Follows the chain through three files: the weapon refers to the skin, the skin to the
    // material, and the material holds the texture name.
    EXPECT_EQ(gold->materials[0].materials[0]->mainTexture, "gold");
    EXPECT_EQ(store.Load<AttachmentData>("Weapons/lazer")->attachmentName, "lazer");
    EXPECT_EQ(store.Load<ArmSkinData>("Weapons/bare")->skinName, "bare");
}
