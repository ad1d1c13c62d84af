#pragma once
// What a player can see of the rats: the living rats of the group the camera stands at, with the
// world centres of their body and head volumes. Read-only; an autoplay driver aims with it and
// acts through input alone. The rest of what a player sees is read from its owners:
//   the camera and aim state   CameraMove::Instance() (transform, zoomProgress)
//   the level's end            LevelBrain::IsLevelEnded()
//   the aim ray's target       ShootController (lastTargetisMouse, magazine, reloadCount)
//   the reload                 HandAnimation::isReload
//   the game state             GameBrain::Instance()->CurrentState()
//   the kill counters          LevelBrain (killedRatCountInLevel, headshootCountInLevel)
//   bullets in flight          the LerpExample components under LevelBrain::currentLevelObject;
//                              each lands at its endPos lerpTime seconds after the shot
// The last kill of a level logs "Level won: the last rat is dead"; the win itself follows as the
// level-success state.
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

class RatKillTrigger;

struct RatSighting {
    Platform::Ref<RatKillTrigger> rat;
    Platform::Vector3 body{};  // world centre of the body volume
    Platform::Vector3 head{};  // world centre of the head volume, when hasHead
    bool hasHead = false;
    bool isBoss = false;  // still survives a body hit
};

// Fills `out` (cleared first) with the living, shown rats of the current group, in the group's
// order; returns how many. Empty before the first group is reached and after the last.
int CurrentGroupRats(std::vector<RatSighting>& out);
