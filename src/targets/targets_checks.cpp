#include "targets/targets_checks.hpp"

#include <string>

#include "platform/content/content_checks.hpp"
#include "targets/scenario/level_scenario.hpp"

namespace {

void CheckScenario(const LevelScenario& scenario, Platform::FieldProblems& p) {
    for (const std::string& m : CheckLevelScenario(scenario)) p.Fail("targetsList", m);
}

}  // namespace

void RegisterTargetsChecks() {
    Platform::ContentChecks::ForType<LevelScenario>(&CheckScenario);
}
