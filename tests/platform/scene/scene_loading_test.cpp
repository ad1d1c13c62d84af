/*
 * Steps an engine frame by frame to watch scenes load in the background: progress, held
 * activation, queued loads and a missing scene. The fixture mounts a content pack and makes a
 * "Loading" scene active, with a Sentinel in it that reports its own destruction. A load that
 * succeeds replaces that scene, while a failed one leaves it alone. Tests read the results from
 * the operation, the engine's scene list, the trace and the captured log.
 */
#include "platform/scene/scene_loading.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/content/pack_test_types.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"

using namespace Platform;
using namespace packtest;
using ::testing::ElementsAre;

namespace {

class Sentinel : public Component {
  public:
    // Points outside the component, because the flag is read after the component is gone.
    bool* destroyed = nullptr;
    void OnDestroy() override {
        if (destroyed) *destroyed = true;
    }
};

struct SceneLoadingTest : ::testing::Test {
    std::vector<std::string> trace;
    // Declared before the engine and so destroyed after it: a Sentinel that goes down with the
    // engine still has a flag to write to.
    bool oldSceneDestroyed = false;
    Engine engine;
    Resources store;
    SceneLoading loading{engine, store};
    MemorySink log;
    ScopedLogSink sink{log};

    void SetUp() override {
        RegisterTypes();
        store.Mount(FixturePack("valid"));
        PackLinker::trace = &trace;
        Scene& boot = engine.CreateScene("Loading");
        engine.SetActiveScene(boot);
        SceneObject::Create("Loader")->AddComponent<Sentinel>()->destroyed = &oldSceneDestroyed;
    }
    // The pointer is static and would otherwise outlive the vector it points to.
    void TearDown() override { PackLinker::trace = nullptr; }
    void Frame() { engine.Step(1.0 / 60.0); }
};

TEST_F(SceneLoadingTest, HeldActivationKeepsProgressAtNinetyPercentUntilAllowed) {
    auto op = SceneLoading::LoadSceneAsync("SampleScene");
    // Has to come before the load finishes, since a load activates by itself unless held.
    op->SetAllowSceneActivation(false);
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);

    std::vector<float> progress;
    for (int i = 0; i < 10; ++i) {
        Frame();
        progress.push_back(op->progress());
    }
    // Loading fills the range up to 0.9 in equal steps: here three frames, so 0.9 / 3 = 0.3 each.
    EXPECT_FLOAT_EQ(progress[0], 0.3f);
    EXPECT_FLOAT_EQ(progress[1], 0.6f);
    // Exactly 0.9: loading bars compare against it.
    for (std::size_t i = 2; i < progress.size(); ++i) EXPECT_EQ(progress[i], 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.activeScene().name(), "Loading");
    EXPECT_EQ(engine.scenes().size(), 1u);
    EXPECT_TRUE(trace.empty());  // nothing of the new scene exists yet

    op->SetAllowSceneActivation(true);
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    ASSERT_NE(op->scene(), nullptr);
    EXPECT_EQ(&engine.activeScene(), op->scene());
    EXPECT_EQ(engine.activeScene().name(), "SampleScene");
    EXPECT_THAT(trace, ElementsAre("brain->rat", "ratlink->rat"));
    // The old scene went at the end of the activation frame.
    EXPECT_TRUE(oldSceneDestroyed);
    ASSERT_EQ(engine.scenes().size(), 1u);
    EXPECT_EQ(engine.scenes()[0].get(), op->scene());
    EXPECT_EQ(loading.pendingCount(), 0);
}

TEST_F(SceneLoadingTest, AllowedLoadActivatesOnceLoadedAndLoadsRunInOrder) {
    // Two frames per load give steps of 0.45. The second load waits at 0 until the first is done,
    // so it needs frames three and four.
    loading.SetLoadFrames(2);
    auto first = loading.Begin("SampleScene");
    auto second = loading.Begin("SampleScene");
    Frame();
    EXPECT_FLOAT_EQ(first->progress(), 0.45f);
    EXPECT_FLOAT_EQ(second->progress(), 0.0f);
    Frame();
    EXPECT_TRUE(first->isDone());
    EXPECT_FALSE(second->isDone());
    Frame();
    Frame();
    EXPECT_TRUE(second->isDone());
    ASSERT_EQ(engine.scenes().size(), 1u);
    // Both scenes have the same name, so only the pointer tells which one remained.
    EXPECT_EQ(engine.scenes()[0].get(), second->scene());
}

TEST_F(SceneLoadingTest, MissingSceneFailsWithALoggedError) {
    auto op = SceneLoading::LoadSceneAsync("Nope");
    Frame();
    // A failed load also counts as done, so code that waits for isDone() does not wait forever;
    // failed() tells the two outcomes apart.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(op->scene(), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Scene 'Nope' couldn't be loaded: no such scene in the content pack"));
    EXPECT_EQ(engine.activeScene().name(), "Loading");
    EXPECT_FALSE(oldSceneDestroyed);
}

}  // namespace
