// The default content pack: it loads whole, holds an asset for every identifier the code looks
// assets up by, its records agree with each other, and its main scene starts up into its first
// level and can walk the whole level list.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/event_brain.hpp"
#include "framework/level/level_brain.hpp"
#include "framework/loading/screen_fade_control.hpp"
#include "framework/pool/pool_brain.hpp"
#include "framework/pool/send_to_pool.hpp"
#include "framework/settings/global_settings_holder.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/sounds/sound_brain.hpp"
#include "framework/startup/game_brain.hpp"
#include "framework/states/states.hpp"
#include "framework/ui/ui_brain.hpp"
#include "game_types.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/validate.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/navigation/nav_mesh.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/renderer.hpp"
#include "platform/runtime/runtime.hpp"
#include "shooting/weapons/weapons_brain.hpp"

using Vantor::Core::GameBrain;
using Vantor::Core::Level::Enum_LevelType;
using Vantor::Core::Level::LevelBrain;
using Vantor::Core::Level::LevelData;
using Vantor::Core::Level::LevelType;
using Vantor::Core::Pool::Enum_PoolObject;
using Vantor::Core::Pool::PoolBrain;
using Vantor::Core::Pool::PoolObjectData;
using Vantor::Core::Pool::SendToPool;
using Vantor::Core::Sounds::Enum_Sounds;
using Vantor::Core::Sounds::SoundBrain;
using Vantor::Core::Sounds::SoundData;

namespace {

// Fixture shared by the tests below. GoogleTest builds a new one for each test, so each gets its
// own runtime over the default pack and its own message log. Static state outlives a fixture,
// which is why the constructor clears it by hand.
class DefaultPack : public ::testing::Test {
  protected:
    Platform::MemorySink log;
    // Takes a reference to log, so log has to be declared first. It is also in place before the
    // constructor body creates the runtime, so messages from loading the pack are captured too.
    Platform::ScopedLogSink logScope{log};
    std::unique_ptr<Platform::Runtime> runtime;

    // The order matters: game types are registered before the runtime opens content that refers to
    // them, and the static state instances and navigation data are cleared before anything new can
    // add to them. Otherwise a test checking the loaded navigation data could see leftovers from
    // an earlier test in the same process.
    DefaultPack() {
        ratshot::RegisterGameTypes();
        Vantor::Core::States::ResetStateInstances();
        Platform::NavMesh::RemoveAllNavMeshData();
        // The fixed seed keeps runs repeatable, which matters for the test that goes past the end
        // of the level list, where levels are drawn at random.
        runtime = std::make_unique<Platform::Runtime>(
            Platform::RuntimeOptions{.contentDir = RATSHOT_DEFAULT_CONTENT, .seed = 11});
        GlobalSettingsHolder::SetResourceLookup(nullptr);  // the pack's own settings, fresh caches
    }
    // Drops the runtime before any member is destroyed, so the log and its scope still exist while
    // the scenes and resources are torn down.
    ~DefaultPack() override { runtime.reset(); }

    Platform::Resources& pack() { return runtime->resources(); }

    // Instantiates the main scene, which runs start-up.
    Platform::Scene& Boot() {
        Platform::Scene* scene = runtime->LoadScene("SampleScene");
        // Throws instead of using ASSERT_NE because the fatal GoogleTest macros only work in
        // functions returning void, and this one returns a reference. GoogleTest reports the
        // exception as a failure of the running test.
        if (!scene) throw std::runtime_error("the pack has no SampleScene");
        return *scene;
    }

    // List order is play order: entry 0 is the level that start-up brings up, and the following
    // entries come up one by one with each LoadNextLevel call.
    const std::vector<Platform::Ref<LevelData>>& Levels() {
        return GlobalSettingsHolder::LevelSettings()->Levels;
    }

    // Collects the text of every captured message at Warning or above, counting from the fixture's
    // construction. Tests compare the result with an empty vector rather than checking a count, so
    // a failure prints the messages themselves.
    std::vector<std::string> Problems() const {
        std::vector<std::string> out;
        for (const auto& e : log.Entries())
            if (e.level >= Platform::LogLevel::Warning) out.push_back(e.message);
        return out;
    }
};

// Copies the enum's name table into strings, so that names stored in assets can be searched for
// with std::find. The table follows the enum, so a newly added identifier is picked up by the
// tests without editing them.
template <class E>
std::vector<std::string> AllNames() {
    const auto& names = Platform::EnumNames<E>::names;
    return {names.begin(), names.end()};
}

// The size check must come first: for a string shorter than the tail, the unsigned subtraction
// would wrap around to a huge position and compare would throw. For example, "Data" against
// "_Fire_Data" stops at 4 >= 10.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TEST_F(DefaultPack, ValidatesClean) {
    std::ostringstream out;
    // Validation is given the content path and does its own pass, independent of the fixture's
    // runtime. Its report is streamed into the failure message, so a broken asset can be
    // identified from the test output.
    EXPECT_EQ(Platform::RunValidate(RATSHOT_DEFAULT_CONTENT, out), 0) << out.str();
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" test. A report with "ok: " further in gives npos and fails.
    EXPECT_EQ(out.str().rfind("ok: ", 0), 0u) << out.str();
}

TEST_F(DefaultPack, EverySoundIdentifierHasOneSoundAndOnlyTheAmbienceLoops) {
    // Groups assets by name in lists instead of keeping one per name, so a duplicate shows up as a
    // list of size 2 rather than silently replacing the first.
    std::map<std::string, std::vector<SoundData*>> byName;
    for (SoundData* s : pack().LoadAll<SoundData>(SoundBrain::kSoundFolder))
        byName[s->audioName].push_back(s);

    // The check runs both ways: first that no asset has an unknown name, then that no identifier
    // lacks an asset. The first loop has to stay first, because the second one adds entries to
    // byName while looking names up.
    const std::vector<std::string> names = AllNames<Enum_Sounds>();
    for (const auto& [name, list] : byName)
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end())
            << "'" << name << "' names no sound identifier, so it can never be played";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // operator[] creates an empty list for an identifier without an asset, so a missing sound
        // fails here with size 0 and a duplicate with size 2. Being fatal, it also protects the
        // front() call below.
        ASSERT_EQ(byName[name].size(), 1u) << "a second asset of one name is never played";
        const SoundData& s = *byName[name].front();
        ASSERT_TRUE(s.audioClip);
        EXPECT_GT(s.audioClip->length, 0.0f);
        EXPECT_GT(s.volume, 0.0f);
        EXPECT_LE(s.volume, 1.0f);
        EXPECT_GT(s.pitch, 0.0f);
        // A looping effect would never end: only the level ambience loops.
        EXPECT_EQ(s.isLoop, name == "Environment");
        EXPECT_EQ(s.playOnAwake, name == "Environment");
    }
}

TEST_F(DefaultPack, PoolsCoverEveryPoolInUseAndTimedObjectsReturnToTheirOwnPool) {
    std::map<std::string, PoolObjectData*> byName;
    for (PoolObjectData* p : pack().LoadAll<PoolObjectData>(PoolBrain::kPoolFolder)) {
        SCOPED_TRACE(p->poolName);
        const std::vector<std::string> names = AllNames<Enum_PoolObject>();
        EXPECT_NE(std::find(names.begin(), names.end(), p->poolName), names.end());
        EXPECT_NE(p->poolName, "Empty");
        // emplace keeps the first entry and returns false in second when the name is already
        // taken, so a duplicate is caught while the map is being filled.
        EXPECT_TRUE(byName.emplace(p->poolName, p).second) << "pool names must be unique";
        ASSERT_TRUE(p->prefab);
        EXPECT_GE(p->spawnCount, 0);
        // maxCount is compared only for limited pools. With a spawnCount of 20, a limited pool
        // needs a maxCount of at least 20, or the pre-fill alone would exceed the limit.
        if (p->isLimited) {
            EXPECT_GE(p->maxCount, p->spawnCount);
        }
        // A timed object handing itself back to another pool fails the hand-back.
        if (const SendToPool* send = p->prefab->GetComponent<SendToPool>()) {
            EXPECT_EQ(Vantor::Core::Pool::NameOf(send->myPool), p->poolName);
            EXPECT_GT(send->timer, 0.0f);
        }
    }
    // The map holds at most one entry per name, so the count is 1 when the pool exists and 0 when
    // it doesn't. A name missing here would also make the at() lookups below throw.
    for (const char* used : {"GunImpact", "BulletDecalProjector", "CoinImage"})
        EXPECT_EQ(byName.count(used), 1u) << used;
    // Impacts and decals live on a timer; payout coins are taken back by their animation.
    EXPECT_NE(byName.at("GunImpact")->prefab->GetComponent<SendToPool>(), nullptr);
    EXPECT_NE(byName.at("BulletDecalProjector")->prefab->GetComponent<SendToPool>(), nullptr);
}

TEST_F(DefaultPack, SettingsCarryTheirDefaultsAndTheMenuHint) {
    auto global = GlobalSettingsHolder::GlobalSettings();
    ASSERT_TRUE(global);
    // A default-constructed object supplies the expected values, so the defaults are written down
    // only in the class. Changing one there fails this test until the pack's settings asset is
    // changed to match.
    const Vantor::Core::GlobalSettings fresh;
    EXPECT_FALSE(global->deadMouse);
    EXPECT_FLOAT_EQ(global->slowlyLimit, fresh.slowlyLimit);
    EXPECT_FLOAT_EQ(global->cameraMoveCoeff, fresh.cameraMoveCoeff);
    EXPECT_FLOAT_EQ(global->safeAreaRange, fresh.safeAreaRange);
    EXPECT_FLOAT_EQ(global->minMaxSensitivity.x, fresh.minMaxSensitivity.x);
    EXPECT_FLOAT_EQ(global->minMaxSensitivity.y, fresh.minMaxSensitivity.y);
    EXPECT_FLOAT_EQ(global->sensitivityDecraseRate, fresh.sensitivityDecraseRate);
    EXPECT_FLOAT_EQ(global->sensitivityIncraseRate, fresh.sensitivityIncraseRate);
    EXPECT_FLOAT_EQ(global->rewardedTimeout, fresh.rewardedTimeout);

    auto ui = GlobalSettingsHolder::UISettings();
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->UITemplate, Vantor::Core::UI::Enum_UITemplates::Default);
    EXPECT_EQ(ui->TutorialType, Vantor::Core::UI::Enum_Tutorials::TapAndHold);
    // Exactly one template is expected, and the fatal check guards the index on the next line.
    // Adding a second template to the pack means updating this count.
    ASSERT_EQ(ui->templatePrefabs.size(), 1u);
    EXPECT_TRUE(ui->templatePrefabs[0].prefab);

    EXPECT_TRUE(GlobalSettingsHolder::LevelSettings());
}

TEST_F(DefaultPack, LevelListOpensWithTheTutorialAndEveryFifthLevelIsABonusLevel) {
    Boot();
    // The weapon catalogue is reached through the manager instance that the main scene brings up,
    // hence the Boot call before it.
    auto weapons = WeaponsBrain::Instance();
    const auto& levels = Levels();
    // Twelve entries guarantee that the rule below meets at least two bonus levels, numbers 5 and
    // 10, with normal levels after each.
    ASSERT_GE(levels.size(), 12u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelData& level = *levels[i];
        SCOPED_TRACE("level " + std::to_string(i + 1) + " " + level.levelName);
        // The index is zero-based while the rule counts from one. Index 0 is the tutorial, index 4
        // gives 5 % 5 == 0 and is a bonus level, and index 5 gives 6 % 5 == 1 and is a normal one.
        const LevelType expected =
            i == 0 ? LevelType::Tutorial : ((i + 1) % 5 == 0 ? LevelType::Bonus : LevelType::Normal);
        EXPECT_EQ(level.levelType, expected);
        EXPECT_FALSE(level.levelName.empty());
        EXPECT_TRUE(names.insert(level.levelName).second) << "level names must be unique";
        ASSERT_TRUE(level.prefab);
        // The level object carries the level's name, so logs and dumps say which level is up.
        EXPECT_EQ(level.prefab->name(), level.levelName);
        // Navigation data is required only of levels that ask for it.
        if (level.useNavmesh) {
            EXPECT_TRUE(level.levelNavmesh);
        }
        EXPECT_GT(level.earnMoney, 0);
        EXPECT_EQ(level.levelSound, Enum_Sounds::Environment);
        if (level.levelType == LevelType::Bonus) {
            // Fatal, because a bonus level hands its weapon over by this name, and a name the
            // catalogue can't resolve leaves nothing to hand over.
            ASSERT_NE(weapons->GetGunData(level.bonusWeaponName), nullptr)
                << "bonus weapon '" << level.bonusWeaponName << "' is not in the catalogue";
            EXPECT_GT(level.earnMoney, levels[i - 1]->earnMoney) << "a bonus level pays more";
        } else {
            EXPECT_EQ(level.bonusWeaponName, "");
            EXPECT_NE(level.levelNameType, Enum_LevelType::Name) << "\"Level Tutorial\" reads badly";
        }
    }
    EXPECT_EQ(levels[0]->levelNameType, Enum_LevelType::Bonus) << "the tutorial shows its name alone";
}

TEST_F(DefaultPack, CatalogueHoldsTheNamedWeaponsWithMatchingSkinsSoundsAndModels) {
    Boot();
    const WeaponsBrain& weapons = *WeaponsBrain::Instance();
    ASSERT_GE(weapons.allGuns.size(), 5u);
    // Position matters here, not just presence: start-up equips the first entry of this list on a
    // first start.
    EXPECT_EQ(weapons.allGuns[0]->gunName, "pistol") << "the starter weapon comes first";

    std::set<std::string> gunNames;
    for (const auto& gunRef : weapons.allGuns) {
        ASSERT_TRUE(gunRef);
        const GunData& gun = *gunRef;
        SCOPED_TRACE(gun.gunName);
        EXPECT_TRUE(gunNames.insert(gun.gunName).second) << "weapon names must be unique";
        EXPECT_FALSE(gun.gunViewName.empty());
        // Checks both directions at once: the minigun must fire automatically, and no other weapon
        // may.
        EXPECT_EQ(gun.isAutoShot, gun.gunName == "minigun");
        EXPECT_GT(gun.MagazineSize(), 0);
        for (const auto* clip : {&gun.gunShootAnim, &gun.gunReloadAnim, &gun.gunWalkAnim, &gun.gunIdleAnim})
            EXPECT_TRUE(clip->clip);

        // Fire and miss sounds of one family.
        const std::string fire(Vantor::Core::Sounds::NameOf(gun.fireSound));
        const std::string miss(Vantor::Core::Sounds::NameOf(gun.missSound));
        ASSERT_TRUE(EndsWith(fire, "_Fire_Data")) << fire;
        ASSERT_TRUE(EndsWith(miss, "_Miss_Data")) << miss;
        // Both suffixes are 10 characters long, so cutting 10 off each leaves the family name.
        // "Rifle_Fire_Data" and "Rifle_Miss_Data" would both leave "Rifle". The fatal suffix
        // checks above keep the subtraction from going below zero.
        EXPECT_EQ(fire.substr(0, fire.size() - 10), miss.substr(0, miss.size() - 10));

        ASSERT_TRUE(gun.gunPrefab);
        ASSERT_TRUE(gun.bullet);
        ASSERT_TRUE(gun.gunPointsPrefab);
        EXPECT_EQ(gun.bullet->tag(), "Bullet");
        for (const char* part : {"ShootPoint", "Laser", "Suppressor"})
            EXPECT_NE(gun.gunPrefab->FindChild(part), nullptr) << part;

        ASSERT_GE(gun.skins.size(), 2u);
        ASSERT_TRUE(gun.defaultSkin);
        // Compares addresses, so the default skin must be the very asset that a lookup by its name
        // finds in this weapon, not merely one with an equal name.
        EXPECT_EQ(gun.GetSkinData(gun.defaultSkin->skinName), gun.defaultSkin.get());
        EXPECT_EQ(gun.GetCurrentSkin(), gun.defaultSkin.get()) << "a never-skinned weapon wears its default";
        std::set<std::string> skinNames;
        for (const auto& skin : gun.skins) {
            ASSERT_TRUE(skin);
            SCOPED_TRACE(skin->skinName);
            EXPECT_TRUE(skinNames.insert(skin->skinName).second) << "skin names must be unique per weapon";
            // Ownership keys of a skin are built from the weapon's name.
            EXPECT_EQ(skin->gunName, gun.gunName);
            EXPECT_FALSE(skin->skinViewName.empty());
            ASSERT_FALSE(skin->materials.empty());
            for (const auto& matcher : skin->materials) {
                // rendererName is resolved by name inside the weapon model, so renaming a part of
                // the model breaks each skin that dresses it. The part must exist and also carry a
                // Renderer, as the two checks below require.
                const Platform::SceneObject* part = gun.gunPrefab->FindChild(matcher.rendererName);
                ASSERT_NE(part, nullptr) << "the model has no renderer '" << matcher.rendererName << "'";
                EXPECT_NE(part->GetComponent<Platform::Renderer>(), nullptr) << matcher.rendererName;
                ASSERT_FALSE(matcher.materials.empty());
                for (const auto& m : matcher.materials) EXPECT_TRUE(m);
            }
        }
    }
    for (const char* required : {"pistol", "sniper", "shotgun", "minigun", "airrifle"})
        EXPECT_EQ(gunNames.count(required), 1u) << required;

    // Arm skins dress renderers of the arms in every level's player rig.
    ASSERT_GE(weapons.armSkins.size(), 3u);
    std::set<std::string> armNames;
    for (const auto& arm : weapons.armSkins) {
        ASSERT_TRUE(arm);
        SCOPED_TRACE(arm->skinName);
        EXPECT_TRUE(armNames.insert(arm->skinName).second);
        EXPECT_FALSE(arm->skinViewName.empty());
        ASSERT_FALSE(arm->materials.empty());
        // Every arm skin is tried against every level, since each level prefab brings its own
        // player rig. With 3 skins and 12 levels that makes 36 combinations, and a new level has
        // to keep this exact object path and the renderer names under it.
        for (const auto& level : Levels()) {
            const Platform::SceneObject* arms = level->prefab->FindChild("PlayerRig/Body/Main Camera/Arms");
            ASSERT_NE(arms, nullptr) << level->levelName;
            for (const auto& matcher : arm->materials) {
                const Platform::SceneObject* part = arms->FindChild(matcher.rendererName);
                ASSERT_NE(part, nullptr)
                    << level->levelName << " has no arms renderer " << matcher.rendererName;
                EXPECT_NE(part->GetComponent<Platform::Renderer>(), nullptr);
            }
        }
    }

    std::set<std::string> attachmentNames;
    for (const auto& a : weapons.attachments) {
        ASSERT_TRUE(a);
        EXPECT_TRUE(attachmentNames.insert(a->attachmentName).second) << a->attachmentName;
    }
    // Comparing whole sets catches both a missing attachment and an extra one. The extra
    // parentheses are needed because the macro would otherwise split its arguments at the commas
    // inside the braces.
    EXPECT_EQ(attachmentNames, (std::set<std::string>{"lazer", "suppressor", "extrabullet"}));
}

TEST_F(DefaultPack, MainSceneStartsUpWithEveryManagerAndTheFirstLevel) {
    Platform::Scene& scene = Boot();

    // Each manager on its own object, where the scene puts it, and found by the accessor.
    EXPECT_EQ(GameBrain::Instance().get(), scene.FindObject("Managers/GameBrain")->GetComponent<GameBrain>());
    // These comparisons are by address: the accessor must return the very component sitting at
    // that scene path. Moving or renaming a manager object, or ending up with a different
    // instance, fails here.
    EXPECT_EQ(Vantor::Core::EventBrain::Instance().get(),
              scene.FindObject("Managers/EventBrain")->GetComponent<Vantor::Core::EventBrain>());
    EXPECT_EQ(Vantor::Core::PrefsBrain::Instance().get(),
              scene.FindObject("Managers/PrefsBrain")->GetComponent<Vantor::Core::PrefsBrain>());
    EXPECT_EQ(SoundBrain::Instance().get(),
              scene.FindObject("Managers/SoundBrain")->GetComponent<SoundBrain>());
    EXPECT_EQ(PoolBrain::Instance().get(), scene.FindObject("Managers/PoolBrain")->GetComponent<PoolBrain>());
    EXPECT_EQ(WeaponsBrain::Instance().get(),
              scene.FindObject("Managers/WeaponsBrain")->GetComponent<WeaponsBrain>());
    EXPECT_EQ(LevelBrain::Instance().get(),
              scene.FindObject("Managers/LevelBrain")->GetComponent<LevelBrain>());
    auto ui = Vantor::Core::UI::UIBrain::Instance();
    ASSERT_TRUE(ui);
    EXPECT_EQ(&ui->gameObject(), scene.FindObject("Canvas"));
    EXPECT_EQ(ui->laserPoint.get(), &scene.FindObject("LaserPoint")->transform());
    EXPECT_EQ(ui->gameplayStoreButton.get(), scene.FindObject("Canvas/GameplayStoreButton"));

    // Vector equality also fixes the order and the length of the list, not just which sounds are
    // in it.
    EXPECT_EQ(SoundBrain::Instance()->ratSounds,
              (std::vector<Enum_Sounds>{Enum_Sounds::RatSqueaks_1, Enum_Sounds::RatSqueaks_2,
                                        Enum_Sounds::RatSqueaks_3}));

    // Pools built and pre-filled; the pool manager stays on.
    auto pools = PoolBrain::Instance();
    EXPECT_TRUE(pools->gameObject().activeSelf());
    // The exact count is fatal and matches the three pools the pool test names as in use. A pool
    // asset added to the pack needs this number raised.
    ASSERT_EQ(pools->pools.size(), 3u);
    for (const auto& pool : pools->pools)
        EXPECT_EQ(static_cast<int>(pool.passiveObjects.size()), pool.data->spawnCount) << pool.data->poolName;

    // The starter weapon and the first arm skin are owned or equipped on a first start.
    auto weapons = WeaponsBrain::Instance();
    EXPECT_EQ(weapons->currentGun.get(), weapons->allGuns[0].get());
    EXPECT_TRUE(weapons->currentGun->IsBuyed());
    EXPECT_EQ(weapons->currentArmSkin.get(), weapons->armSkins[0].get());

    // The first level is up, with its navigation data installed.
    auto levels = LevelBrain::Instance();
    EXPECT_EQ(levels->currentLevel.get(), Levels()[0].get());
    ASSERT_TRUE(levels->currentLevelObject);
    EXPECT_EQ(levels->currentLevelObject->name(), "Tutorial");
    // Compares the complete list of installed data, so exactly one entry is allowed and it must
    // belong to the first level.
    EXPECT_EQ(Platform::NavMesh::LoadedData(),
              (std::vector<Platform::NavMeshData*>{Levels()[0]->levelNavmesh.get()}));

    // Comes last so that it covers everything logged since the fixture was built, including pack
    // loading and start-up.
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(DefaultPack, EveryLevelLoadsAndBonusLevelsHandOverTheirWeapon) {
    Boot();
    auto levelBrain = LevelBrain::Instance();
    auto weapons = WeaponsBrain::Instance();
    const auto& levels = Levels();
    // Starts at 1 because Boot has already brought up entry 0.
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const LevelData& level = *levels[i];
        SCOPED_TRACE(level.levelName);
        levelBrain->LoadNextLevel(true);
        ASSERT_EQ(levelBrain->currentLevel.get(), &level);
        ASSERT_TRUE(levelBrain->currentLevelObject);
        EXPECT_EQ(levelBrain->currentLevelObject->name(), level.levelName);
        // The list must hold this level's data alone, so data left installed from the previous
        // level fails the check as well.
        EXPECT_EQ(Platform::NavMesh::LoadedData(),
                  (std::vector<Platform::NavMeshData*>{level.levelNavmesh.get()}));
        // The bonus weapon is only lent: on the level after a bonus level the current gun must be
        // the pistol again, without the test switching it back.
        EXPECT_EQ(weapons->currentGun->gunName,
                  level.levelType == LevelType::Bonus ? level.bonusWeaponName : std::string("pistol"));
        // The flag describes the level just left, not the one now up. At index 5 it must be true
        // because index 4 is a bonus level, and at index 6 it must be false again.
        EXPECT_EQ(levelBrain->beforeLevelIsBonus, levels[i - 1]->levelType == LevelType::Bonus);
    }
    // Past the end of the list the next level is drawn at random, never the tutorial.
    for (int n = 0; n < 10; ++n) {
        // Ten draws make it likelier that a tutorial slipping into the random choice is noticed.
        // Only the type and the presence of the level object are checked, since which level comes
        // up isn't fixed.
        levelBrain->LoadNextLevel(true);
        ASSERT_TRUE(levelBrain->currentLevel);
        EXPECT_NE(levelBrain->currentLevel->levelType, LevelType::Tutorial);
        EXPECT_TRUE(levelBrain->currentLevelObject);
    }
    // The stored number counts on past the end of the list instead of wrapping. With 12 levels it
    // starts at 1, gains 11 in the first loop and 10 in the second, and ends at 22, which is 12 +
    // 10.
    EXPECT_EQ(Vantor::Core::PrefsBrain::LevelNumber(), static_cast<int>(levels.size()) + 10);
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(DefaultPack, LoadingSceneHoldsItsCameraProgressBarAndLoaderObject) {
    // Loads this scene directly, without Boot, so none of the managers from the main scene are
    // needed for the checks below.
    Platform::Scene* scene = runtime->LoadScene("LoadingScene");
    ASSERT_NE(scene, nullptr);
    const Platform::SceneObject* camera = scene->FindObject("Main Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->tag(), "MainCamera");
    EXPECT_NE(camera->GetComponent<Platform::Camera>(), nullptr);
    const ScreenFadeControl* fade = camera->GetComponent<ScreenFadeControl>();
    ASSERT_NE(fade, nullptr);
    // The material must be assigned before its colour can be read. An alpha of 0 means the fade
    // overlay hides nothing when the scene opens.
    ASSERT_TRUE(fade->fadeMaterial);
    EXPECT_FLOAT_EQ(fade->fadeMaterial->color.a, 0.0f) << "the overlay starts see-through";
    EXPECT_NE(scene->FindObject("Canvas/LoadingBar/Fill"), nullptr);
    EXPECT_NE(scene->FindObject("SceneLoader"), nullptr);
    // Checks that the main scene can be prepared while the loading scene is up; the test stops
    // there and doesn't instantiate it.
    EXPECT_TRUE(pack().PrepareScene("SampleScene"));
}
