#pragma once
// The physics world: one per engine, hooked into its fixed step. Each step it re-reads the poses
// of static colliders and kinematic bodies from their transforms, simulates, writes dynamic bodies
// back to their transforms, and then calls OnTriggerEnter on the components of both objects of
// every pair that began to overlap (a trigger and any other collider, at least one of them on a
// body). Entries are found along the whole move of a kinematic body, moved by MovePosition or by
// its transform, so a fast one cannot pass through a thin trigger unseen. Queries see the
// transforms as they are when the query runs.
//
// Attach one to an engine for as long as the engine runs, and destroy it before the engine; it
// enters the engine's record of services (one world per engine):
//     Engine engine;
//     auto physics = PhysicsWorld::Attach(engine);   // or: PhysicsWorld physics(engine);
// Colliders and bodies join the world of their scene's engine when they are enabled; those already
// enabled when the world is attached join it at once, so a scene may be built before its world.
#include <memory>
#include <vector>

#include "platform/core/engine_loop.hpp"
#include "platform/physics/layers.hpp"
#include "platform/physics/physics_types.hpp"
#include "platform/physics/raycast_hit.hpp"

namespace Platform {

namespace detail {
class Simulation;
}

class PhysicsWorld final : public EngineSystem {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // A new world hooked into `engine`'s fixed step.
    static std::unique_ptr<PhysicsWorld> Attach(Engine& engine);

    // The world of the current engine; throws ServiceMissingError when none is installed.
    static PhysicsWorld& Current();
    // The world a collider or body of `object` joins: its scene's engine's world. Null for
    // templates and while that engine has no world yet (the world takes them in when it comes).
    static PhysicsWorld* For(const SceneObject& object);

    Engine& engine() const { return *engine_; }

    Vector3 gravity() const;
    void SetGravity(Vector3 gravity);
    // Whether queries with QueryTriggerInteraction::UseGlobal report triggers (default true).
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // The closest collider on a layer of `layerMask` along the ray, within `maxDistance`
    // (Mathf::Infinity for no limit). A collider that contains the origin is not hit.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                 int layerMask = Layers::kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first; returns how many.
    int RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                   std::vector<RaycastHit>& hits,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The colliders that touch or lie within the sphere, in the order they joined the world; returns
    // how many. A surface within 1e-4 · max(1, radius) beyond the radius still counts as touching.
    int OverlapSphere(Vector3 center, float radius, int layerMask, std::vector<Collider*>& colliders,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // One simulation step of `dt` seconds; the engine runs it on each fixed step.
    void Step(float dt);
    void OnPhase(EnginePhase phase, const TimeState& time) override;

    // Makes room, ahead of play, for `colliders` colliders and `bodies` bodies in the world: their records
    // and the simulation library's memory, so that a body's first time in the world takes nothing
    // from the heap. Call it while a level loads; the library's memory is this thread's, shared by
    // its worlds and kept for reuse.
    void ReserveFor(int colliders, int bodies);

    int colliderCount() const;
    int bodyCount() const;
    // Of them, those asleep long enough to be taken out of the step until something touches them.
    int frozenBodyCount() const;
    detail::Simulation& simulation() { return *sim_; }

  private:
    bool HitsTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Collide ||
               (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
    }

    Engine* engine_;
    std::unique_ptr<detail::Simulation> sim_;
    bool queriesHitTriggers_ = true;
};

// The current world's queries, for code that does not hold a world. Each throws
// ServiceMissingError when no world is installed.
class Physics {
  public:
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = Layers::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
    }
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = Layers::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        RaycastHit hit;
        return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
    }
    static int OverlapSphere(Vector3 center, float radius, int layerMask, std::vector<Collider*>& colliders,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return PhysicsWorld::Current().OverlapSphere(center, radius, layerMask, colliders, triggers);
    }
    static std::vector<Collider*> OverlapSphere(
        Vector3 center, float radius, int layerMask = Layers::kEverything,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        std::vector<Collider*> found;
        OverlapSphere(center, radius, layerMask, found, triggers);
        return found;
    }
    static Vector3 gravity() { return PhysicsWorld::Current().gravity(); }
    static void SetGravity(Vector3 g) { PhysicsWorld::Current().SetGravity(g); }
};

}  // namespace Platform
