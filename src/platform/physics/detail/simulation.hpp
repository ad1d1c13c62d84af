#pragma once
// Internal: the physics world on the simulation library. Nothing outside src/platform/physics
// includes this header.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/detail/shape_math.hpp"
#include "platform/physics/raycast_hit.hpp"

namespace Platform {
class PhysicsWorld;
}

namespace Platform::detail {

struct ColliderProxy;
struct BodyProxy;

// The user pointer of every simulation object: either one static collider or one body.
struct ObjectInfo {
    ColliderProxy* collider = nullptr;
    BodyProxy* body = nullptr;
    bool dynamic = false;
    bool anyTrigger = false;
    bool allTrigger = false;
};

struct Pose {
    Vector3 position{};
    Quaternion rotation{};
    bool operator==(const Pose&) const = default;
};

class Simulation;

// A collider's or a body's mark that its transform's world pose changed since the world last read
// it; the world keeps the marked ones in a list, so a query re-reads only what moved.
struct PoseMark : PlacementWatcher {
    Simulation* sim = nullptr;
    ColliderProxy* collider = nullptr;  // one of the two
    BodyProxy* body = nullptr;
    std::int32_t slot = -1;  // in the world's list of marked poses, or -1
    void PlacementChanged() override;
};

struct ColliderProxy {
    Collider* owner = nullptr;
    ObjectId ownerId;
    std::uint32_t seq = 0;  // order of joining; a collider that rejoins gets a new one
    std::size_t index = 0;  // in Simulation::colliders_ (or parked_ once it left)
    bool needsResolve = true;
    bool shapeDirty = true;
    bool trigger = false;
    BodyProxy* body = nullptr;  // attached body, or null
    int child = -1;             // index in the body's compound shape
    ColliderShape authored;
    WorldShape world;
    Vector3 scale{1, 1, 1};  // lossy scale the shape was built for
    std::unique_ptr<btConvexShape> shape;
    // Static colliders only.
    std::unique_ptr<btCollisionObject> object;
    ObjectInfo info;
    bool placed = false;  // `object` is in the simulation
    Pose pose;            // transform pose `object` was placed at
    // Attached colliders only: placement relative to the body.
    btTransform local = btTransform::getIdentity();
    Pose relative;  // placement of the collider's object relative to the body's object
    PoseMark mark;
};

struct BodyProxy {
    RigidBody* owner = nullptr;
    ObjectId ownerId;
    std::size_t index = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    ObjectInfo info;
    std::vector<ColliderProxy*> children;
    bool dirty = true;
    bool placed = false;
    bool kinematic = false;
    Pose pose;               // transform pose the body was last placed at or wrote back
    Vector3 scale{1, 1, 1};  // lossy scale of the body's object
    // Where the kinematic sweep of the next step starts: the pose at the end of the last step, or,
    // for a body that joined since, its pose when the step begins (being placed is not a move).
    btTransform sweepFrom;
    bool sweepReady = false;
    bool hasPendingPosition = false, hasPendingRotation = false;
    Vector3 pendingPosition{};
    Quaternion pendingRotation{};
    PoseMark mark;
    std::uint64_t syncedPass = 0;  // the last pose sync that read this body
    std::uint64_t markedPass = 0;  // the last pose sync that found this body or a child marked
    // Frozen: asleep for long enough to be taken out of the step. It stays where it lies as a
    // fixed object that queries, triggers and moving bodies still meet, until anything touches it
    // through the world (a force, a move, a change of shape), which puts it back as it was.
    bool frozen = false;
    int restingSteps = 0;
};

class Simulation {
  public:
    explicit Simulation(PhysicsWorld& world);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // Room for `colliders` colliders and `bodies` bodies: the lists they go in and a record for
    // each, made now so that a member's first time in the world takes nothing from the heap.
    void Reserve(std::size_t colliders, std::size_t bodies);
    void Join(Collider& c);
    void Leave(Collider& c);
    // Frees what the world kept of a collider that left it.
    void Forget(Collider& c);
    void ColliderChanged(Collider& c);
    void Join(RigidBody& rb);
    void Leave(RigidBody& rb);
    void BodyChanged(RigidBody& rb);

    btRigidBody* BodyOf(const RigidBody& rb) const;
    // The body back in the step if it was frozen, for a change to its motion.
    btRigidBody* Thawed(RigidBody& rb);
    // The body with its pending structure changes applied, so that forces see its current mass.
    btRigidBody* Ready(RigidBody& rb);
    RigidBody* AttachedBody(const Collider& c);
    // Distance from `point` to the nearest of the body's colliders (its centre when it has none).
    btScalar SurfaceDistance(RigidBody& rb, Vector3 point);
    void SetPendingPosition(RigidBody& rb, Vector3 p);
    void SetPendingRotation(RigidBody& rb, Quaternion q);

    void SetGravity(Vector3 g);
    Vector3 gravity() const;

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, bool triggers,
                 RaycastHit* closest, std::vector<RaycastHit>* all);
    int OverlapSphere(Vector3 center, float radius, int layerMask, bool triggers,
                      std::vector<Collider*>& out);
    void Step(float dt);

    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int bodyCount() const { return static_cast<int>(bodies_.size() + frozen_.size()); }
    int frozenCount() const { return static_cast<int>(frozen_.size()); }

    // Called by the dynamics world between collision detection and the solver.
    void CollectContacts();
    // Files a collider's or body's pose as changed.
    void Mark(PoseMark& m);

  private:
    struct Side {
        Collider* collider;
        ObjectId id;
        std::uint32_t seq;
    };
    struct Pair {
        std::uint64_t key;
        Side a, b;
    };
    struct Found {
        const ColliderProxy* p;
        RayResult r;
    };
    class Filter;
    class Dispatcher;
    class DynamicsWorld;
    class SweepCallback;

    void Flush(bool forStep);
    void FreezeResting();
    void Freeze(BodyProxy& b);
    void Thaw(BodyProxy& b);
    void Touch(BodyProxy& b) {
        if (b.frozen) Thaw(b);
    }
    void ResolveAttachments();
    void Detach(ColliderProxy& p);
    void UnplaceBody(BodyProxy& b);
    void PlaceStatic(ColliderProxy& p);
    void UnplaceStatic(ColliderProxy& p);
    void Rebuild(BodyProxy& b);
    void SyncPoses(bool forStep);
    void SyncStatic(ColliderProxy& p);
    void SyncBody(BodyProxy& b, bool forStep);
    void Track(PoseMark& m, Transform& t);
    void Untrack(PoseMark& m);
    bool RefreshShape(ColliderProxy& p, Vector3 lossyScale);
    void WriteBack();
    void Sweep(BodyProxy& b);
    void AddPair(ColliderProxy* x, ColliderProxy* y);
    void Deliver();
    void DeliverTo(const Side& self, const Side& other);
    bool Valid(const Side& s) const;
    ColliderProxy* ColliderAt(const btCollisionObject* o, int childIndex) const;
    btTransform WorldPose(const ColliderProxy& p) const;
    void FillHit(const ColliderProxy& p, const btVector3& origin, const btVector3& dir, const RayResult& r,
                 RaycastHit& hit) const;

    [[maybe_unused]] PhysicsWorld& owner_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<DynamicsWorld> world_;

    std::vector<std::unique_ptr<ColliderProxy>> colliders_;
    std::vector<std::unique_ptr<ColliderProxy>> parked_;          // of colliders that left; `index` is here
    std::vector<std::unique_ptr<ColliderProxy>> spareColliders_;  // fresh records, made ahead
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    std::vector<std::unique_ptr<BodyProxy>> frozen_;       // `index` is here while frozen
    std::vector<std::unique_ptr<BodyProxy>> spareBodies_;  // records of bodies that left, reset
    std::uint32_t nextSeq_ = 1;
    bool structureDirty_ = false;
    // Poses changed since they were last read, in the order they changed.
    std::vector<PoseMark*> marked_, markedScratch_;
    std::uint64_t syncPass_ = 0;
    bool stepping_ = false;

    std::vector<Pair> current_, previous_, entries_;
    std::vector<Ref<Component>> scratch_;
    std::vector<Collider*> colliderScratch_;
    std::vector<Found> rayScratch_;
    std::vector<std::pair<std::uint32_t, Collider*>> overlapScratch_;
};

}  // namespace Platform::detail
