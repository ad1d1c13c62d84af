/*
 * Mirrors the colliders and rigid bodies of one physics world into Bullet, steps them, and answers
 * ray and sphere queries. Joining or changing a component mostly just marks records; the next
 * Flush settles which body holds which collider, rebuilds dirty bodies and copies moved transforms
 * into Bullet. A step then runs Bullet, writes awake dynamic bodies back to their transforms,
 * compares this step's trigger pairs with the last step's, freezes bodies at rest for long, and
 * delivers the new entries. Frozen bodies sit in their own list as static objects, so an index
 * into one list means nothing in the other.
 */
#include "platform/physics/detail/simulation.hpp"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/detail/bullet_memory.hpp"
#include "platform/physics/physics_world.hpp"

namespace Platform::detail {

namespace {

// Bullet multiplies the friction of two touching objects by default, so two of these surfaces meet
// with 0.6 * 0.6 = 0.36.
constexpr btScalar kFriction = 0.6f;
// Serves as both the linear and the angular threshold; a body has to be below both for its sleep
// timer to run.
constexpr btScalar kSleepThreshold = 0.05f;
// How long a body stays below the thresholds before it sleeps. A landed ragdoll is at rest within a
// few steps, and until it sleeps the solver works on its contacts every step: the library's two
// seconds, or even one, made that wait the largest part of a level's physics.
constexpr btScalar kSleepDelay = 0.5f;
// How many steps a body sleeps before it is frozen out of the step (two seconds of steps of 0.02).
constexpr int kFreezeSteps = 100;
// Floor for the sizes handed to Bullet, so that an object scaled to zero still gets a shape with
// volume. The exact query shapes in WorldShape keep the unclamped sizes.
constexpr btScalar kMinExtent = 1e-4f;
// Bullet treats a mass of 0 as a static body, so a dynamic body's mass is kept above it.
constexpr btScalar kMinMass = 1e-7f;

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Null for a null object and for one whose user pointer was not set. PlaceStatic and
// Join(RigidBody&) set that pointer, to a record that lives inside the proxy.
const ObjectInfo* InfoOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
}

// Applies the scale to the authored sizes, taking absolute values so that mirrored objects keep
// positive dimensions. A sphere cannot become an ellipsoid, so it takes the largest scale: radius
// 0.5 under scale (1, 3, 2) gives 1.5.
WorldShape MakeWorldShape(const ColliderShape& a, Vector3 lossyScale) {
    const Vector3 s = Abs(lossyScale);
    WorldShape w;
    switch (a.kind) {
        case ColliderShape::Kind::Box: {
            w.kind = WorldShape::Kind::Box;
            const Vector3 h = Vector3::Scale(Abs(a.size), s) * 0.5f;
            w.halfExtents = {h.x, h.y, h.z};
            break;
        }
        case ColliderShape::Kind::Sphere:
            w.kind = WorldShape::Kind::Sphere;
            w.radius = std::fabs(a.radius) * std::max({s.x, s.y, s.z});
            break;
        case ColliderShape::Kind::Capsule: {
            w.kind = WorldShape::Kind::Capsule;
            // An axis outside 0 to 2 falls back to Y, which also keeps the index into `scales` in
            // range.
            w.axis = a.direction >= 0 && a.direction <= 2 ? a.direction : 1;
            const float scales[3] = {s.x, s.y, s.z};
            const float along = scales[w.axis];
            const float across = std::max(scales[(w.axis + 1) % 3], scales[(w.axis + 2) % 3]);
            w.radius = std::fabs(a.radius) * across;
            // The height never drops below the two end caps, so halfSegment cannot go negative.
            // Radius 0.5 and height 2 on Y under scale (2, 1, 1): the radius becomes 1, the height
            // max(2, 2) = 2, and halfSegment 0, which is a sphere.
            const float height = std::max(std::fabs(a.height) * along, 2.0f * w.radius);
            w.halfSegment = height * 0.5f - w.radius;
            break;
        }
    }
    return w;
}

std::unique_ptr<btConvexShape> MakeBulletShape(const WorldShape& w) {
    switch (w.kind) {
        case WorldShape::Kind::Box: {
            // With half extents (0.5, 0.01, 0.5) the thinnest side is Y, so the margin below
            // becomes min(0.04, 0.005) = 0.005 instead of being thicker than the box.
            const btVector3 h(std::max(w.halfExtents.x(), kMinExtent),
                              std::max(w.halfExtents.y(), kMinExtent),
                              std::max(w.halfExtents.z(), kMinExtent));
            auto box = std::make_unique<btBoxShape>(h);
            // The margin lies inside the box; keep it small against the thinnest side.
            box->setMargin(
                std::min<btScalar>(0.04f, h.minAxis() == 0 ? h.x() * 0.5f : h[h.minAxis()] * 0.5f));
            return box;
        }
        case WorldShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(w.radius, kMinExtent));
        case WorldShape::Kind::Capsule: {
            const btScalar r = std::max(w.radius, kMinExtent);
            // Bullet's capsule height is the distance between the end centres, without the caps,
            // hence twice halfSegment and not the full height.
            const btScalar h = 2.0f * w.halfSegment;
            if (w.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (w.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

// Compares every field exactly, also those the kind does not use. A difference that does not
// matter costs one needless shape rebuild and nothing else.
bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.center == b.center && a.size == b.size && a.radius == b.radius &&
           a.height == b.height && a.direction == b.direction;
}

// The centre offset is scaled, then rotated, then added to the position: position (1, 0, 0), no
// rotation, scale (2, 2, 2) and centre (0, 1, 0) give (1, 2, 0).
btTransform CenterPose(Vector3 position, Quaternion rotation, Vector3 scale, Vector3 center) {
    return btTransform(ToBt(rotation), ToBt(position + rotation * Vector3::Scale(scale, center)));
}

// Placement of `from` relative to its ancestor `to`, composed from local placements so that it is
// exactly the same number while neither moves relative to the other.
Pose RelativePose(const SceneObject& from, const SceneObject& to) {
    Pose p;
    // Climbs from `from` and stops before `to`, so the scale of `to` is not in the result; Rebuild
    // multiplies it in. A collider at local (1, 0, 0) under a parent at (0, 0, 3) with scale 2
    // ends at (0, 0, 3) + (2, 0, 0) = (2, 0, 3).
    for (const SceneObject* o = &from; o && o != &to; o = o->parent()) {
        const Transform& t = o->transform();
        p.position = t.localPosition() + t.localRotation() * Vector3::Scale(t.localScale(), p.position);
        p.rotation = t.localRotation() * p.rotation;
    }
    return p;
}

// Clears the flag on every way out of a step, an exception included; otherwise one failed step
// would make all later ones throw.
struct StepGuard {
    bool& flag;
    ~StepGuard() { flag = false; }
};

}  // namespace

// ---------------------------------------------------------------- simulation library hooks

class Simulation::Filter : public btOverlapFilterCallback {
  public:
    // Bullet's pair cache asks this instead of comparing collision groups. The answer is taken
    // when a pair is about to form, so ObjectInfo has to be filled in before an object is added to
    // the world, and an object whose flags change has to be taken out and added again.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjectInfo* a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const ObjectInfo* b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return false;
        if (!a->body && !b->body) return false;  // static colliders never meet each other
        if (a->dynamic || b->dynamic) return true;
        return a->anyTrigger || b->anyTrigger;  // kinematic and static: only trigger entries matter
    }
};

// Skips the narrow phase of a sleeping body against a solid static collider: nothing there can
// change while the body sleeps (it neither moves nor is solved, and a static collider moved by
// hand does not wake it), so the pair's contacts stay as last found until the body wakes, when
// they are refreshed from the current poses. Pairs with a trigger keep running: their contacts
// report entries and exits.
class Simulation::Dispatcher : public btCollisionDispatcher {
  public:
    using btCollisionDispatcher::btCollisionDispatcher;
    // Either side of a pair may be the sleeping body, so both orders are tried before the
    // library's own rule decides.
    bool needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) override {
        if (RestsOnStatic(o0, o1) || RestsOnStatic(o1, o0)) return false;
        return btCollisionDispatcher::needsCollision(o0, o1);
    }

  private:
    static bool RestsOnStatic(const btCollisionObject* body, const btCollisionObject* other) {
        if (body->getActivationState() != ISLAND_SLEEPING) return false;
        const ObjectInfo* a = InfoOf(body);
        const ObjectInfo* b = InfoOf(other);
        return a && b && a->body && a->dynamic && !a->anyTrigger && b->collider && !b->anyTrigger;
    }
};

class Simulation::DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    DynamicsWorld(Simulation& sim, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                  btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c), sim_(sim) {}
    // Runs after the narrow phase has found this step's contacts and before the solver uses them.
    // That is the one moment at which trigger contacts can be recorded and also removed, so that
    // they push nothing.
    void solveConstraints(btContactSolverInfo& info) override {
        sim_.CollectContacts();
        btDiscreteDynamicsWorld::solveConstraints(info);
    }
    // The library refreshes the bounds of every collision object that is not asleep, static ones
    // included, on every step. Static colliders are refreshed by the world when they move
    // (SyncStatic) and sleeping bodies do not move, so only the bodies that are awake are left.
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (btRigidBody* body = m_nonStaticRigidBodies[i]; body->isActive()) updateSingleAabb(body);
    }
    // The library predicts every dynamic body's pose, asleep or not. A sleeping body's prediction is
    // its pose, never read before the body wakes (a body woken during a step is integrated from
    // its pose, and the next step predicts it again), so it is skipped.
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }

  private:
    Simulation& sim_;
};

// Collects every trigger pair along a kinematic body's move, not only the first hit.
class Simulation::SweepCallback : public btCollisionWorld::ConvexResultCallback {
  public:
    SweepCallback(Simulation& sim, const btCollisionObject* self, ColliderProxy* mover)
        : sim_(sim), self_(self), mover_(mover) {}
    // Replaces the library's group test: the mover never hits itself, and objects that could not
    // form a trigger pair with this collider are skipped before the costly sweep.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self_) return false;
        const ObjectInfo* info = InfoOf(o);
        return info && (mover_->trigger || info->anyTrigger);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        // For a hit on a compound shape Bullet passes the index of the child here. It is -1
        // without shape info, which ColliderAt resolves only for a body with a single collider.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* other = sim_.ColliderAt(r.m_hitCollisionObject, index);
        if (other && (mover_->trigger || other->trigger)) sim_.AddPair(mover_, other);
        // Returning the unchanged fraction keeps the sweep at full length. Returning the hit's own
        // fraction would cut off the triggers that lie behind the first one.
        return m_closestHitFraction;
    }

  private:
    Simulation& sim_;
    const btCollisionObject* self_;
    ColliderProxy* mover_;
};

// ---------------------------------------------------------------- set-up

Simulation::Simulation(PhysicsWorld& world) : owner_(world) {
    // Has to come before the objects below allocate: the recycling Free reads a header in front of
    // each block, which a block from another allocator would not have.
    UseRecyclingBulletMemory();
    gDeactivationTime = kSleepDelay;  // one setting for the whole library, the same for every world
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<Dispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    filter_ = std::make_unique<Filter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    // The world keeps plain pointers to these parts, so they have to outlive it; the destructor
    // therefore resets world_ itself.
    world_ = std::make_unique<DynamicsWorld>(*this, dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             config_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Static colliders are refreshed by hand when they move.
    world_->setForceUpdateAllAabbs(false);
}

// Thawing everything first moves all bodies into one list, so the loops below cover them.
// Components outlive this object, so each one's pointers into it are cleared before the records
// are freed.
Simulation::~Simulation() {
    while (!frozen_.empty()) Thaw(*frozen_.back());
    // The marks live inside the records and are watched by transforms, so every mark is taken off
    // before any record goes away.
    for (auto& p : colliders_) Untrack(p->mark);
    for (auto& b : bodies_) Untrack(b->mark);
    for (auto& p : colliders_) {
        if (p->placed) world_->removeCollisionObject(p->object.get());
        p->owner->proxy_ = nullptr;
        p->owner->sim_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->placed) world_->removeRigidBody(b->body.get());
        b->owner->proxy_ = nullptr;
        b->owner->sim_ = nullptr;
    }
    // A parked collider still points here through parkedIn_. Left set, its next Join would call
    // Forget on a destroyed simulation.
    for (auto& p : parked_) {
        p->owner->parked_ = nullptr;
        p->owner->parkedIn_ = nullptr;
    }
    parked_.clear();
    colliders_.clear();
    bodies_.clear();
    world_.reset();
}

// Frozen bodies are thawed first. That leaves them dirty, so the next flush rebuilds them and adds
// them to the world again, where they receive the new gravity.
void Simulation::SetGravity(Vector3 g) {
    while (!frozen_.empty()) Thaw(*frozen_.back());
    world_->setGravity(ToBt(g));
    for (auto& b : bodies_)
        if (b->placed && !b->kinematic) b->body->activate(true);
}

Vector3 Simulation::gravity() const {
    return FromBt(world_->getGravity());
}

// ---------------------------------------------------------------- membership

void Simulation::Reserve(std::size_t colliders, std::size_t bodies) {
    colliders_.reserve(colliders);
    parked_.reserve(colliders);
    bodies_.reserve(bodies);
    frozen_.reserve(bodies);
    // Each collider and each body owns one mark. The factor of two is the one Track uses when it
    // grows these lists.
    marked_.reserve(2 * (colliders + bodies));
    markedScratch_.reserve(2 * (colliders + bodies));
    for (std::vector<Pair>* pairs : {&current_, &previous_, &entries_}) pairs->reserve(colliders);
    scratch_.reserve(16);  // an object's components, for a trigger message
    // Records in use, parked and spare all count, so a repeated call only tops up: with 4 joined,
    // 1 parked and no spares, asking for 10 creates 5.
    const std::size_t haveColliders = colliders_.size() + parked_.size() + spareColliders_.size();
    spareColliders_.reserve(colliders);
    for (std::size_t n = haveColliders; n < colliders; ++n)
        spareColliders_.push_back(std::make_unique<ColliderProxy>());
    // A ragdoll's body holds several colliders: room for a few in each record.
    constexpr std::size_t kChildren = 8;
    const std::size_t haveBodies = bodies_.size() + frozen_.size() + spareBodies_.size();
    spareBodies_.reserve(bodies);
    for (std::size_t n = haveBodies; n < bodies; ++n) {
        spareBodies_.push_back(std::make_unique<BodyProxy>());
        spareBodies_.back()->children.reserve(kChildren);
    }
}

// Enters a collider, reusing its parked record if it left this same simulation, else a spare one,
// else a new one. It is not placed in the Bullet world yet: setting structureDirty_ leaves that to
// ResolveAttachments, once the body above it may have joined too. Does nothing for a collider that
// already has a proxy.
void Simulation::Join(Collider& c) {
    if (c.proxy_) return;
    std::unique_ptr<ColliderProxy> p;
    if (c.parkedIn_ == this) {
        const std::size_t k = c.parked_->index;
        p = std::move(parked_[k]);
        // Removal from the middle moves the last record into the gap and corrects its index. The
        // same pattern is used for each record list here, and every `index` has to match its slot
        // at all times.
        if (k + 1 != parked_.size()) {
            parked_[k] = std::move(parked_.back());
            parked_[k]->index = k;
        }
        parked_.pop_back();
        c.parked_ = nullptr;
        c.parkedIn_ = nullptr;
        const ColliderShape shape = c.shape();
        // The parked record still has its Bullet shape, which is kept unless the dimensions
        // changed while the collider was away. A changed scale is noticed later by RefreshShape.
        if (!SameShape(shape, p->authored)) p->shapeDirty = true;
        p->needsResolve = true;
        p->body = nullptr;
        p->child = -1;
    } else {
        // The collider left another simulation, and a record can be parked in one place only, so
        // that one drops it.
        if (c.parkedIn_) c.parkedIn_->Forget(c);
        if (!spareColliders_.empty()) {
            p = std::move(spareColliders_.back());
            spareColliders_.pop_back();
        } else {
            p = std::make_unique<ColliderProxy>();
        }
    }
    p->owner = &c;
    p->ownerId = c.id();
    // A new number on every join, so a collider that left and came back counts as a new one: its
    // overlaps are reported as entries again, and entries from its earlier stay fail Valid.
    p->seq = nextSeq_++;
    p->authored = c.shape();
    p->trigger = c.isTrigger();
    p->index = colliders_.size();
    p->mark.collider = p.get();
    c.proxy_ = p.get();
    c.sim_ = this;
    Track(p->mark, c.transform());
    colliders_.push_back(std::move(p));
    structureDirty_ = true;
}

// Takes the collider out of its body or the world and moves its record to parked_, with its shape
// and Bullet object, for a later Join. A collider that belongs to another simulation is left
// alone.
void Simulation::Leave(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p || c.sim_ != this) return;
    Detach(*p);
    Untrack(p->mark);
    const std::size_t i = p->index;
    c.proxy_ = nullptr;
    c.sim_ = nullptr;
    // After the swap the leaving record is last in either case, so it can be moved out from the
    // back. With index 1 of 4 leaving, the record from index 3 ends up at 1.
    if (i + 1 != colliders_.size()) {
        std::swap(colliders_[i], colliders_.back());
        colliders_[i]->index = i;
    }
    p->index = parked_.size();
    parked_.push_back(std::move(colliders_.back()));
    colliders_.pop_back();
    c.parked_ = p;
    c.parkedIn_ = this;
}

// Destroys the parked record together with its Bullet shape and object. Ignores colliders that are
// not parked here.
void Simulation::Forget(Collider& c) {
    if (c.parkedIn_ != this || !c.parked_) return;
    const std::size_t k = c.parked_->index;
    c.parked_ = nullptr;
    c.parkedIn_ = nullptr;
    if (k + 1 != parked_.size()) {
        parked_[k] = std::move(parked_.back());
        parked_[k]->index = k;
    }
    parked_.pop_back();
}

// Copies the new settings and shape. A collider on a body only marks the body, which is rebuilt at
// the next flush; a placed static one is replaced at once; one that is not placed yet picks the
// change up when it is resolved.
void Simulation::ColliderChanged(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    if (p->body) Touch(*p->body);
    p->authored = c.shape();
    p->trigger = c.isTrigger();
    p->shapeDirty = true;
    if (p->body) {
        p->body->dirty = true;
    } else if (p->placed) {
        // Taken out first because PlaceStatic frees the old shape, which the world's object still
        // points to, and because the trigger flag affects which pairs the filter lets form.
        UnplaceStatic(*p);
        PlaceStatic(*p);
    }
}

void Simulation::Join(RigidBody& rb) {
    if (rb.proxy_) return;
    // The record of a body that left, if one is kept: a pooled object's body coming back takes
    // nothing from the heap. What the library holds of it is made anew either way.
    std::unique_ptr<BodyProxy> b;
    if (!spareBodies_.empty()) {
        b = std::move(spareBodies_.back());
        spareBodies_.pop_back();
    } else {
        b = std::make_unique<BodyProxy>();
    }
    b->owner = &rb;
    b->ownerId = rb.id();
    b->index = bodies_.size();
    b->compound = std::make_unique<btCompoundShape>(false);
    // The mass of 1 is provisional and makes Bullet treat the body as dynamic at first; Rebuild
    // sets the real mass, inertia and flags before the body enters the world.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b->compound.get());
    info.m_friction = kFriction;
    info.m_restitution = 0.0f;
    info.m_linearSleepingThreshold = kSleepThreshold;
    info.m_angularSleepingThreshold = kSleepThreshold;
    b->body = std::make_unique<btRigidBody>(info);
    b->info.body = b.get();
    b->body->setUserPointer(&b->info);
    b->kinematic = rb.isKinematic();
    if (!b->kinematic) {
        // Velocities given to the component before it joined are carried over. A kinematic body
        // gets none, since its motion comes from its transform.
        b->body->setLinearVelocity(ToBt(rb.velocity_));
        b->body->setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    b->mark.body = b.get();
    rb.proxy_ = b.get();
    rb.sim_ = this;
    Track(b->mark, rb.transform());
    bodies_.push_back(std::move(b));
    structureDirty_ = true;
    // Colliders below now move with this body, unless a nearer body holds them.
    colliderScratch_.clear();
    rb.gameObject().GetComponentsInChildren<Collider>(colliderScratch_);
    for (Collider* c : colliderScratch_)
        if (c->proxy_ && c->sim_ == this) c->proxy_->needsResolve = true;
}

// Removes the body and leaves its colliders behind in the simulation. They are resolved again and
// either attach to a body further up or become static. The record itself goes to the spares for
// the next body that joins.
void Simulation::Leave(RigidBody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b || rb.sim_ != this) return;
    // Comes first because everything below relies on b->index being a slot in bodies_, which it is
    // not while the body is frozen.
    Touch(*b);
    Untrack(b->mark);
    for (ColliderProxy* c : b->children) {
        c->body = nullptr;
        c->child = -1;
        c->needsResolve = true;
        structureDirty_ = true;
    }
    if (b->placed) world_->removeRigidBody(b->body.get());
    // A body that comes back (a pooled object, a reactivated one) starts at rest.
    rb.velocity_ = {};
    rb.angularVelocity_ = {};
    const std::size_t i = b->index;
    rb.proxy_ = nullptr;
    rb.sim_ = nullptr;
    if (i + 1 != bodies_.size()) {
        std::swap(bodies_[i], bodies_.back());
        bodies_[i]->index = i;
    }
    // Kept as a fresh record would start, with the room its list of colliders had.
    std::unique_ptr<BodyProxy> spare = std::move(bodies_.back());
    bodies_.pop_back();
    // The Bullet body goes before the compound shape it points to.
    spare->body.reset();
    spare->compound.reset();
    std::vector<ColliderProxy*> children = std::move(spare->children);
    children.clear();
    // Destroying and constructing the record in place returns every field to its default without a
    // heap allocation. The children list was moved out before, so its capacity survives and is put
    // back after.
    spare->~BodyProxy();
    new (spare.get()) BodyProxy{};
    spare->children = std::move(children);
    spareBodies_.push_back(std::move(spare));
}

void Simulation::BodyChanged(RigidBody& rb) {
    if (!rb.proxy_) return;
    Touch(*rb.proxy_);
    rb.proxy_->dirty = true;
}

// Gives access to the Bullet body without rebuilding it, so settings still waiting behind the
// dirty flag are not applied yet. Ready is the variant that applies them.
btRigidBody* Simulation::Thawed(RigidBody& rb) {
    if (!rb.proxy_) return nullptr;
    Touch(*rb.proxy_);
    return rb.proxy_->body.get();
}

btRigidBody* Simulation::BodyOf(const RigidBody& rb) const {
    return rb.proxy_ ? rb.proxy_->body.get() : nullptr;
}

// Brings attachments, mass and shape up to date before returning the body. It does not copy a
// moved transform unless the body is rebuilt; that is the work of SyncPoses.
btRigidBody* Simulation::Ready(RigidBody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) return nullptr;
    Touch(*b);
    if (structureDirty_) ResolveAttachments();
    if (b->dirty) Rebuild(*b);
    return b->body.get();
}

// Resolves waiting attachments first, so the answer is right directly after a component joined or
// left and not only after the next step.
RigidBody* Simulation::AttachedBody(const Collider& c) {
    if (!c.proxy_) return nullptr;
    if (structureDirty_) ResolveAttachments();
    return c.proxy_->body ? c.proxy_->body->owner : nullptr;
}

// Falls back step by step: outside a world it measures to the transform, without colliders to the
// body's origin, otherwise to the nearest collider. A point inside a collider gives 0, so
// distances of 2.5, 0.7 and -0.1 yield 0.
btScalar Simulation::SurfaceDistance(RigidBody& rb, Vector3 point) {
    BodyProxy* b = rb.proxy_;
    if (!b) return (rb.transform().position() - point).magnitude();
    Ready(rb);
    if (b->children.empty()) return (FromBt(b->body->getWorldTransform().getOrigin()) - point).magnitude();
    btScalar best = BT_LARGE_FLOAT;
    for (const ColliderProxy* c : b->children)
        best = std::min(best, DistanceToShape(c->world, WorldPose(*c), ToBt(point)));
    return std::max<btScalar>(best, 0);
}

// Only stores the target; SyncBody applies it at the next step. A later call before that step
// replaces it, and queries in between still see the old position.
void Simulation::SetPendingPosition(RigidBody& rb, Vector3 p) {
    if (!rb.proxy_) return;
    Touch(*rb.proxy_);
    rb.proxy_->hasPendingPosition = true;
    rb.proxy_->pendingPosition = p;
}

void Simulation::SetPendingRotation(RigidBody& rb, Quaternion q) {
    if (!rb.proxy_) return;
    Touch(*rb.proxy_);
    rb.proxy_->hasPendingRotation = true;
    rb.proxy_->pendingRotation = q.normalized();
}

// ---------------------------------------------------------------- structure

void Simulation::ResolveAttachments() {
    structureDirty_ = false;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderProxy& p = *colliders_[i];
        if (!p.needsResolve) continue;
        p.needsResolve = false;
        BodyProxy* body = nullptr;
        // The search starts on the collider's own object and climbs, so the nearest body wins.
        // Bodies that have not joined this simulation are passed over.
        for (SceneObject* o = &p.owner->gameObject(); o && !body; o = o->parent())
            if (RigidBody* rb = o->GetComponent<RigidBody>(); rb && rb->proxy_ && rb->sim_ == this)
                body = rb->proxy_;
        // An unchanged attachment needs no work, but without a body the collider must also be
        // placed already. Testing the body alone would leave a newly joined static collider out of
        // the world, as both sides are null.
        if (body == p.body && (body || p.placed)) continue;
        Detach(p);
        if (body) {
            Touch(*body);
            p.body = body;
            body->children.push_back(&p);
            body->dirty = true;
        } else {
            PlaceStatic(p);
        }
    }
}

// Takes the body out of the world and empties its compound. The children stay listed, and the
// dirty flag makes sure that a later Rebuild adds them and the body again.
void Simulation::UnplaceBody(BodyProxy& b) {
    Touch(b);
    if (b.placed) world_->removeRigidBody(b.body.get());
    b.placed = false;
    b.dirty = true;
    // A fresh compound: the old one may point at a shape that is about to be freed.
    b.compound = std::make_unique<btCompoundShape>(false);
    b.body->setCollisionShape(b.compound.get());
}

// Removing one collider empties the whole compound of its body, because child indices would shift;
// Rebuild fills it again from the remaining children.
void Simulation::Detach(ColliderProxy& p) {
    if (p.body) {
        BodyProxy& b = *p.body;
        std::erase(b.children, &p);
        UnplaceBody(b);
        p.body = nullptr;
        p.child = -1;
    }
    if (p.placed) UnplaceStatic(p);
}

// Returns whether the shape was made anew. Replacing p.shape frees the old one, so callers first
// take whatever uses it out of the world. The unscaled centre is not part of the shape: it goes
// into the pose.
bool Simulation::RefreshShape(ColliderProxy& p, Vector3 lossyScale) {
    if (p.shape && !p.shapeDirty && lossyScale == p.scale) return false;
    p.world = MakeWorldShape(p.authored, lossyScale);
    p.shape = MakeBulletShape(p.world);
    p.scale = lossyScale;
    p.shapeDirty = false;
    return true;
}

void Simulation::PlaceStatic(ColliderProxy& p) {
    const Transform& t = p.owner->transform();
    const Pose pose{t.position(), t.rotation()};
    const Vector3 scale = t.lossyScale();
    RefreshShape(p, scale);
    // A record that was parked or unplaced still has its collision object, which is used again.
    if (!p.object) p.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *p.object;
    o.setCollisionShape(p.shape.get());
    o.setWorldTransform(CenterPose(pose.position, pose.rotation, scale, p.authored.center));
    o.setFriction(kFriction);
    o.setRestitution(0.0f);
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                        (p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Filled in before addCollisionObject, because the filter reads it as soon as the object meets
    // others.
    p.info = ObjectInfo{&p, nullptr, false, p.trigger, p.trigger};
    o.setUserPointer(&p.info);
    world_->addCollisionObject(&o);
    p.placed = true;
    // SyncStatic compares against this pose to tell whether the transform has moved since.
    p.pose = pose;
}

void Simulation::UnplaceStatic(ColliderProxy& p) {
    if (!p.placed) return;
    world_->removeCollisionObject(p.object.get());
    p.placed = false;
}

// Brings the Bullet body in line with its component and colliders: compound, mass, flags, gravity,
// damping and pose. The body is out of the world meanwhile, as Bullet sorts bodies into its lists
// by their flags when they are added. Velocity is kept, except when a kinematic body turns
// dynamic, and a dynamic body is woken.
void Simulation::Rebuild(BodyProxy& b) {
    UnplaceBody(b);
    RigidBody& rb = *b.owner;
    btRigidBody& body = *b.body;
    const Transform& t = rb.transform();
    const Pose pose{t.position(), t.rotation()};
    b.scale = t.lossyScale();

    // Join order, not the order of attaching, fixes the child index, so equal scenes build equal
    // compounds. ColliderAt relies on children[i] being child i of the compound.
    std::sort(b.children.begin(), b.children.end(),
              [](const ColliderProxy* x, const ColliderProxy* y) { return x->seq < y->seq; });
    b.info.anyTrigger = false;
    // Starts false for a body without colliders, which must not be treated as a trigger.
    b.info.allTrigger = !b.children.empty();
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        ColliderProxy& c = *b.children[i];
        const Transform& ct = c.owner->transform();
        const Vector3 scale = ct.lossyScale();
        RefreshShape(c, scale);
        c.relative = RelativePose(c.owner->gameObject(), rb.gameObject());
        // The relative position lacks the body's own scale, so it is applied here, while the
        // centre takes the collider's full scale. Body scale 2, collider at (1, 0, 0) with lossy
        // scale 2 and centre (0, 0.5, 0): (2, 0, 0) + (0, 1, 0) = (2, 1, 0).
        const Vector3 local = Vector3::Scale(b.scale, c.relative.position) +
                              c.relative.rotation * Vector3::Scale(scale, c.authored.center);
        c.local = btTransform(ToBt(c.relative.rotation), ToBt(local));
        c.child = static_cast<int>(i);
        b.compound->addChildShape(c.local, c.shape.get());
        b.info.anyTrigger = b.info.anyTrigger || c.trigger;
        b.info.allTrigger = b.info.allTrigger && c.trigger;
    }

    const bool wasKinematic = b.kinematic;
    b.kinematic = rb.isKinematic();
    b.info.dynamic = !b.kinematic;
    // Read before setMassProps and written back after it. Bullet marks a body of mass 0 as static
    // in that call, and a kinematic body that kept the mark would be left out of the world's list
    // of non-static bodies.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Keeps a kinematic body from ever falling asleep while it stands still.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        const btScalar mass = std::max(rb.mass(), kMinMass);
        // A solid sphere has 0.4 * mass * r * r, which is 0.1 * mass for r = 0.5. It stands only
        // while no collider provides a real inertia.
        btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a point mass: a 0.5 sphere
        if (!b.children.empty()) b.compound->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        // Has to be forced: Bullet's ordinary activation does not leave DISABLE_DEACTIVATION, so a
        // body that was once kinematic would never sleep again.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        // Bullet derives a velocity from a kinematic body's motion. It is dropped here, so the
        // body starts its dynamic life at rest.
        if (wasKinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        body.activate(true);
    }
    // Only a body made of triggers alone loses its contact response as a whole. For a mixed body
    // CollectContacts removes the trigger contacts one by one.
    if (b.info.allTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    if (rb.useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        // The flag only stops the world from assigning its gravity; what the body was given before
        // stays, so it is zeroed as well. With the flag clear, addRigidBody below assigns the
        // world's gravity to a dynamic body.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // Bullet scales velocity by (1 - damping)^dt each step, so this form gives a decay of
    // exp(-drag * dt). Drag 1 gives damping 0.632, and a step of 0.02 keeps 0.368^0.02 = 0.980 of
    // the speed. Negative drag counts as 0.
    body.setDamping(1.0f - std::exp(-std::max(rb.drag(), 0.0f)),
                    1.0f - std::exp(-std::max(rb.angularDrag(), 0.0f)));

    const btTransform tr(ToBt(pose.rotation), ToBt(pose.position));
    body.setWorldTransform(tr);
    // Setting both transforms makes this a placement and not a move, so a kinematic body gets no
    // velocity from it.
    body.setInterpolationWorldTransform(tr);
    b.pose = pose;
    world_->addRigidBody(&body);
    b.placed = true;
    b.dirty = false;
}

// ---------------------------------------------------------------- poses

void Simulation::Flush(bool forStep) {
    // The order matters: resolving attachments marks bodies dirty, rebuilding clears that, and
    // only then do poses have compounds to be compared with. A query with nothing rebuilt and
    // nothing marked skips the sync entirely.
    if (structureDirty_) ResolveAttachments();
    bool rebuilt = false;
    for (auto& b : bodies_)
        if (b->dirty) {
            Rebuild(*b);
            rebuilt = true;
        }
    if (forStep || rebuilt || !marked_.empty()) SyncPoses(forStep);
}

void Simulation::SyncPoses(bool forStep) {
    // Numbers this sync. Bodies store the number, so one reached through several marks, its own
    // and its colliders', is synced once.
    ++syncPass_;
    // Marks made while syncing (a pending move written to a transform) wait for the next sync.
    markedScratch_.swap(marked_);
    marked_.clear();
    for (PoseMark* m : markedScratch_) {
        // Frees the mark to be listed again, in the new marked_, if its transform changes during
        // this sync.
        m->slot = -1;
        if (BodyProxy* b = m->body ? m->body : m->collider->body) {
            if (b->frozen) {
                // Something moved a frozen body or one of its colliders. Flush has already passed
                // its rebuild loop, so the body is rebuilt here; it would otherwise be missing
                // from the world in this step or query.
                Thaw(*b);
                Rebuild(*b);
            }
            b->markedPass = syncPass_;
        }
    }
    for (PoseMark* m : markedScratch_)
        if (m->collider && m->collider->placed) SyncStatic(*m->collider);
    if (forStep) {
        // In body order, as the world's order of bodies decides the solver's. A body that is
        // neither marked nor has a pending move stands where it was last placed or written back
        // (the marks hear of every placement change of it and its colliders), so reading its
        // transform would find nothing to do.
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            BodyProxy& b = *bodies_[i];
            if (b.markedPass == syncPass_ || b.hasPendingPosition || b.hasPendingRotation) SyncBody(b, true);
        }
    } else {
        for (PoseMark* m : markedScratch_) {
            BodyProxy* b = m->body ? m->body : m->collider->body;
            if (b && b->syncedPass != syncPass_) SyncBody(*b, false);
        }
    }
    markedScratch_.clear();
}

void Simulation::SyncStatic(ColliderProxy& p) {
    const Transform& t = p.owner->transform();
    const Vector3 scale = t.lossyScale();
    // A new scale needs a new shape and so a full replacement; a mere move only updates the
    // transform and the bounds.
    if (scale != p.scale) {
        UnplaceStatic(p);
        PlaceStatic(p);
        return;
    }
    const Pose pose{t.position(), t.rotation()};
    if (pose == p.pose) return;
    p.object->setWorldTransform(CenterPose(pose.position, pose.rotation, scale, p.authored.center));
    // Needed after each move by hand, since updateAabbs passes over static colliders and queries
    // would search the old bounds.
    world_->updateSingleAabb(p.object.get());
    p.pose = pose;
}

void Simulation::SyncBody(BodyProxy& b, bool forStep) {
    b.syncedPass = syncPass_;
    if (!b.placed) return;
    Transform& t = b.owner->transform();
    // Pending moves go through the transform, so the comparison further down sees them like any
    // other move. Only a step consumes them; a query leaves them waiting.
    if (forStep && b.hasPendingPosition) t.SetPosition(b.pendingPosition);
    if (forStep && b.hasPendingRotation) t.SetRotation(b.pendingRotation);
    if (forStep) b.hasPendingPosition = b.hasPendingRotation = false;

    // A changed scale, or a collider shifted relative to its body, makes the compound outdated.
    // The comparison is exact, which works because RelativePose gives identical numbers while
    // nothing moved. Colliders on the body's own object cannot shift against it.
    bool reshaped = t.lossyScale() != b.scale;
    for (std::size_t k = 0; k < b.children.size() && !reshaped; ++k) {
        const ColliderProxy& c = *b.children[k];
        reshaped = c.owner->transform().lossyScale() != c.scale ||
                   (&c.owner->gameObject() != &b.owner->gameObject() &&
                    RelativePose(c.owner->gameObject(), b.owner->gameObject()) != c.relative);
    }
    if (reshaped) {
        Rebuild(b);
        return;
    }
    const Pose pose{t.position(), t.rotation()};
    // Poses written by WriteBack also mark the transform, but they match b.pose and end here.
    // Without this test each step's own result would be fed back and keep bodies awake.
    if (pose == b.pose) return;
    const btTransform tr(ToBt(pose.rotation), ToBt(pose.position));
    b.body->setWorldTransform(tr);
    // A kinematic body keeps its old interpolation transform: Bullet takes the difference from the
    // new pose as its velocity, which lets a moving platform carry or push what touches it.
    if (!b.kinematic) {
        // Moving a dynamic body's transform places it there, keeping its velocity.
        b.body->setInterpolationWorldTransform(tr);
        b.body->activate(true);
    }
    world_->updateSingleAabb(b.body.get());
    b.pose = pose;
}

void PoseMark::PlacementChanged() {
    sim->Mark(*this);
}

// `slot` is the mark's place in marked_, or -1, so a transform that moves many times between syncs
// is listed once.
void Simulation::Mark(PoseMark& m) {
    if (m.slot >= 0) return;
    m.slot = static_cast<std::int32_t>(marked_.size());
    marked_.push_back(&m);
}

void Simulation::Track(PoseMark& m, Transform& t) {
    m.sim = this;
    t.Watch(m);
    // Room for every member to be marked at once, so that marking never allocates.
    const std::size_t members = colliders_.size() + bodies_.size() + 1;
    if (marked_.capacity() < members) marked_.reserve(2 * members);
    if (markedScratch_.capacity() < members) markedScratch_.reserve(2 * members);
}

// Stops watching and drops a waiting mark, so that no sync follows a pointer into a record that is
// about to go.
void Simulation::Untrack(PoseMark& m) {
    if (Transform* t = m.watched()) t->Unwatch(m);
    if (m.slot < 0) return;
    const auto i = static_cast<std::size_t>(m.slot);
    marked_[i] = marked_.back();
    marked_[i]->slot = static_cast<std::int32_t>(i);
    marked_.pop_back();
    // Stays last: when this mark was itself the final entry, the lines above have just given it
    // its slot again.
    m.slot = -1;
}

// Only bodies Bullet can have moved are written: those placed, dynamic and awake. Kinematic ones
// follow their transform, not the other way round.
void Simulation::WriteBack() {
    for (auto& bp : bodies_) {
        BodyProxy& b = *bp;
        if (!b.placed || b.kinematic || !b.body->isActive()) continue;
        const btTransform& tr = b.body->getWorldTransform();
        Transform& t = b.owner->transform();
        t.SetPosition(FromBt(tr.getOrigin()));
        t.SetRotation(FromBt(tr.getRotation()));
        // Read back from the transform and not taken from Bullet, because the way through local
        // placement may round. SyncBody compares exactly and would otherwise see a move.
        b.pose = Pose{t.position(), t.rotation()};
    }
}

// A collider without a body must have been placed at least once, as its pose is read from its own
// collision object.
btTransform Simulation::WorldPose(const ColliderProxy& p) const {
    if (p.body) return p.body->body->getWorldTransform() * p.local;
    return p.object->getWorldTransform();
}

// ---------------------------------------------------------------- stepping and triggers

void Simulation::Step(float dt) {
    // Trigger callbacks run while the flag is set, so a callback that steps the world ends up here
    // instead of overwriting the pair lists in use.
    if (stepping_)
        throw InvalidOperationError("a physics step cannot run inside a physics step or its callbacks");
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    stepping_ = true;
    StepGuard guard{stepping_};
    // The start pose is taken before Flush applies pending moves, so that the first move of a new
    // or thawed kinematic body is swept too.
    for (auto& b : bodies_) {
        if (b->sweepReady) continue;
        const Transform& t = b->owner->transform();
        b->sweepFrom = btTransform(ToBt(t.rotation()), ToBt(t.position()));
        b->sweepReady = true;
    }
    Flush(true);
    // Filled again by CollectContacts during stepSimulation and by Sweep after it.
    current_.clear();
    // Zero substeps means exactly one step of length dt, with no time carried over to the next
    // call.
    world_->stepSimulation(dt, 0, dt);
    WriteBack();
    for (auto& b : bodies_) {
        if (!b->placed) continue;
        if (b->kinematic) Sweep(*b);
        // Dynamic bodies keep it too, for the step at which one turns kinematic.
        b->sweepFrom = b->body->getWorldTransform();
    }

    // One pair can be found many times, by several contact points and by sweeps. Sorting by key
    // lets unique drop the repeats, and set_difference needs both lists in that order.
    auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    std::sort(current_.begin(), current_.end(), byKey);
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   current_.end());
    // Entries are the pairs present now but not in the last step: with A-B before and A-B, A-C
    // now, only A-C is new. A pair that parts for a step and meets again counts as new.
    entries_.clear();
    std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(),
                        std::back_inserter(entries_), byKey);
    std::swap(previous_, current_);
    FreezeResting();
    Deliver();
}

void Simulation::FreezeResting() {
    // Backwards: freezing moves the last body into the freed place, and that one was seen.
    for (std::size_t i = bodies_.size(); i-- > 0;) {
        BodyProxy& b = *bodies_[i];
        const bool resting = b.placed && !b.kinematic && !b.dirty && !b.hasPendingPosition &&
                             !b.hasPendingRotation && !b.body->isActive();
        // Counts steps in a row; a single step awake, or with a change waiting, starts it again
        // from 0.
        b.restingSteps = resting ? b.restingSteps + 1 : 0;
        if (b.restingSteps >= kFreezeSteps) Freeze(b);
    }
}

// Turns a long-asleep body into a static object and moves its record to frozen_, so the per-step
// loops over bodies_ no longer visit it. Its colliders still point to it and its user pointer is
// unchanged, so queries go on finding it. Thaw undoes this.
void Simulation::Freeze(BodyProxy& b) {
    btRigidBody* body = b.body.get();
    // Taken out while it still has its dynamic flags and added again after they change, so that
    // Bullet's lists and the filter both see it as static.
    world_->removeRigidBody(body);
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    // Fixed, for the solver too: what lands on it rests on it.
    body->setMassProps(0.0f, btVector3(0, 0, 0));
    body->updateInertiaTensor();
    // It meets moving bodies and triggers, not the static colliders it lies on.
    b.info.dynamic = false;
    world_->addCollisionObject(body, btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    const std::size_t i = b.index;
    // The record is moved out first, as the last body is about to take over its slot.
    std::unique_ptr<BodyProxy> self = std::move(bodies_[i]);
    if (i + 1 != bodies_.size()) {
        bodies_[i] = std::move(bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
    b.index = frozen_.size();
    b.frozen = true;
    frozen_.push_back(std::move(self));
}

// Moves a frozen record back to the end of bodies_. The body is then in no world and still has
// mass 0, so it must go through Rebuild, which restores both and wakes it, before anything uses
// it.
void Simulation::Thaw(BodyProxy& b) {
    btRigidBody* body = b.body.get();
    world_->removeCollisionObject(body);
    body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    b.info.dynamic = true;
    // Rebuilt from its component before it is used again: mass, shape and pose as they are now.
    b.placed = false;
    b.dirty = true;
    const std::size_t i = b.index;
    std::unique_ptr<BodyProxy> self = std::move(frozen_[i]);
    if (i + 1 != frozen_.size()) {
        frozen_[i] = std::move(frozen_.back());
        frozen_[i]->index = i;
    }
    frozen_.pop_back();
    b.index = bodies_.size();
    b.frozen = false;
    b.restingSteps = 0;
    // The stored start pose dates from before the freeze; the next step takes a new one.
    b.sweepReady = false;
    bodies_.push_back(std::move(self));
}

// Records the trigger pairs among this step's contacts and removes those contacts from the
// solver's view where the objects would respond to them. Contacts between two solid colliders are
// left untouched, also when one of the bodies carries a trigger elsewhere.
void Simulation::CollectContacts() {
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const ObjectInfo* a = InfoOf(m->getBody0());
        const ObjectInfo* b = InfoOf(m->getBody1());
        if (!a || !b || (!a->anyTrigger && !b->anyTrigger)) continue;
        // A body that mixes trigger and solid colliders must not be stopped by its triggers.
        const bool responds = m->getBody0()->hasContactResponse() && m->getBody1()->hasContactResponse();
        // Runs backwards because removeContactPoint fills the gap with the last point, which has
        // then already been looked at.
        for (int k = m->getNumContacts() - 1; k >= 0; --k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderProxy* x = ColliderAt(m->getBody0(), pt.m_index0);
            ColliderProxy* y = ColliderAt(m->getBody1(), pt.m_index1);
            if (!x || !y || (!x->trigger && !y->trigger)) continue;
            // Bullet also keeps contacts for shapes that are near but apart, with a positive
            // distance. These are not entries, though they are still removed below.
            if (pt.getDistance() <= 0) AddPair(x, y);
            if (responds) m->removeContactPoint(k);
        }
    }
}

// Finds the collider behind a hit: a static object names its own, a body needs the child index. An
// index out of range is accepted only when the body has a single collider; otherwise the result is
// null and callers skip the hit.
ColliderProxy* Simulation::ColliderAt(const btCollisionObject* o, int childIndex) const {
    const ObjectInfo* info = InfoOf(o);
    if (!info) return nullptr;
    if (info->collider) return info->collider;
    if (!info->body) return nullptr;
    const auto& children = info->body->children;
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < children.size())
        return children[static_cast<std::size_t>(childIndex)];
    return children.size() == 1 ? children[0] : nullptr;
}

// Puts the lower sequence number first, so that a pair has one key whichever side reports it: 7
// and 3 give (3 << 32) | 7. Colliders of the same body never form a pair.
void Simulation::AddPair(ColliderProxy* x, ColliderProxy* y) {
    if (x == y || (x->body && x->body == y->body)) return;
    if (x->seq > y->seq) std::swap(x, y);
    const std::uint64_t key = (static_cast<std::uint64_t>(x->seq) << 32) | y->seq;
    current_.push_back(Pair{key, Side{x->owner, x->ownerId, x->seq}, Side{y->owner, y->ownerId, y->seq}});
}

// Finds triggers a kinematic body passed through between two steps, which the contacts at its end
// pose would miss. Each collider is swept from its old to its new place; a body that did not move
// is skipped.
void Simulation::Sweep(BodyProxy& b) {
    const btTransform& to = b.body->getWorldTransform();
    if (to == b.sweepFrom) return;
    for (ColliderProxy* c : b.children) {
        SweepCallback cb(*this, b.body.get(), c);
        world_->convexSweepTest(c->shape.get(), b.sweepFrom * c->local, to * c->local, cb);
    }
}

// The id is checked before the pointer is followed, as the collider may be destroyed by now. The
// sequence number turns away one that left and joined again since the pair was found.
bool Simulation::Valid(const Side& s) const {
    return Object::IsAlive(s.id) && s.collider->proxy_ && s.collider->sim_ == this &&
           s.collider->proxy_->seq == s.seq;
}

// Tells both sides of each new pair, the collider that joined earlier first. Validity is checked
// again in between, because the first side's callbacks may destroy or disable either collider.
void Simulation::Deliver() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Pair e = entries_[i];
        if (!Valid(e.a) || !Valid(e.b)) continue;
        DeliverTo(e.a, e.b);
        if (!Valid(e.a) || !Valid(e.b)) continue;
        DeliverTo(e.b, e.a);
    }
}

void Simulation::DeliverTo(const Side& self, const Side& other) {
    // The collider's own object hears of it, and so does its body's object when that is another one.
    Ref<SceneObject> targets[2] = {&self.collider->gameObject(), nullptr};
    if (BodyProxy* b = self.collider->proxy_->body; b && &b->owner->gameObject() != targets[0].get())
        targets[1] = &b->owner->gameObject();
    for (const Ref<SceneObject>& target : targets) {
        SceneObject* o = target.get();
        if (!o || !Valid(self) || !Valid(other)) return;
        scratch_.clear();
        // Works on a copied list, since a callback may add or remove components. The scratch list
        // can be shared, as no second delivery can start while Step refuses to nest.
        for (const auto& c : o->components()) scratch_.emplace_back(c.get());
        for (std::size_t k = 0; k < scratch_.size(); ++k) {
            Component* c = scratch_[k].get();
            if (!c || !c->isActiveAndEnabled()) continue;
            // Checked before every call: once a callback has removed either collider, the
            // remaining components hear nothing of the pair.
            if (!Valid(self) || !Valid(other)) return;
            Collider& them = *other.collider;
            SafeCall(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(them); });
        }
    }
}

// ---------------------------------------------------------------- queries

namespace {

// Visits the broadphase entries whose bounds the ray crosses.
template <class F>
struct RayVisitor : btBroadphaseRayCallback {
    F f;
    RayVisitor(const btVector3& dir, btScalar length, F fn) : f(std::move(fn)) {
        for (int i = 0; i < 3; ++i) {
            // The tree's box test multiplies by these inverses, so a zero component gets a huge
            // number instead of a division by zero.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        f(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

template <class F>
struct BoxVisitor : btBroadphaseAabbCallback {
    F f;
    explicit BoxVisitor(F fn) : f(std::move(fn)) {}
    bool process(const btBroadphaseProxy* proxy) override {
        f(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

}  // namespace

// The hit's transform is the body's when there is one, else the collider's, so it may belong to a
// parent of the object that was struck.
void Simulation::FillHit(const ColliderProxy& p, const btVector3& origin, const btVector3& dir,
                         const RayResult& r, RaycastHit& hit) const {
    hit.point = FromBt(origin + dir * r.distance);
    hit.normal = FromBt(r.normal);
    hit.distance = r.distance;
    hit.collider = p.owner;
    RigidBody* rb = p.body ? p.body->owner : nullptr;
    hit.rigidbody = rb;
    hit.transform = rb ? &rb->transform() : &p.owner->transform();
}

// Has two modes: with `all`, every hit is returned, nearest first; without it, `closest` must not
// be null and receives the nearest hit. The direction may have any length and distances are in
// world units. The broadphase only suggests candidates; RayShape decides.
bool Simulation::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, bool triggers,
                         RaycastHit* closest, std::vector<RaycastHit>* all) {
    if (all) all->clear();
    Flush(false);
    btVector3 dir = ToBt(direction);
    const btScalar len = dir.length();
    // The negated comparisons also turn away NaN. A direction of nearly zero length cannot be
    // normalised and counts as a miss.
    if (!(len > btScalar(1e-12)) || !(maxDistance >= 0) || colliders_.empty()) return false;
    dir /= len;
    const btVector3 o = ToBt(origin);
    // An unlimited ray only needs to reach past everything in the world.
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    // Distance to the middle of the world's bounds plus half their diagonal, plus 1. Bounds from
    // (-5, -5, -5) to (5, 5, 5) seen from (20, 0, 0) give 20 + 8.66 + 1 = 29.66, so even an
    // infinite maxDistance becomes a finite ray.
    const btScalar reach = (o - (lo + hi) * 0.5f).length() + (hi - lo).length() * 0.5f + 1.0f;
    const btScalar limit = std::min<btScalar>(maxDistance, reach);

    const ColliderProxy* best = nullptr;
    RayResult bestResult{limit, {}};
    std::vector<Found>& found = rayScratch_;
    found.clear();
    auto test = [&](const ColliderProxy* p) {
        if (!Layers::InMask(p->owner->gameObject().layer(), layerMask) || (p->trigger && !triggers)) return;
        RayResult r;
        // Looking for the nearest hit only, each test is limited to the best distance so far. At
        // equal distance the collider that joined first wins, so the result does not depend on the
        // order in which the tree is visited.
        if (!RayShape(p->world, WorldPose(*p), o, dir, all ? limit : bestResult.distance, r)) return;
        if (all) {
            found.push_back({p, r});
        } else if (!best || r.distance < bestResult.distance ||
                   (r.distance == bestResult.distance && p->seq < best->seq)) {
            best = p;
            bestResult = r;
        }
    };
    RayVisitor visitor(dir, limit, [&](const btCollisionObject* obj) {
        const ObjectInfo* info = InfoOf(obj);
        if (!info) return;
        if (info->collider) {
            test(info->collider);
        } else if (info->body) {
            for (const ColliderProxy* c : info->body->children) test(c);
        }
    });
    // The broadphase culls bounds that start exactly at its end; reach a little past the limit so
    // that a surface lying exactly at the limit is tested (the exact test below applies the limit).
    const btScalar slack = limit * btScalar(1e-5) + btScalar(1e-4);
    // A limit of 10 is extended by 0.0001 + 0.0001 to 10.0002.
    visitor.m_lambda_max = limit + slack;
    broadphase_->rayTest(o, o + dir * (limit + slack), visitor);

    if (all) {
        std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
            return x.r.distance != y.r.distance ? x.r.distance < y.r.distance : x.p->seq < y.p->seq;
        });
        for (const Found& f : found) {
            RaycastHit h;
            FillHit(*f.p, o, dir, f.r, h);
            all->push_back(h);
        }
        return !found.empty();
    }
    if (!best) return false;
    FillHit(*best, o, dir, bestResult, *closest);
    return true;
}

// Returns the colliders within `radius` of the centre in the order they joined, replacing what
// `out` held. Triggers are left out unless asked for, and a negative or NaN radius finds nothing.
int Simulation::OverlapSphere(Vector3 center, float radius, int layerMask, bool triggers,
                              std::vector<Collider*>& out) {
    out.clear();
    Flush(false);
    if (!(radius >= 0)) return 0;
    // A small tolerance lets shapes that just touch the sphere count despite rounding: radius 5
    // reaches 5.0005 and radius 0.5 reaches 0.5001.
    const btScalar reach = radius + 1e-4f * std::max(1.0f, radius);
    const btVector3 c = ToBt(center);
    overlapScratch_.clear();
    auto test = [&](const ColliderProxy* p) {
        if (!Layers::InMask(p->owner->gameObject().layer(), layerMask) || (p->trigger && !triggers)) return;
        if (DistanceToShape(p->world, WorldPose(*p), c) <= reach)
            overlapScratch_.emplace_back(p->seq, p->owner);
    };
    BoxVisitor visitor([&](const btCollisionObject* obj) {
        const ObjectInfo* info = InfoOf(obj);
        if (!info) return;
        if (info->collider) {
            test(info->collider);
        } else if (info->body) {
            for (const ColliderProxy* ch : info->body->children) test(ch);
        }
    });
    // The box around the sphere only gathers candidates; those in its corners are rejected by the
    // distance test.
    const btVector3 ext(reach, reach, reach);
    broadphase_->aabbTest(c - ext, c + ext, visitor);
    std::sort(overlapScratch_.begin(), overlapScratch_.end());
    for (const auto& [seq, collider] : overlapScratch_) out.push_back(collider);
    return static_cast<int>(out.size());
}

}  // namespace Platform::detail
