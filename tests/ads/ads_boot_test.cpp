// The gateway in the booted default pack: found where the main scene puts it, and served by the
// program's own frame loop.
#include <gtest/gtest.h>

#include <memory>

#include "ads/ads_brain.hpp"
#include "framework/settings/global_settings_holder.hpp"
#include "framework/states/states.hpp"
#include "game_types.hpp"
#include "platform/core/log.hpp"
#include "platform/navigation/nav_mesh.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/services/rewarded_ads.hpp"

// Covers the wiring that a hand-built gateway would miss: the scene's own object, the runtime's
// own ad service and its own stepping.
TEST(AdsInDefaultPack, TheMainSceneHasTheGatewayAndTheFrameLoopDeliversItsOutcomes) {
    Platform::MemorySink log;
    Platform::ScopedLogSink logScope{log};
    // Types must be registered before LoadScene, which creates the scene's components by name. The
    // state instances and navigation data are shared by the whole process, so they are cleared of
    // what earlier tests left.
    ratshot::RegisterGameTypes();
    Vantor::Core::States::ResetStateInstances();
    Platform::NavMesh::RemoveAllNavMeshData();
    auto runtime =
        std::make_unique<Platform::Runtime>(Platform::RuntimeOptions{.contentDir = RATSHOT_DEFAULT_CONTENT});
    GlobalSettingsHolder::SetResourceLookup(nullptr);
    Platform::Scene* scene = runtime->LoadScene("SampleScene");
    ASSERT_NE(scene, nullptr);

    auto ads = AdsBrain::Instance();
    ASSERT_TRUE(ads);
    // Comparing addresses proves that the singleton is the scene's component and not a second one.
    EXPECT_EQ(ads.get(), scene->FindObject("Managers/AdsBrain")->GetComponent<AdsBrain>());

    int claimed = 0;
    runtime->ads().SetPolicy(Platform::AdOutcome::Reward);
    ads->RequestRewarded([&] { ++claimed; });
    runtime->Step(1.0 / 60.0);
    runtime->Step(1.0 / 60.0);
    // Exactly 1 after two steps: the claim arrived and was not repeated.
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
    // The callback refers to claimed, which would otherwise be destroyed before the runtime.
    runtime.reset();
}
