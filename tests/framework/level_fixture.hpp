#pragma once
// A scene with the framework managers and a level list whose templates hold a stand-in for the
// weapon spawner: it records what it saw when the level was created and starts the level.
#include <memory>
#include <string>
#include <vector>

#include "framework/framework_fixture.hpp"
#include "framework/level/level_brain.hpp"
#include "framework/pool/pool_brain.hpp"
#include "framework/settings/level_settings.hpp"
#include "framework/sounds/sound_brain.hpp"
#include "framework/startup/game_brain.hpp"
#include "platform/core/scene_object.hpp"
#include "shooting/weapons/weapons_brain.hpp"

namespace FrameworkTest {

struct LevelTrace {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
};
inline LevelTrace* g_levelTrace = nullptr;

// Starts its level when created, as a level's weapon spawner does.
class LevelStarter : public Platform::Component {
  public:
    bool startNextFrame = true;
    bool sawBeforeLevelIsBonus = false;
    void Awake() override {
        auto brain = Vantor::Core::Level::LevelBrain::Instance();
        sawBeforeLevelIsBonus = brain->beforeLevelIsBonus;
        if (g_levelTrace) g_levelTrace->Add("level created: " + gameObject().name());
        brain->ForceStartLevel(startNextFrame);
    }
    void OnDestroy() override {
        if (g_levelTrace) g_levelTrace->Add("level destroyed: " + gameObject().name());
    }
    void Reflect(Platform::FieldVisitor& v) override { v("startNextFrame", startNextFrame); }
};

class LevelFixture : public Fixture {
  protected:
    using LevelType = Vantor::Core::Level::LevelType;
    using LevelData = Vantor::Core::Level::LevelData;
    using LevelBrain = Vantor::Core::Level::LevelBrain;

    LevelTrace trace;
    std::vector<std::unique_ptr<Platform::SceneObject>> templates;
    std::vector<std::unique_ptr<LevelData>> levelAssets;
    std::unique_ptr<Vantor::Core::LevelSettings> levelSettings =
        std::make_unique<Vantor::Core::LevelSettings>();
    Platform::SceneObject* managers = nullptr;
    LevelBrain* levelBrain = nullptr;
    Vantor::Core::GameBrain* gameBrain = nullptr;

    LevelFixture() {
        g_levelTrace = &trace;
        resources["Level Settings"] = levelSettings.get();
    }
    ~LevelFixture() override { g_levelTrace = nullptr; }

    // Appends a level named `name` whose template starts itself (at the end of the frame unless
    // `startNextFrame` is false).
    LevelData* AddLevel(const std::string& name, LevelType type = LevelType::Normal, bool withStarter = true,
                        bool startNextFrame = true) {
        templates.push_back(Platform::SceneObject::CreateTemplate(name));
        if (withStarter) templates.back()->AddComponent<LevelStarter>()->startNextFrame = startNextFrame;
        levelAssets.push_back(std::make_unique<LevelData>());
        LevelData* data = levelAssets.back().get();
        data->levelName = name;
        data->levelType = type;
        data->prefab = templates.back().get();
        levelSettings->Levels.emplace_back(data);
        return data;
    }

    // The persistent managers, created together as a scene creates them: every manager exists
    // before the first creation callback runs. With `boot` the game manager is added too, which
    // runs start-up.
    void CreateManagers(bool boot) {
        std::unique_ptr<Platform::SceneObject> scene = Platform::SceneObject::CreateTemplate("Managers");
        AddServiceManagers(*scene);
        Platform::SceneObject::Create("LevelBrain", scene.get())->AddComponent<LevelBrain>();
        if (boot)
            Platform::SceneObject::Create("GameBrain", scene.get())->AddComponent<Vantor::Core::GameBrain>();
        managers = Platform::Instantiate(*scene);
        levelBrain = managers->GetComponentInChildren<LevelBrain>();
        gameBrain = managers->GetComponentInChildren<Vantor::Core::GameBrain>();
    }

    // The managers start-up and the level lifecycle talk to, each on its own object as in the
    // game scene (a pool manager without pools switches its object off). The arsenal holds one
    // weapon and one arm skin, the least start-up accepts.
    GunData starterGun;
    ArmSkinData starterArms;
    void AddServiceManagers(Platform::SceneObject& under) {
        Platform::SceneObject::Create("SoundBrain", &under)->AddComponent<Vantor::Core::Sounds::SoundBrain>();
        Platform::SceneObject::Create("PoolBrain", &under)->AddComponent<Vantor::Core::Pool::PoolBrain>();
        auto* weapons = Platform::SceneObject::Create("WeaponsBrain", &under)->AddComponent<WeaponsBrain>();
        starterGun.gunName = "Pistol";
        starterArms.skinName = "Bare";
        weapons->allGuns.emplace_back(&starterGun);
        weapons->armSkins.emplace_back(&starterArms);
    }

    Platform::SceneObject* LevelObject() const { return levelBrain->currentLevelObject.get(); }
    std::string LevelName() const { return LevelObject() ? LevelObject()->name() : std::string("<none>"); }
    LevelStarter* Starter() const {
        return LevelObject() ? LevelObject()->GetComponent<LevelStarter>() : nullptr;
    }
};

}  // namespace FrameworkTest
