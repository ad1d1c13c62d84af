#include "targets/targets_checks.hpp"

#include <string>

#include "framework/settings/level_data.hpp"
#include "platform/content/content_checks.hpp"
#include "targets/props/prop_checks.hpp"
#include "targets/rats/rat_kill_trigger.hpp"
#include "targets/scenario/level_scenario.hpp"

namespace {

void CheckScenario(const LevelScenario& scenario, Platform::FieldProblems& p) {
    p.FailAll("targetsList", CheckLevelScenario(scenario));
}

// A rat's parts are other objects of its level's tree and of its ragdoll's, joined only once the
// whole pack is read.
void CheckRats(Platform::PackProblems& p) {
    for (const auto& [name, level] : p.AssetsUnder<Vantor::Core::Level::LevelData>("")) {
        if (!level->prefab) continue;
        for (const RatKillTrigger* rat : level->prefab->GetComponentsInChildren<RatKillTrigger>(true))
            for (const std::string& m : CheckRat(*rat)) p.Fail(name, "/prefab", "LevelData.prefab: " + m);
    }
}

}  // namespace

void RegisterTargetsChecks() {
    Platform::ContentChecks::ForType<LevelScenario>(&CheckScenario);
    RegisterPropChecks();
    Platform::ContentChecks::ForPack(&CheckRats);
}
