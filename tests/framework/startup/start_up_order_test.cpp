// Start-up builds the sound library, then the pools, then the weapon catalogue, then the first
// level, with the pools and sounds read from a content pack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/level_fixture.hpp"
#include "framework/pool/pool_brain.hpp"
#include "framework/sounds/sound_brain.hpp"
#include "game_types.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/type_registry.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "support/temp_pack.hpp"

namespace {

// Points at the running test's list. The probes are created from templates and pack content, which
// can't hand them a reference, so they reach the list through this global.
std::vector<std::string>* g_seen = nullptr;

// Notes, when it is created, what the managers have built so far.
class StartUpProbe : public Platform::Component {
  public:
    std::string what;
    void Awake() override {
        if (!g_seen) return;
        const auto sounds = Vantor::Core::Sounds::SoundBrain::Instance()->soundClasses.size();
        const auto pools = Vantor::Core::Pool::PoolBrain::Instance()->pools.size();
        GunData* gun = WeaponsBrain::Instance()->currentGun.get();
        g_seen->push_back(what + ": sounds " + std::to_string(sounds) + ", pools " + std::to_string(pools) +
                          ", weapon " + (gun ? gun->gunName : "none"));
    }
    // Lets the content loader fill the label from the "what" key of the pack's JSON.
    void Reflect(Platform::FieldVisitor& v) override { v("what", what); }
};

class StartUpOrder : public FrameworkTest::LevelFixture {
  protected:
    TestSupport::TempPack files;
    std::vector<std::string> seen;

    StartUpOrder() {
        // The pack names its types by "$type", so they are registered before it is mounted.
        ratshot::RegisterGameTypes();
        Platform::TypeRegistry::Register<StartUpProbe>("StartUpProbe");
        g_seen = &seen;
        Write("Sounds/SoundDatas/Ambience.json",
              R"({"$type": "SoundData", "audioName": "Environment", "audioClip": {"$asset": "Clips/wind"}})");
        Write("Clips/wind.json", R"({"$type": "AudioClip", "length": 4})");
        // One spawned object means exactly one "pool object" line in the list.
        Write("PoolObject/Datas/Impacts.json",
              R"({"$type": "PoolObjectData", "poolName": "GunImpact", "prefab": {"$asset": "Prefabs/Impact"},
                  "spawnCount": 1})");
        Write("Prefabs/Impact.json", R"({"$template": {"name": "Impact", "components": [
                  {"$type": "StartUpProbe", "what": "pool object"}]}})");
        store.Mount(files.dir());
    }
    // The list dies with the fixture; with the pointer cleared, a probe created later returns
    // early.
    ~StartUpOrder() override { g_seen = nullptr; }
    void Write(const std::string& name, const std::string& json) { files.Write(name, json); }
};

}  // namespace

TEST_F(StartUpOrder, SoundsBeforePoolObjectsAndPoolsAndWeaponBeforeTheFirstLevel) {
    // The probe sits on the level's template. Just the spawned copy adds a "level" line, the
    // template itself adds none.
    AddLevel("first")->prefab->AddComponent<StartUpProbe>()->what = "level";
    CreateManagers(true);
    // The pool's object is created while the pool list is still empty, hence "pools 0" beside one
    // loaded sound. By the time the level spawns, that pool is listed and the pistol is chosen.
    EXPECT_EQ(seen, (std::vector<std::string>{"pool object: sounds 1, pools 0, weapon none",
                                              "level: sounds 1, pools 1, weapon Pistol"}));
    EXPECT_EQ(gameBrain->CurrentState(), nullptr) << "the main menu waits for the first frame";
}
