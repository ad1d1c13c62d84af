#pragma once
// What a fired bullet object carries to fly itself to the aim point.
#include "platform/core/math.hpp"
#include "platform/physics/raycast_hit.hpp"

class IBulletMover {
  public:
    virtual ~IBulletMover() = default;
    virtual void InitBullet(Platform::Vector3 start, Platform::Vector3 target,
                            const Platform::RaycastHit& hit, bool isMouse) = 0;
};
