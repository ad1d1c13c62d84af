// The floor under BM_GameplayFrameLargestLevel: the same bodies in a bare program that uses the
// physics library alone, plus one aim ray per physics step and the animation clocks. The bodies
// are copied from the steady frame of the largest level (every collider in the world, at its world
// pose and size, statics as plain collision objects, bodies with their colliders as one compound),
// and the frame is what any program on the library pays: the fixed steps, the ray, one clock per
// playing animation state. The game's frame is held against this one measured in the same run.
//
// The ray comes in two kinds. /0, the floor: the library's bounds tree walked along the ray, the
// part of a ray cast no program can skip (an exact test of the few shapes it meets is left out;
// the engine does it analytically). /1: the library's own ray test, whose iterative per-shape test
// costs several times the steps themselves; shown so that the floor's choice can be judged.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "largest_level.hpp"
#include "platform/animation/animation_player.hpp"
#include "platform/animation/animation_state.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "shooting/aim/camera_move.hpp"

namespace {

using namespace Platform;

btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}

std::unique_ptr<btCollisionShape> ShapeOf(const Collider& c) {
    const ColliderShape a = c.shape();
    const Vector3 s = c.transform().lossyScale();
    const Vector3 abs{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    switch (a.kind) {
        case ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(btVector3(std::fabs(a.size.x) * abs.x,
                                                          std::fabs(a.size.y) * abs.y,
                                                          std::fabs(a.size.z) * abs.z) *
                                                0.5f);
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::fabs(a.radius) * std::max({abs.x, abs.y, abs.z}));
        case ColliderShape::Kind::Capsule: {
            const float scales[3] = {abs.x, abs.y, abs.z};
            const int axis = std::clamp(a.direction, 0, 2);
            const float r = std::fabs(a.radius) * std::max(scales[(axis + 1) % 3], scales[(axis + 2) % 3]);
            const float h = std::max(std::fabs(a.height) * scales[axis], 2.0f * r) - 2.0f * r;
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

// The collider's shape centre in world space.
btTransform PoseOf(const Collider& c) {
    const Transform& t = c.transform();
    const Vector3 centre = t.TransformPoint(c.center());
    return btTransform(Bt(t.rotation()), Bt(centre));
}

// Counts the bounds the ray crosses, nearest or not.
struct BoundsAlongRay : btBroadphaseRayCallback {
    int met = 0;
    BoundsAlongRay(const btVector3& from, const btVector3& to) {
        const btVector3 d = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = d.dot(to - from);
    }
    bool process(const btBroadphaseProxy*) override {
        ++met;
        return true;
    }
};

struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    struct Moving {
        std::unique_ptr<btRigidBody> body;
        btVector3 velocity;
    };
    std::vector<Moving> bodies;
    struct Clock {
        float time, length, speed;
    };
    std::vector<Clock> clocks;
    btVector3 eye, ahead;
    double accumulator = 0.0;
    int rayHits = 0;

    // Everything in the game's physics world, as it stands now.
    explicit BareWorld(Engine& engine) {
        std::map<const RigidBody*, std::vector<const Collider*>> byBody;
        std::vector<Collider*> colliders;
        std::vector<AnimationPlayer*> players;
        for (const auto& scene : engine.scenes())
            for (int i = 0; i < scene->rootCount(); ++i) {
                scene->root(i)->GetComponentsInChildren(colliders);
                scene->root(i)->GetComponentsInChildren(players);
            }
        for (const Collider* c : colliders) {
            if (!c->inWorld()) continue;
            if (const RigidBody* rb = c->attachedRigidbody()) {
                byBody[rb].push_back(c);
                continue;
            }
            shapes.push_back(ShapeOf(*c));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(PoseOf(*c));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 (c->isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
            world.addCollisionObject(o.get());
            statics.push_back(std::move(o));
        }
        for (const auto& [rb, parts] : byBody) {
            const Transform& t = rb->transform();
            const btTransform bodyPose(Bt(t.rotation()), Bt(t.position()));
            auto compound = std::make_unique<btCompoundShape>();
            for (const Collider* c : parts) {
                shapes.push_back(ShapeOf(*c));
                compound->addChildShape(bodyPose.inverse() * PoseOf(*c), shapes.back().get());
            }
            const bool kinematic = rb->isKinematic();
            const btScalar mass = kinematic ? 0.0f : rb->mass();
            btVector3 inertia(0, 0, 0);
            if (!kinematic) compound->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(bodyPose);
            if (kinematic) {
                body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                body->setActivationState(DISABLE_DEACTIVATION);
            }
            world.addRigidBody(body.get());
            shapes.push_back(std::move(compound));
            bodies.push_back({std::move(body), kinematic ? Bt(rb->velocity()) : btVector3(0, 0, 0)});
        }
        for (const AnimationPlayer* p : players)
            if (p->isActiveAndEnabled())
                if (const AnimationState* s = p->currentState(); s && s->isPlaying())
                    clocks.push_back({s->time(), std::max(s->length(), 1e-3f), s->speed()});
        const Transform& camera = CameraMove::Instance()->transform();
        eye = Bt(camera.position());
        ahead = Bt(camera.forward()) * 1000.0f;
    }

    ~BareWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.body.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }

    [[gnu::noinline]] void Frame(double dt, bool libraryRay) {
        constexpr btScalar kStep = 0.02f;
        for (accumulator += dt; accumulator >= kStep; accumulator -= kStep) {
            for (auto& b : bodies) {
                if (!b.body->isKinematicObject()) continue;
                btTransform to = b.body->getWorldTransform();
                to.setOrigin(to.getOrigin() + b.velocity * kStep);
                b.body->setWorldTransform(to);
            }
            world.stepSimulation(kStep, 0, kStep);
            if (libraryRay) {
                btCollisionWorld::ClosestRayResultCallback ray(eye, eye + ahead);
                world.rayTest(eye, eye + ahead, ray);
                rayHits += ray.hasHit() ? 1 : 0;
            } else {
                BoundsAlongRay ray(eye, eye + ahead);
                broadphase.rayTest(eye, eye + ahead, ray);
                rayHits += ray.met > 0 ? 1 : 0;
            }
        }
        for (Clock& c : clocks) {
            c.time += static_cast<float>(dt) * c.speed;
            if (c.time >= c.length) c.time -= c.length;
        }
    }
};

void BM_BareLibraryFrameLargestLevel(benchmark::State& state) {
    Bench::SteadyLargestLevel run;
    BareWorld bare(run.game.runtime.engine());
    Bench::AllocationTally allocations;
    const bool libraryRay = state.range(0) != 0;
    for (auto _ : state) allocations.Measure([&] { bare.Frame(Bench::kFrame, libraryRay); });
    state.counters["statics"] = static_cast<double>(bare.statics.size());
    state.counters["bodies"] = static_cast<double>(bare.bodies.size());
    state.counters["clocks"] = static_cast<double>(bare.clocks.size());
    state.counters["ray_hits"] = bare.rayHits > 0 ? 1 : 0;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BareLibraryFrameLargestLevel)->Arg(0)->Arg(1);

}  // namespace
