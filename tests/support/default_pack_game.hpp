#pragma once
// The game over the default pack with a fresh save, its input scripted and its log captured.
// Fixtures over the shipped content derive from it; Restart() gives a test a second fresh game.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/settings/global_settings_holder.hpp"
#include "framework/states/states.hpp"
#include "game_types.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/navigation/nav_mesh.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/ui/button.hpp"

namespace TestSupport {

struct DefaultPackGame : ::testing::Test {
    static constexpr double kFrame = 1.0 / 60.0;

    Platform::MemorySink log;
    Platform::ScopedLogSink logScope{log};
    std::unique_ptr<Platform::Runtime> runtime;
    Platform::ScriptedInput script;

    explicit DefaultPackGame(std::uint32_t seed) : seed_(seed) {
        ratshot::RegisterGameTypes();
        Vantor::Core::States::ResetStateInstances();
        Platform::NavMesh::RemoveAllNavMeshData();
        runtime = MakeRuntime();
        // Settings through this runtime's store, with no cache or lookup left by an earlier test.
        GlobalSettingsHolder::SetResourceLookup(nullptr);
        runtime->input().SetSource(&script);
    }
    ~DefaultPackGame() override { runtime.reset(); }

    // Ends the game and starts another on a fresh save; the state singletons go with the old one.
    void Restart() {
        runtime.reset();
        Vantor::Core::States::ResetStateInstances();
        runtime = MakeRuntime();
        runtime->input().SetSource(&script);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Step(kFrame);
    }

  private:
    std::unique_ptr<Platform::Runtime> MakeRuntime() const {
        return std::make_unique<Platform::Runtime>(
            Platform::RuntimeOptions{.contentDir = RATSHOT_DEFAULT_CONTENT, .seed = seed_});
    }
    std::uint32_t seed_;
};

// The same game with the main scene loaded, its objects found and its buttons pressed by path.
struct DefaultPackScene : DefaultPackGame {
    Platform::Scene* scene = nullptr;

    explicit DefaultPackScene(std::uint32_t seed) : DefaultPackGame(seed) {
        scene = runtime->LoadScene("SampleScene");
    }
    Platform::SceneObject* Find(std::string_view path) const { return scene->FindObject(path); }
    bool Shown(std::string_view path) const {
        Platform::SceneObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    void Press(std::string_view path) {
        Platform::SceneObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        auto* button = o->GetComponent<Platform::Button>();
        ASSERT_NE(button, nullptr) << path;
        EXPECT_TRUE(button->Click()) << path;
    }
};

}  // namespace TestSupport
