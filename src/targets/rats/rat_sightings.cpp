/*
 * Builds the list of rats that can be aimed at by joining three sources: the aim camera gives the
 * group index, the scenario gives that group's objects, and each rat's body trigger gives its
 * state and aim points. Nothing is kept between calls.
 */
#include "targets/rats/rat_sightings.hpp"

#include "framework/level/level_brain.hpp"
#include "platform/core/scene_object.hpp"
#include "shooting/aim/camera_move.hpp"
#include "targets/rats/rat_kill_trigger.hpp"
#include "targets/scenario/level_scenario.hpp"

int CurrentGroupRats(std::vector<RatSighting>& out) {
    out.clear();
    CameraMove* camera = CameraMove::Instance().get();
    LevelScenario* scenario = LevelScenario::Instance().get();
    if (!camera || !scenario || Vantor::Core::Level::LevelHasEnded()) return 0;
    const int index = camera->targetIndex;
    // Before the first group an index of -1, or an index of 3 with three groups, ends here with an
    // empty list.
    if (index < 0 || index >= static_cast<int>(scenario->targetsList.size())) return 0;
    for (const auto& entry : scenario->targetsList[static_cast<std::size_t>(index)].mouseList) {
        Platform::SceneObject* root = entry.get();
        if (!root || !root->activeInHierarchy()) continue;
        RatKillTrigger* rat = root->GetComponentInChildren<RatKillTrigger>();
        if (!rat || !rat->IsAlive()) continue;
        RatSighting seen;
        seen.rat = rat;
        seen.body = rat->AimPoint();
        seen.hasHead = rat->HeadPoint(seen.head);
        seen.isBoss = rat->isBoss;
        out.push_back(seen);
    }
    return static_cast<int>(out.size());
}
