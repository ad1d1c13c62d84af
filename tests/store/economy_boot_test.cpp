// The economy's managers in the booted default pack: found where the main scene puts them, and
// served by the program's own frame loop and save.
#include <gtest/gtest.h>

#include <memory>

#include "ads/ads_brain.hpp"
#include "framework/settings/global_settings_holder.hpp"
#include "framework/states/states.hpp"
#include "game_types.hpp"
#include "platform/core/log.hpp"
#include "platform/navigation/nav_mesh.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/services/rewarded_ads.hpp"
#include "platform/ui/text.hpp"
#include "progression/coins/money_brain.hpp"

// Boots the real pack and follows one rewarded view from the request to the coins on screen. The
// managers are compared by address with the objects at their scene paths, so a second instance
// elsewhere would not pass.
TEST(EconomyInDefaultPack, TheMainSceneHasTheCoinBalanceAndTheAdvertisementGateway) {
    Platform::MemorySink log;
    Platform::ScopedLogSink logScope{log};
    ratshot::RegisterGameTypes();
    // State instances and navigation data are global to the process. Clearing them keeps an
    // earlier test in the same program from leaking into this boot.
    Vantor::Core::States::ResetStateInstances();
    Platform::NavMesh::RemoveAllNavMeshData();
    auto runtime =
        std::make_unique<Platform::Runtime>(Platform::RuntimeOptions{.contentDir = RATSHOT_DEFAULT_CONTENT});
    GlobalSettingsHolder::SetResourceLookup(nullptr);
    // Must come before the scene loads: the manager picks up its saved balance there, and the 250
    // expected below comes from this line.
    runtime->prefs().SetInt("money", 250);
    Platform::Scene* scene = runtime->LoadScene("SampleScene");
    ASSERT_NE(scene, nullptr);

    auto ads = AdsBrain::Instance();
    ASSERT_TRUE(ads);
    EXPECT_EQ(ads.get(), scene->FindObject("Managers/AdsBrain")->GetComponent<AdsBrain>());

    auto money = MoneyBrain::Instance();
    ASSERT_TRUE(money);
    EXPECT_EQ(money.get(), scene->FindObject("Managers/MoneyBrain")->GetComponent<MoneyBrain>());
    EXPECT_EQ(money->CurrentMoney(), 250);
    // The main scene's counter shows the balance and is where flying coins land.
    Platform::SceneObject* counter = scene->FindObject("Canvas/Money/Count");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->GetComponent<Platform::Text>()->text(), "250");
    EXPECT_EQ(money->coinPoint.get(), &scene->FindObject("Canvas/Money/Icon")->transform());

    int claimed = 0;
    // Set before the request, so that the view ends in a reward.
    runtime->ads().SetPolicy(Platform::AdOutcome::Reward);
    // The callback is what pays out; the gateway only reports that the view was rewarded. Counting
    // the calls catches a reward delivered twice.
    ads->RequestRewarded([&] {
        ++claimed;
        money->IncraseMoney(100, true);
    });
    // Two frames are enough for the reward to arrive and for the new balance to be in the
    // preferences: 250 + 100 = 350.
    runtime->Step(1.0 / 60.0);
    runtime->Step(1.0 / 60.0);
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(runtime->prefs().GetInt("money"), 350);
    // The saved balance is already final, but the counter runs up to it over time. 120 steps of
    // 1/60 s give it two seconds.
    for (int i = 0; i < 120; ++i) runtime->Step(1.0 / 60.0);  // the count-up ends
    EXPECT_EQ(counter->GetComponent<Platform::Text>()->text(), "350");
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
    runtime.reset();
}
