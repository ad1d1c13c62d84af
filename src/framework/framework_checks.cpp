/*
 * Tests authored content against the rules the running game relies on, so that a mistake shows up
 * as a named problem and not as an error during play. Checks of a single asset get that asset and
 * a FieldProblems collector and report by field path; checks of the whole pack get PackProblems
 * and compare assets, scenes and components with each other. They read the content without
 * changing it and go on after a broken rule, so one pass can report several.
 * RegisterFrameworkChecks ties each check to ContentChecks; a check that is not listed there does
 * not run.
 */
#include "framework/framework_checks.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "framework/loading/scene_loader.hpp"
#include "framework/pool/enum_pool_object.hpp"
#include "framework/pool/pool_brain.hpp"
#include "framework/pool/pool_object_data.hpp"
#include "framework/pool/send_to_pool.hpp"
#include "framework/settings/global_settings.hpp"
#include "framework/settings/level_data.hpp"
#include "framework/settings/level_settings.hpp"
#include "framework/settings/player_profiles.hpp"
#include "framework/settings/ui_settings.hpp"
#include "framework/sounds/enum_sounds.hpp"
#include "framework/sounds/sound_brain.hpp"
#include "framework/sounds/sound_data.hpp"
#include "framework/ui/screen_checks.hpp"
#include "platform/content/content_checks.hpp"

namespace {

using Platform::FieldProblems;
using Platform::PackProblems;
using namespace Vantor::Core;

// LevelBrain merely warns and loads nothing when the list is empty, and throws when it reaches an
// unset entry, so both are caught here.
void CheckLevelSettings(const LevelSettings& settings, FieldProblems& p) {
    p.RequireNotEmpty("Levels", settings.Levels);
    p.RequireEntriesSet("Levels", settings.Levels);
}

void CheckLevelData(const Level::LevelData& level, FieldProblems& p) {
    p.RequireSet("prefab", level.prefab);
    // Matches LevelBrain::InitializeLevel, which throws for an unset navmesh just when useNavmesh
    // is on; other levels may leave it out.
    if (level.useNavmesh) p.RequireSet("levelNavmesh", level.levelNavmesh);
    p.RequireRange("earnMoney", std::int64_t{level.earnMoney}, 0, 1000000000);
    if (level.levelType == Level::LevelType::Bonus && level.bonusWeaponName.empty())
        p.Fail("bonusWeaponName", "a bonus level must name the weapon the player is handed");
}

void CheckPoolData(const Pool::PoolObjectData& pool, FieldProblems& p) {
    p.RequireSet("prefab", pool.prefab);
    p.RequireRange("spawnCount", std::int64_t{pool.spawnCount}, 0, kMaxPoolSpawnCount);
    p.RequireRange("maxCount", std::int64_t{pool.maxCount}, 0, kMaxPoolCount);
    // A limit of 0 is within the range above and is fine for a pool that is not limited; with
    // isLimited set, the same 0 is a problem.
    if (pool.isLimited && pool.maxCount < 1) p.Fail("maxCount", "a limited pool needs a limit of at least 1");
}

void CheckGlobalSettings(const GlobalSettings& s, FieldProblems& p) {
    // The lower sensitivity is held between 0 and the upper one: the pair (2, 1) fails because 2
    // is above 1. The upper value needs no rule of its own, since a negative one leaves no lower
    // value that fits.
    p.RequireRange("minMaxSensitivity/0", double{s.minMaxSensitivity.x}, 0.0, double{s.minMaxSensitivity.y});
    // Stated as what must hold and then negated, so that NaN fails too; a plain test for "below 0"
    // would let NaN pass, as comparisons with it are false.
    if (!(std::isfinite(s.rewardedTimeout) && s.rewardedTimeout >= 0.0f))
        p.Fail("rewardedTimeout", "must be a finite number of seconds, 0 or more");
}

void CheckPlayerProfiles(const PlayerProfiles& asset, FieldProblems& p) {
    p.RequireNotEmpty("profiles", asset.profiles);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < asset.profiles.size(); ++i) {
        const PlayerProfile& profile = asset.profiles[i];
        // The path prefix of this entry, so that a problem points at one field of one profile.
        const std::string at = FieldProblems::Entry("profiles", i) + "/";
        if (profile.name.empty()) p.Fail(at + "name", "must name the profile");
        // Added even when empty, which keeps names[i] in step with profiles[i] for the uniqueness
        // check after the loop.
        names.push_back(profile.name);
        p.RequireRange(at + "aimSpread", double{profile.aimSpread}, 0.0, 30.0);
        for (const auto& [field, seconds] :
             {std::pair{"reaction", profile.reaction}, std::pair{"shotPause", profile.shotPause}})
            p.RequireRange(at + field, double{seconds}, 0.0, 10.0);
        // Chances are fractions: 25 percent is written 0.25, and a value of 25 is out of range.
        for (const auto& [field, chance] :
             {std::pair{"headChance", profile.headChance}, std::pair{"winClaim", profile.winClaim},
              std::pair{"chestClaim", profile.chestClaim}, std::pair{"missionDouble", profile.missionDouble},
              std::pair{"moreTime", profile.moreTime}, std::pair{"unlimitedAmmo", profile.unlimitedAmmo},
              std::pair{"storeViews", profile.storeViews}})
            p.RequireRange(at + field, double{chance}, 0.0, 1.0);
        // The rule is plain text compared exactly, so a different spelling or letter case counts
        // as unknown. The message below spells out the choices by hand and has to follow a change
        // to kShoppingRules.
        const auto& rules = PlayerProfile::kShoppingRules;
        if (std::find(rules.begin(), rules.end(), profile.shopping) == rules.end())
            p.Fail(at + "shopping", "unknown shopping rule '" + profile.shopping +
                                        "' (expected cheapest, saver or cosmetics first)");
        p.RequireRange(at + "levelsPerDay", std::int64_t{profile.levelsPerDay}, 1, 1000);
    }
    p.RequireUnique("profiles", "name", names);
}

// Start-up loads these by name; without them it stops before the first frame.
void CheckRequiredFiles(PackProblems& p) {
    p.RequireAsset<GlobalSettings>("Global Settings");
    p.RequireAsset<UISettings>("UI Settings");
    p.RequireAsset<LevelSettings>("Level Settings");
    p.RequireScene(SceneLoader::kGameSceneName);
}

// Pools and sounds are found by an identifier's name: a name outside the identifiers could never
// be asked for, and a second asset of a name would never be reached.
template <class Data, class Identifier>
void CheckNamesAreIdentifiers(PackProblems& p, std::string_view folder, std::string Data::*field,
                              const char* fieldName) {
    const auto& known = Platform::EnumNames<Identifier>::names;
    const std::string type(Platform::TypeRegistry::Of<Data>().name);
    const std::string label = type + "." + fieldName + ": ";
    const std::string pointer = std::string("/") + fieldName;
    // Maps each accepted name to the first asset that used it, so that a duplicate can be reported
    // together with its rival.
    std::map<std::string, std::string> first;
    for (const auto& [name, data] : p.AssetsUnder<Data>(folder)) {
        const std::string& value = data->*field;
        if (std::find(known.begin(), known.end(), value) == known.end()) {
            std::string choices;
            for (std::string_view k : known) choices.append(choices.empty() ? "" : ", ").append(k);
            p.Fail(name, pointer, label + "unknown name '" + value + "' (expected one of " + choices + ")");
            // An unknown name is not entered in the map, so two assets sharing one are each
            // reported as unknown and not as duplicates as well.
            continue;
        }
        // emplace leaves an existing entry alone, so `at` stays on the first holder: if A, B and C
        // share a name, B and C are each reported against A.
        const auto [at, inserted] = first.emplace(value, name);
        if (!inserted)
            p.Fail(name, pointer,
                   label + "'" + value + "' is also the name of '" + at->second + "'; names must be unique");
    }
}

void CheckPoolNames(PackProblems& p) {
    CheckNamesAreIdentifiers<Pool::PoolObjectData, Pool::Enum_PoolObject>(
        p, Pool::PoolBrain::kPoolFolder, &Pool::PoolObjectData::poolName, "poolName");
}

// Pools asked for by name that the pack lacks stop the spawn or the return with an error in the
// middle of a level: the ones the game spawns itself (impacts and decals on every landing, the
// win screen's coins) and the ones pooled objects return to.
void CheckPoolsAskedFor(PackProblems& p) {
    using Pool::Enum_PoolObject;
    // Collects the poolName fields and not the asset names, because a pool is asked for by that
    // field.
    std::set<std::string, std::less<>> present;
    for (const auto& [name, data] : p.AssetsUnder<Pool::PoolObjectData>(Pool::PoolBrain::kPoolFolder))
        present.insert(data->poolName);
    // This list is kept by hand: a further pool that the game spawns from by itself needs an entry
    // here to be checked.
    for (const Enum_PoolObject spawned :
         {Enum_PoolObject::GunImpact, Enum_PoolObject::BulletDecalProjector, Enum_PoolObject::CoinImage}) {
        const std::string pool(Pool::NameOf(spawned));
        // There is no asset to attach the problem to, so it is filed under the pool folder plus
        // the missing pool's name.
        if (!present.contains(pool))
            p.Fail(std::string(Pool::PoolBrain::kPoolFolder) + pool, "",
                   "missing: the game spawns from the pool '" + pool + "' (a PoolObjectData)");
    }
    for (const auto& [name, sender] : p.ComponentsEverywhere<Pool::SendToPool>()) {
        // Empty is a valid setting that names no pool; without this skip its text would be looked
        // up like a pool's name and reported as missing.
        if (sender->myPool == Enum_PoolObject::Empty) continue;
        const std::string pool(Pool::NameOf(sender->myPool));
        if (!present.contains(pool)) p.Fail(name, "", "SendToPool.myPool: no pool is named '" + pool + "'");
    }
}

void CheckSoundNames(PackProblems& p) {
    CheckNamesAreIdentifiers<Sounds::SoundData, Sounds::Enum_Sounds>(
        p, Sounds::SoundBrain::kSoundFolder, &Sounds::SoundData::audioName, "audioName");
}

}  // namespace

void RegisterFrameworkChecks() {
    using Platform::ContentChecks;
    ContentChecks::ForType<LevelSettings>(&CheckLevelSettings);
    ContentChecks::ForType<Level::LevelData>(&CheckLevelData);
    ContentChecks::ForType<Pool::PoolObjectData>(&CheckPoolData);
    ContentChecks::ForType<GlobalSettings>(&CheckGlobalSettings);
    ContentChecks::ForType<PlayerProfiles>(&CheckPlayerProfiles);
    ContentChecks::ForPack(&CheckRequiredFiles);
    ContentChecks::ForPack(&CheckPoolNames);
    ContentChecks::ForPack(&CheckPoolsAskedFor);
    ContentChecks::ForPack(&CheckSoundNames);
    // The screens' rules live in their own module and join through this call, so registering the
    // framework's checks brings them along.
    RegisterScreenChecks();
}
