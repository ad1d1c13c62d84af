#include "targets/bonus/bonus_checks.hpp"

#include <cstdint>

#include "framework/settings/level_data.hpp"
#include "platform/content/content_checks.hpp"
#include "targets/bonus/bonus_level_contoller.hpp"
#include "targets/scenario/level_scenario.hpp"

namespace {

void CheckController(const BonusLevelContoller& bonus, Platform::FieldProblems& p) {
    // A countdown of 0 would hold the game behind the offer on the level's first frame.
    p.RequireRange("bonusLevelTime", std::int64_t{bonus.bonusLevelTime}, 1, 3600);
}

// Without its controller a bonus level's last group cleared would never end the level.
void CheckBonusLevels(Platform::PackProblems& p) {
    using Vantor::Core::Level::LevelData;
    using Vantor::Core::Level::LevelType;
    for (const auto& [name, level] : p.AssetsUnder<LevelData>("")) {
        if (level->levelType != LevelType::Bonus || !level->prefab) continue;
        const LevelScenario* scenario = level->prefab->GetComponentInChildren<LevelScenario>(true);
        if (scenario && !scenario->bonusLevelContoller)
            p.Fail(name, "/prefab",
                   "LevelData.prefab: a bonus level's LevelScenario needs its bonusLevelContoller");
    }
}

}  // namespace

void RegisterBonusChecks() {
    Platform::ContentChecks::ForType<BonusLevelContoller>(&CheckController);
    Platform::ContentChecks::ForPack(&CheckBonusLevels);
}
