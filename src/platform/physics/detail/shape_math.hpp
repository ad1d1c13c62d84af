#pragma once
// Exact ray and distance tests against the collider shapes, in world space. Queries use these
// rather than the simulation's approximate casts, so that boundaries behave predictably.
#include <btBulletDynamicsCommon.h>

#include <cstdint>

namespace Platform::detail {

// A collider shape placed in the world: scaled dimensions and a pose at the shape's centre.
struct WorldShape {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    btVector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    btScalar radius = 0.5f;                   // sphere, capsule
    btScalar halfSegment = 0.5f;              // capsule: half the distance between the end centres
    int axis = 1;                             // capsule
};

struct RayResult {
    btScalar distance;
    btVector3 normal;
};

// Ray from `origin` along unit `dir`, up to `maxDistance`. Misses when the origin lies inside.
bool RayShape(const WorldShape& shape, const btTransform& pose, const btVector3& origin, const btVector3& dir,
              btScalar maxDistance, RayResult& out);
// Distance from `point` to the shape's surface; 0 or less when the point is inside.
btScalar DistanceToShape(const WorldShape& shape, const btTransform& pose, const btVector3& point);

}  // namespace Platform::detail
