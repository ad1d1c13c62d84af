/*
 * Writes a small set of JSON settings, level and navigation files to a temporary pack, mounts it,
 * and checks that they arrive as typed assets and can start a level. The global, UI and level
 * settings are fetched through GlobalSettingsHolder by asset name. The level settings refer to the
 * level data, which in turn refers to a prefab and a navigation mesh. The files must be written
 * and mounted before the getters run, and the managers must be created before the level manager is
 * initialized.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/framework_types.hpp"
#include "framework/level/level_brain.hpp"
#include "framework/level_fixture.hpp"
#include "framework/settings/global_settings_holder.hpp"
#include "platform/content/resources.hpp"
#include "platform/navigation/nav_mesh.hpp"
#include "support/temp_pack.hpp"

namespace {

class SettingsFromContent : public FrameworkTest::LevelFixture {
  protected:
    TestSupport::TempPack files;

    // The base fixture is already built when this body runs, so its store can take the mount.
    SettingsFromContent() {
        RegisterFrameworkTypes();
        // The values differ from the built-in defaults (0.02 against 0.01, and 2 against 1 for the
        // upper sensitivity), so a passing check proves the file was read. The two-element array
        // fills x and then y.
        Write("Global Settings.json", R"({"$type": "GlobalSettings", "cameraMoveCoeff": 0.02,
                                          "minMaxSensitivity": [0.5, 2]})");
        Write("UI Settings.json", R"({"$type": "UISettings", "TutorialType": "Swerve"})");
        Write("Level Settings.json",
              R"({"$type": "LevelSettings", "Levels": [{"$asset": "Levels/Data/Cellar"}]})");
        Write("Levels/Data/Cellar.json",
              R"({"$type": "LevelData", "levelName": "Cellar", "levelType": "Bonus",
                                            "levelNameType": "Id", "earnMoney": 150, "levelSound": "Win_Gold",
                                            "bonusWeaponName": "Minigun", "useNavmesh": true,
                                            "prefab": {"$asset": "Levels/Cellar"},
                                            "levelNavmesh": {"$asset": "Levels/Cellar Navigation"}})");
        Write("Levels/Cellar.json", R"({"$template": {"name": "Cellar"}})");
        Write("Levels/Cellar Navigation.json", R"({"$type": "NavMeshData", "source": "cellar"})");
        store.Mount(files.dir());
        // With no custom lookup installed, the settings getters have to find their assets in the
        // mounted pack.
        GlobalSettingsHolder::SetResourceLookup(nullptr);
    }
    void Write(const std::string& name, const std::string& json) { files.Write(name, json); }
};

}  // namespace

TEST_F(SettingsFromContent, AssetsLoadByTheirNamesAndTheSavedLevelIsBuiltFromThem) {
    auto global = GlobalSettingsHolder::GlobalSettings();
    ASSERT_TRUE(global);
    EXPECT_FLOAT_EQ(global->cameraMoveCoeff, 0.02f);
    EXPECT_FLOAT_EQ(global->minMaxSensitivity.y, 2.0f);
    EXPECT_FLOAT_EQ(global->slowlyLimit, 2.0f) << "unlisted fields keep their defaults";
    EXPECT_EQ(GlobalSettingsHolder::UISettings()->TutorialType, Vantor::Core::UI::Enum_Tutorials::Swerve);

    // This reference points into the settings asset itself, not into the temporary handle the
    // getter returns, so it holds as long as the asset is loaded.
    const auto& levels = GlobalSettingsHolder::LevelSettings()->Levels;
    ASSERT_EQ(levels.size(), 1u);
    const LevelData& cellar = *levels[0];
    EXPECT_EQ(cellar.levelType, LevelType::Bonus);
    // The level type and the level name type are separate enums, each read from its own string.
    EXPECT_EQ(cellar.levelNameType, Vantor::Core::Level::Enum_LevelType::Id);
    EXPECT_EQ(cellar.earnMoney, 150);
    EXPECT_EQ(cellar.levelSound, Vantor::Core::Sounds::Enum_Sounds::Win_Gold);
    EXPECT_EQ(cellar.bonusWeaponName, "Minigun");

    CreateManagers(false);
    levelBrain->InitializeBrain();
    EXPECT_EQ(LevelName(), "Cellar");
    // Nothing here loads the mesh directly: initializing the level manager must do it from the
    // level's data, and exactly once.
    ASSERT_EQ(Platform::NavMesh::LoadedData().size(), 1u);
    EXPECT_EQ(Platform::NavMesh::LoadedData()[0]->source, "cellar");
}
