// The game booted from the default content pack, as the main job runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "framework/level/level_brain.hpp"
#include "framework/loading/scene_loader.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/startup/game_brain.hpp"
#include "framework/states/states.hpp"
#include "game_types.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/scene/scene_loading.hpp"
#include "platform/ui/image.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "support/default_pack_game.hpp"
#include "support/temp_dir.hpp"

namespace {

using Vantor::Core::Level::LevelBrain;
using Vantor::Core::Level::LevelType;

// Types are registered before the runtime loads the pack.
struct Registered {
    // Each test that builds its own Runtime declares a Registered local above it, because locals
    // are constructed in order and the types have to be known by the time the pack is read.
    Registered() { ratshot::RegisterGameTypes(); }
};

struct GameBoot : TestSupport::DefaultPackGame {
    GameBoot() : DefaultPackGame(3) {}

    // The main menu lasts one frame: the level's weapon spawner starts the level at its end.
    static bool InGameplay() {
        // The instance is checked before use, so a missing game manager makes the answer false
        // instead of crashing the test. States are compared by address with the shared
        // GamePlayState instance. The function is static so that the reverse-order test, which
        // does not use this fixture, can call it too.
        auto game = Vantor::Core::GameBrain::Instance();
        return game && game->CurrentState() == Vantor::Core::States::GamePlayState::Instance();
    }
};

}  // namespace

TEST_F(GameBoot, FreshSaveStartsAndPlaysTheFirstLevel) {
    ASSERT_NE(runtime->LoadScene("SampleScene"), nullptr);
    Frames(5);
    auto brain = LevelBrain::Instance();
    ASSERT_TRUE(brain);
    ASSERT_TRUE(brain->currentLevel);
    EXPECT_EQ(Vantor::Core::PrefsBrain::LevelIndex(), 0);
    EXPECT_EQ(Vantor::Core::PrefsBrain::LevelNumber(), 1);
    EXPECT_EQ(brain->currentLevel->levelType, LevelType::Tutorial);
    EXPECT_TRUE(brain->currentLevelObject);
    EXPECT_TRUE(InGameplay());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(GameBoot, SavedProgressPicksTheSavedLevel) {
    // The progress is written before the scene loads, because loading is what picks the level. The
    // index counts from 0 and the number from 1, so index 3 goes with number 4.
    runtime->prefs().SetInt("levelindex", 3);
    runtime->prefs().SetInt("levelnum", 4);
    ASSERT_NE(runtime->LoadScene("SampleScene"), nullptr);
    Frames(3);
    auto brain = LevelBrain::Instance();
    ASSERT_TRUE(brain && brain->currentLevel);
    // rfind with position 0 matches only at the start, so this is a prefix test: the spawned
    // object's name has to begin with its prefab's name, and whatever follows is ignored.
    EXPECT_EQ(brain->currentLevelObject->name().rfind(brain->currentLevel->prefab->name(), 0), 0u);
    EXPECT_EQ(Vantor::Core::PrefsBrain::LevelNumber(), 4);
    EXPECT_NE(brain->currentLevel->levelType, LevelType::Tutorial);
}

TEST_F(GameBoot, TheLoadingSceneLeadsToTheGameAfterTheBarHasFilled) {
    runtime->sceneLoading().SetLoadFrames(1);  // the scene is ready at once
    ASSERT_NE(runtime->LoadScene("LoadingScene"), nullptr);
    auto* loader = Platform::FindObjectOfType<SceneLoader>();
    ASSERT_NE(loader, nullptr);
    Platform::Ref<Platform::Image> fill = loader->targetFillImage;
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->fillAmount(), 0.0f);
    int frames = 0;
    float lastFill = 0.0f;
    // The cap of 600 frames is 10 s at 60 frames per second. A loader that never switches scenes
    // then fails the scene check below instead of hanging the run.
    while (runtime->engine().activeScene().name() != "SampleScene" && frames < 600) {
        runtime->Step(1.0 / 60.0);
        ++frames;
        // The reference reads as none once the loading scene and its image are gone. Leaving here
        // keeps lastFill at the last value seen while the bar still existed, which is what the
        // check after the loop needs.
        if (!fill) break;
        EXPECT_GE(fill->fillAmount(), lastFill);
        lastFill = fill->fillAmount();
    }
    EXPECT_EQ(lastFill, 1.0f) << "the bar is full before the game scene takes over";
    ASSERT_EQ(runtime->engine().activeScene().name(), "SampleScene");
    EXPECT_GE(frames, 54);  // 0.9 s at 60 frames per second
    Frames(2);
    EXPECT_TRUE(LevelBrain::Instance());
    EXPECT_TRUE(InGameplay());
}

TEST(GameBootSave, SavedProgressSurvivesARestart) {
    Registered registered;
    TestSupport::TempDir dir;
    const std::string save = dir.File("save.db");
    {
        // The first runtime lives in its own block so that it is destroyed, and has let go of the
        // save file, before the second one opens the same path.
        Platform::Runtime first({.contentDir = RATSHOT_DEFAULT_CONTENT, .savePath = save});
        first.prefs().SetInt("levelindex", 2);
        first.prefs().SetInt("levelnum", 3);
        first.Step(1.0 / 60.0);
    }
    Platform::Runtime second({.contentDir = RATSHOT_DEFAULT_CONTENT, .savePath = save});
    // State instances are shared by the process and not owned by a runtime, so they are reset
    // before the new runtime loads its scene.
    Vantor::Core::States::ResetStateInstances();
    ASSERT_NE(second.LoadScene("SampleScene"), nullptr);
    second.Step(1.0 / 60.0);
    EXPECT_EQ(Vantor::Core::PrefsBrain::LevelIndex(), 2);
    EXPECT_EQ(Vantor::Core::PrefsBrain::LevelNumber(), 3);
    // Index 2 is the third level, so the asset expected below is Level 03. Comparing pointers
    // proves it is the very asset the second runtime loaded.
    auto brain = LevelBrain::Instance();
    ASSERT_TRUE(brain && brain->currentLevel);
    EXPECT_EQ(brain->currentLevel.get(),
              second.resources().Load<Vantor::Core::Level::LevelData>("Levels/Data/Level 03"));
}

// Commits pile up in the save's write-ahead log until they are folded into the file; a long run
// folds them at every level boundary, so the log holds at most the commits of one level.
TEST(GameBootSave, TheSavesLogStaysShortOverManyLevels) {
    Platform::MemorySink log;
    Platform::ScopedLogSink logScope{log};
    Registered registered;
    TestSupport::TempDir dir;
    const std::string save = dir.File("save.db");
    Platform::Runtime runtime({.contentDir = RATSHOT_DEFAULT_CONTENT, .savePath = save});
    Vantor::Core::States::ResetStateInstances();
    ASSERT_NE(runtime.LoadScene("SampleScene"), nullptr);
    Platform::PreferenceStore& prefs = runtime.prefs();
    auto logSize = [&] {
        prefs.Flush(true);
        std::error_code missing;
        // The error_code overload reports a missing log instead of throwing, and a missing log
        // counts as 0 bytes.
        const auto size = std::filesystem::file_size(save + "-wal", missing);
        return missing ? std::uintmax_t{0} : size;
    };
    std::uintmax_t largest = 0;
    for (int level = 1; level <= 40; ++level) {
        SCOPED_TRACE(level);
        // A level's worth of commits: frames end, progress changes between them.
        for (int frame = 0; frame < 30; ++frame) {
            // The value differs on every frame, 100 to 129 in level 1 and 200 to 229 in level 2,
            // so each frame has a real change to commit.
            prefs.SetInt("killrat_mission_value", level * 100 + frame);
            runtime.Step(1.0 / 60.0);
        }
        LevelBrain::Instance()->LoadNextLevel(true);
        // Measured just after the level boundary, so it shows what is left once the log has been
        // folded. Keeping the maximum lets one bad level out of forty fail the test.
        largest = std::max(largest, logSize());
    }
    EXPECT_EQ(Vantor::Core::PrefsBrain::LevelNumber(), 41);
    // A log header and a few frames of 4 KiB pages; forty levels of commits would be hundreds.
    EXPECT_LT(largest, 16u * 4096u);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

namespace {

// Every list of objects in the scene, reversed at every depth.
void Reverse(nlohmann::json& objects) {
    // Reverses this list in place, then goes down into each child list by reference, so the
    // caller's document itself changes. An object without children ends the recursion.
    std::reverse(objects.begin(), objects.end());
    for (auto& o : objects)
        if (o.contains("children")) Reverse(o["children"]);
}

}  // namespace

TEST(GameBootOrder, AMainSceneInReverseOrderBootsLikeTheAuthoredOne) {
    Registered registered;
    TestSupport::TempDir dir;
    const std::filesystem::path pack = std::filesystem::path(dir.Path()) / "pack";
    // The scene is rewritten below, so the test works on a copy and leaves the default pack as it
    // is for the other tests.
    std::filesystem::copy(RATSHOT_DEFAULT_CONTENT, pack, std::filesystem::copy_options::recursive);
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(pack / "SampleScene.json"));
    auto& objects = scene["$scene"]["objects"];
    Reverse(objects);
    const auto managers =
        std::find_if(objects.begin(), objects.end(), [](const auto& o) { return o["name"] == "Managers"; });
    ASSERT_NE(managers, objects.end());
    // Guards the premise of the test: if the authored order changed and GameBrain no longer came
    // first, a passing boot would prove nothing about order.
    ASSERT_EQ((*managers)["children"].front()["name"], "GameBrain") << "the game manager now comes first";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the runtime reads it.
    std::ofstream(pack / "SampleScene.json") << scene.dump(2);

    Platform::MemorySink log;
    Platform::ScopedLogSink logScope{log};
    Platform::Runtime runtime({.contentDir = pack, .seed = 3});
    Vantor::Core::States::ResetStateInstances();
    ASSERT_NE(runtime.LoadScene("SampleScene"), nullptr);
    for (int i = 0; i < 5; ++i) runtime.Step(1.0 / 60.0);

    auto brain = LevelBrain::Instance();
    ASSERT_TRUE(brain && brain->currentLevel);
    EXPECT_TRUE(brain->currentLevelObject);
    EXPECT_EQ(brain->currentLevel->levelType, LevelType::Tutorial);
    EXPECT_TRUE(GameBoot::InGameplay());
    auto weapons = WeaponsBrain::Instance();
    ASSERT_TRUE(weapons && weapons->currentGun);
    // A handler is looked up by method and object together. Both subscriptions have to exist
    // although the reversed scene wakes its objects in another order than the authored one.
    EXPECT_TRUE(
        brain->OnLevelBeforeInitialize.Contains<&WeaponsBrain::OnLevelBeforeInitialized>(weapons.get()));
    EXPECT_TRUE(brain->OnLevelBeforeDestroy.Contains<&WeaponsBrain::OnLevelBeforeDestroy>(weapons.get()));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}
