/*
 * Checks a weapon's pose points and returns one message for each pose that lacks one, so an empty
 * list means the set is complete.
 */
#include "shooting/aim/gun_positions.hpp"

std::vector<std::string> CheckGunPoints(const GunPointsHolder& holder) {
    std::vector<std::string> errors;
    for (GunPositionState state : {GunPositionState::WaitStart, GunPositionState::Hold, GunPositionState::Aim,
                                   GunPositionState::Reload}) {
        bool found = false;
        // A point without a transform counts as missing; several points for one pose are accepted.
        for (const auto& p : holder.gunPositions) found = found || (p.state == state && p.targetTransform);
        if (!found)
            errors.push_back(
                "no pose point for " +
                std::string(Platform::EnumNames<GunPositionState>::names[static_cast<std::size_t>(state)]));
    }
    return errors;
}
