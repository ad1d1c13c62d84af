// The test program's entry. Every test starts from the state a program of the game starts in: the
// game's types, content checks and layer names registered, and nothing left over from a test that
// ran before it in the same process. What a test registers or changes process-wide is put back
// when it ends, so the tests pass in any order, in one process or in one process each.
#include <gtest/gtest.h>

#include <cstdint>

#include "framework/settings/global_settings_holder.hpp"
#include "framework/states/states.hpp"
#include "framework/utilities/random_utility.hpp"
#include "game_types.hpp"
#include "platform/content/content_checks.hpp"
#include "platform/content/layer_names.hpp"
#include "platform/core/random.hpp"
#include "platform/physics/layers.hpp"
#include "progression/coins/money_brain.hpp"
#include "store/catalogue/store_assets.hpp"

namespace {

// Takes the process-wide state once the game is registered, and puts it back after every test.
class ProcessState final : public ::testing::EmptyTestEventListener {
  public:
    ProcessState()
        : checks_(Platform::ContentChecks::Save()), layerLookup_(Platform::CurrentLayerNameLookup()) {}

    void OnTestEnd(const ::testing::TestInfo&) override {
        Platform::ContentChecks::Restore(checks_);
        Platform::SetLayerNameLookup(layerLookup_);
        Platform::Layers::Reset();
        Platform::Random::InitState(kStartSeed);
        Vantor::Core::States::ResetStateInstances();
        Vantor::Scripts::Utilities::RandomUtility::usedInts.clear();
        GlobalSettingsHolder::SetResourceLookup(nullptr);
        MoneyBrain::BalanceChanged.Clear();
        StoreAssets::coinBurst = nullptr;
    }

  private:
    static constexpr std::uint64_t kStartSeed = 1;  // the shared random source's seed at start-up
    Platform::ContentChecks::Registered checks_;
    Platform::LayerNameLookup layerLookup_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ratshot::RegisterGameTypes();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessState);
    return RUN_ALL_TESTS();
}
