#pragma once
// Whether the level being played has ended. The aim camera holds the one latch: set when the last
// group is cleared or a bonus level's controller ends the level, and gone with the level. Bullets
// still in flight reach rats and props after it; through this, they change nothing.
#include "shooting/aim/camera_move.hpp"

inline bool LevelHasEnded() {
    const CameraMove* camera = CameraMove::Instance().get();
    return camera && camera->isLevelEnded;
}
