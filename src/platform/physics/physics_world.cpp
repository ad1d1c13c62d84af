/*
 * Ties one Simulation to the life of an engine and passes queries, gravity changes and steps
 * through to it. Construction enters the world in the engine's service record, hooks it in as a
 * system, and then takes in components that were enabled earlier. After that the engine drives it
 * through OnPhase, and queries go straight to the simulation with the trigger setting already
 * reduced to a yes or no.
 */
#include "platform/physics/physics_world.hpp"

#include <algorithm>

#include "platform/core/errors.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/detail/bullet_memory.hpp"
#include "platform/physics/detail/simulation.hpp"

namespace Platform {

namespace {

// Gathers components from every root of every scene before joining the first one. Components that
// are disabled, have not awoken or are already in a world are passed over, so nothing joins twice.
template <class T>
void JoinEnabled(const Engine& engine, detail::Simulation& sim) {
    std::vector<T*> found;
    for (const auto& scene : engine.scenes())
        for (int i = 0; i < scene->rootCount(); ++i) scene->root(i)->GetComponentsInChildren<T>(found);
    for (T* c : found)
        if (c->isActiveAndEnabled() && c->hasAwoken() && !c->inWorld()) sim.Join(*c);
}

// What a collider's first time in the world asks of the library, per 16 colliders, by block size:
// its shape, broad-phase proxy and tree node, its object, the contact manifolds and pair lists of
// a crowded level (measured over the largest level played by the bot).
struct BlocksPer16 {
    std::size_t size;
    int blocks;
};
constexpr BlocksPer16 kBlocksPer16Colliders[] = {{32, 3},   {64, 2},   {128, 42}, {256, 6},
                                                 {512, 11}, {1024, 6}, {2048, 1}, {4096, 1}};

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(&engine), sim_(std::make_unique<detail::Simulation>(*this)) {
    EnterService(engine.services().physics, this, "PhysicsWorld");
    engine.AddSystem(this);
    // Joining comes last because it needs sim_, which the initializer list has already built.
    JoinEnabled<RigidBody>(engine, *sim_);
    JoinEnabled<Collider>(engine, *sim_);
}

PhysicsWorld::~PhysicsWorld() {
    engine_->RemoveSystem(this);
    // Reset by hand so that the simulation goes while the engine's record still names this world.
    // Left to member destruction, it would go only after LeaveService.
    sim_.reset();
    LeaveService(engine_->services().physics, this);
}

std::unique_ptr<PhysicsWorld> PhysicsWorld::Attach(Engine& engine) {
    return std::make_unique<PhysicsWorld>(engine);
}

PhysicsWorld& PhysicsWorld::Current() {
    return CurrentService(&EngineServices::physics, "PhysicsWorld");
}

void PhysicsWorld::ReserveFor(int colliders, int bodies) {
    // Negative counts are raised to 0 first, since a cast to std::size_t would turn them into huge
    // sizes.
    sim_->Reserve(static_cast<std::size_t>(std::max(colliders, 0)),
                  static_cast<std::size_t>(std::max(bodies, 0)));
    // Library memory is scaled by colliders alone, so a call with bodies only reserves records and
    // stops here.
    if (colliders <= 0) return;
    detail::UseRecyclingBulletMemory();
    // Adding 15 before the division rounds up, so a small count still gets a block of each size.
    // For 100 colliders the 128-byte row gives (100 * 42 + 15) / 16 = 263 blocks, and the
    // 2048-byte row gives 7.
    for (const BlocksPer16& b : kBlocksPer16Colliders)
        detail::KeepBulletBlocks(b.size, (colliders * b.blocks + 15) / 16);
}

PhysicsWorld* PhysicsWorld::For(const SceneObject& object) {
    const Scene* scene = object.scene();
    return scene && scene->engine() ? scene->engine()->services().physics : nullptr;
}

Vector3 PhysicsWorld::gravity() const {
    return sim_->gravity();
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    sim_->SetGravity(gravity);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           RaycastHit& hit, QueryTriggerInteraction triggers) {
    return sim_->Raycast(origin, direction, maxDistance, layerMask, HitsTriggers(triggers), &hit, nullptr);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

int PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                             std::vector<RaycastHit>& hits, QueryTriggerInteraction triggers) {
    sim_->Raycast(origin, direction, maxDistance, layerMask, HitsTriggers(triggers), nullptr, &hits);
    return static_cast<int>(hits.size());
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                std::vector<Collider*>& colliders, QueryTriggerInteraction triggers) {
    return sim_->OverlapSphere(center, radius, layerMask, HitsTriggers(triggers), colliders);
}

void PhysicsWorld::Step(float dt) {
    sim_->Step(dt);
}

void PhysicsWorld::OnPhase(EnginePhase phase, const TimeState& time) {
    // Other phases are ignored, so simulated time advances only by the fixed step and not by the
    // frame time.
    if (phase == EnginePhase::FixedStep) Step(static_cast<float>(time.fixedDeltaTime));
}

int PhysicsWorld::colliderCount() const {
    return sim_->colliderCount();
}

int PhysicsWorld::bodyCount() const {
    return sim_->bodyCount();
}

int PhysicsWorld::frozenBodyCount() const {
    return sim_->frozenCount();
}

}  // namespace Platform
