/*
 * Checks the two ways game code reaches its configuration: settings assets found by name through a
 * replaceable lookup and then cached, and level progress kept as integers in the preference store.
 * The tests share the framework fixture, whose prefs member is the store PrefsBrain reads and
 * writes here. The loading test installs its own lookup over local assets and records the names
 * requested, so its expected list depends on the order in which the getters are first called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/framework_fixture.hpp"
#include "framework/settings/global_settings_holder.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/ui/ui_brain.hpp"

using Vantor::Core::PrefsBrain;

namespace {
using Settings = FrameworkTest::Fixture;
}

TEST_F(Settings, FreshGlobalSettingsCarryTheDefaults) {
    const Vantor::Core::GlobalSettings g;
    EXPECT_FALSE(g.deadMouse);
    EXPECT_FLOAT_EQ(g.slowlyLimit, 2.0f);
    EXPECT_FLOAT_EQ(g.cameraMoveCoeff, 0.01f);
    EXPECT_FLOAT_EQ(g.safeAreaRange, 0.1f);
    EXPECT_FLOAT_EQ(g.minMaxSensitivity.x, 0.4f);
    EXPECT_FLOAT_EQ(g.minMaxSensitivity.y, 1.0f);
    EXPECT_FLOAT_EQ(g.sensitivityDecraseRate, 0.08f);
    EXPECT_FLOAT_EQ(g.sensitivityIncraseRate, 0.2f);
    EXPECT_FLOAT_EQ(g.rewardedTimeout, 30.0f);
}

TEST_F(Settings, LoadedByNameOnceAndAgainOnlyAfterTheCachedAssetIsGone) {
    auto global = std::make_unique<Vantor::Core::GlobalSettings>();
    auto ui = std::make_unique<Vantor::Core::UISettings>();
    auto levels = std::make_unique<Vantor::Core::LevelSettings>();
    std::vector<std::string> asked;
    // The transparent comparator std::less<> lets find take the string_view as it is, without
    // building a std::string.
    std::map<std::string, Platform::Asset*, std::less<>> assets{
        {"Global Settings", global.get()}, {"UI Settings", ui.get()}, {"Level Settings", levels.get()}};
    GlobalSettingsHolder::SetResourceLookup([&](std::string_view name) -> Platform::Asset* {
        asked.emplace_back(name);
        auto it = assets.find(name);
        return it == assets.end() ? nullptr : it->second;
    });

    EXPECT_EQ(GlobalSettingsHolder::GlobalSettings().get(), global.get());
    EXPECT_EQ(GlobalSettingsHolder::UISettings().get(), ui.get());
    EXPECT_EQ(Vantor::Core::UI::UIBrain::UISettings().get(), ui.get());
    EXPECT_EQ(GlobalSettingsHolder::LevelSettings().get(), levels.get());
    EXPECT_EQ(GlobalSettingsHolder::LevelSettings().get(), levels.get());
    // Five getter calls but three requests: the second level read and the UI read through UIBrain
    // must both be answered from the cache.
    EXPECT_EQ(asked, (std::vector<std::string>{"Global Settings", "UI Settings", "Level Settings"}));

    auto replacement = std::make_unique<Vantor::Core::LevelSettings>();
    assets["Level Settings"] = replacement.get();
    EXPECT_EQ(GlobalSettingsHolder::LevelSettings().get(), levels.get()) << "a live cache is never reloaded";
    // Changing the map entry alone had no effect; destroying the cached asset makes the holder's
    // reference read as none, so the next getter asks the lookup again and gets the replacement.
    levels.reset();
    EXPECT_EQ(GlobalSettingsHolder::LevelSettings().get(), replacement.get());
}

TEST_F(Settings, AMissingAssetReadsAsNoneAndUsingItFailsCleanly) {
    EXPECT_FALSE(GlobalSettingsHolder::GlobalSettings());
    EXPECT_THROW((void)GlobalSettingsHolder::LevelSettings()->Levels.size(), Platform::NullReferenceError);
}

TEST_F(Settings, LevelProgressDefaultsWithoutCreatingKeysAndPersists) {
    EXPECT_EQ(PrefsBrain::LevelIndex(), 0);
    EXPECT_EQ(PrefsBrain::LevelNumber(), 1);
    // These checks must follow the two reads above, to show that a getter returning its fallback
    // does not write it back.
    EXPECT_FALSE(prefs.HasKey("levelindex"));
    EXPECT_FALSE(prefs.HasKey("levelnum"));

    PrefsBrain::SetLevelIndex(5);
    PrefsBrain::SetLevelNumber(12);
    // Reading the raw keys pins the names progress is stored under, which a setter and getter
    // agreeing on another name would not reveal.
    EXPECT_EQ(prefs.GetInt("levelindex"), 5);
    EXPECT_EQ(prefs.GetInt("levelnum"), 12);
    // A stored value wins over the default, even a zero index; a number no level can have does not.
    prefs.SetInt("levelindex", 0);
    EXPECT_EQ(PrefsBrain::LevelIndex(), 0);
    prefs.SetInt("levelnum", 0);
    EXPECT_EQ(PrefsBrain::LevelNumber(), 1);
}
