/*
 * Turns the state of the game into a list of events by comparing what it reads now with what it
 * saw at the last poll. When the level object's id changes, Track resets the per-level marks and
 * lists the rats to follow; the run's totals carry on. Poll then checks explosions, kills,
 * headshots, the camera's group, clearing and the end of the level, in that order, which is also
 * the order of the events it returns.
 */
#include "autoplay/play_watch.hpp"

#include "framework/level/level_brain.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/startup/game_brain.hpp"
#include "framework/states/states.hpp"
#include "platform/core/scene_object.hpp"
#include "shooting/aim/camera_move.hpp"
#include "targets/rats/rat_kill_trigger.hpp"
#include "targets/scenario/level_scenario.hpp"

namespace Autoplay {
namespace {
namespace States = Vantor::Core::States;
}

void PlayWatch::Track(Platform::SceneObject& level) {
    level_ = level.id();
    rats_.clear();
    // No group has been announced yet, so the move to index 0 counts as a change.
    group_ = -1;
    groups_ = 0;
    cleared_ = false;
    ended_ = false;
    headshotsSeen_ = 0;
    explosionsSeen_ = 0;
    levelKills_ = 0;
    const auto* scenario = level.GetComponentInChildren<LevelScenario>(true);
    // Without a scenario there are no rats to follow, so neither kills nor a clearing are reported
    // for this level.
    if (!scenario) return;
    groups_ = static_cast<int>(scenario->targetsList.size());
    for (int g = 0; g < groups_; ++g)
        for (const auto& entry : scenario->targetsList[static_cast<std::size_t>(g)].mouseList) {
            const Platform::SceneObject* root = entry.get();
            if (!root) continue;
            // A rat is one kill whatever its number of body volumes.
            const auto triggers = root->GetComponentsInChildren<RatKillTrigger>(true);
            if (triggers.empty()) continue;
            // The first trigger stands for the whole rat. One that is not alive at this point
            // starts out as dead and never raises a kill.
            rats_.push_back({triggers.front(), root->name(), g, !triggers.front()->IsAlive()});
        }
}

// The returned list is cleared and refilled by the next call, so a caller that needs the events
// longer must copy them.
const std::vector<PlayEvent>& PlayWatch::Poll() {
    events_.clear();
    auto* brain = Vantor::Core::Level::LevelBrain::Instance().get();
    Platform::SceneObject* level = brain ? brain->currentLevelObject.get() : nullptr;
    if (!level) return events_;
    if (level->id() != level_) Track(*level);

    // Called before the kills it made, which land in the same frame.
    if (brain->explosionCountInLevel > explosionsSeen_) {
        // Several blasts between two polls make one event but are all counted: going from 2 to 4
        // adds 2 and reports 4 in the level.
        explosions_ += brain->explosionCountInLevel - explosionsSeen_;
        explosionsSeen_ = brain->explosionCountInLevel;
        Add(PlayEvent::Kind::Explosion, "explosion (" + std::to_string(explosionsSeen_) + " in the level)");
    }
    for (Rat& rat : rats_) {
        if (rat.dead) continue;
        const RatKillTrigger* trigger = rat.trigger.get();
        // A trigger whose reference has gone empty counts as a kill, just like one no longer
        // alive.
        if (trigger && trigger->IsAlive()) continue;
        // Set before the count below, so the rat is not among those left. If two rats of a group
        // of three die in one poll, the first event says 2 left and the second 1.
        rat.dead = true;
        ++kills_;
        ++levelKills_;
        int left = 0;
        for (const Rat& other : rats_) left += other.group == rat.group && !other.dead;
        Add(PlayEvent::Kind::Kill, "kill " + rat.name + " (group " + std::to_string(rat.group + 1) + ", " +
                                       std::to_string(left) + " left)");
    }
    // Counted by difference like the explosions, so the mark may move only after the total is
    // raised.
    if (brain->headshootCountInLevel > headshotsSeen_) {
        headshots_ += brain->headshootCountInLevel - headshotsSeen_;
        headshotsSeen_ = brain->headshootCountInLevel;
        Add(PlayEvent::Kind::Headshot, "headshot (" + std::to_string(headshotsSeen_) + " in the level)");
    }

    auto* game = Vantor::Core::GameBrain::Instance().get();
    const States::State* state = game ? game->CurrentState() : nullptr;
    const CameraMove* camera = CameraMove::Instance().get();
    if (camera && state == States::GamePlayState::Instance()) {
        const int group = camera->targetIndex;
        // While the zoom waits, group_ keeps its old value, so the move is not lost: a later poll
        // can still announce it.
        if (group != group_ && group < groups_ && !Vantor::Core::Level::LevelHasEnded() &&
            camera->zoomProgress != CameraMove::ZoomProgress::Wait) {
            group_ = group;
            Add(PlayEvent::Kind::Group,
                "group " + std::to_string(group + 1) + " of " + std::to_string(groups_));
        }
    }
    // A bonus level may end on its clock with rats left: that is no clearing.
    bool allDead = !rats_.empty();
    for (const Rat& rat : rats_) allDead = allDead && rat.dead;
    if (camera && Vantor::Core::Level::LevelHasEnded() && allDead && !cleared_) {
        cleared_ = true;
        Add(PlayEvent::Kind::Cleared, "every group cleared");
    }

    // The win screen may take the success state over within the frame it was entered.
    const bool won = state == States::LevelSuccessState::Instance() ||
                     (state == States::CutSceneState::Instance() &&
                      game->PreviousState() == States::LevelSuccessState::Instance());
    const bool failed = state == States::LevelFailedState::Instance();
    // The end states last for more than one poll; ended_ keeps the event and won_ to once per
    // level until Track clears it.
    if ((won || failed) && !ended_) {
        ended_ = true;
        const std::string number = std::to_string(Vantor::Core::PrefsBrain::LevelNumber());
        if (won) {
            ++won_;
            const bool bonus = brain->currentLevel &&
                               brain->currentLevel->levelType == Vantor::Core::Level::LevelType::Bonus;
            Add(PlayEvent::Kind::Won, "level " + number + " won: " + std::to_string(levelKills_) +
                                          " kills, " + std::to_string(headshotsSeen_) + " headshots, " +
                                          std::to_string(explosionsSeen_) + " explosions" +
                                          (bonus ? " (a bonus level)" : ""));
        } else {
            Add(PlayEvent::Kind::Failed, "level " + number + " failed");
        }
    }
    return events_;
}

}  // namespace Autoplay
