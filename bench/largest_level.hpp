#pragma once
// The steady gameplay frame of the default pack's largest level, as the frame benchmarks measure
// it: the travel to the first group done, the weapon raised on a rat, a bullet in flight for as
// long as the benchmark runs and a looping tween.
#include <cstddef>
#include <string>

#include "default_pack_run.hpp"
#include "framework/level/level_brain.hpp"
#include "framework/settings/global_settings_holder.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/tween/tween.hpp"
#include "shooting/bullets/lerp_example.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "targets/scenario/level_scenario.hpp"

namespace Bench {

// The entry of the level list with the most rats.
inline int LargestLevel() {
    const auto& levels = GlobalSettingsHolder::LevelSettings()->Levels;
    int best = 0;
    std::size_t most = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto* scenario = levels[i]->prefab->GetComponentInChildren<LevelScenario>(true);
        std::size_t rats = 0;
        for (const Targets& group : scenario->targetsList) rats += group.mouseList.size();
        if (rats > most) most = rats, best = static_cast<int>(i);
    }
    return best;
}

struct SteadyLargestLevel {
    DefaultPackRun game;
    LerpExample* flight = nullptr;
    float swing = 0.0f;

    explicit SteadyLargestLevel(const std::string& contentDir = RATSHOT_DEFAULT_CONTENT) : game(contentDir) {
        const int index = LargestLevel();
        game.runtime.prefs().SetInt("levelindex", index);
        game.runtime.prefs().SetInt("levelnum", index + 1);
        game.runtime.LoadScene("SampleScene");
        game.Steps(200);  // the travel to the first group
        game.PressCentre();
        game.Steps(70);  // raised, on a rat

        // A bullet high over the level that stays in flight for as long as the benchmark runs.
        auto& level = *Vantor::Core::Level::LevelBrain::Instance();
        GunData& gun = *WeaponsBrain::Instance()->currentGun;
        Platform::SceneObject* bullet =
            Platform::Instantiate(*gun.bullet, {0, 20, 0}, Platform::Quaternion::identity(),
                                  &level.currentLevelObject->transform());
        flight = bullet->GetComponent<LerpExample>();
        flight->InitBullet({0, 20, 0}, {0, 20, 1000}, {}, false);
        flight->lerpTime = 1e6f;
        Platform::TweenEngine::Current()
            .Value(0.0f, 1.0f, 0.5f, [this](float v) { swing = v; })
            .SetLoops(-1, Platform::LoopType::Yoyo);
        game.Steps(30);
    }
};

}  // namespace Bench
