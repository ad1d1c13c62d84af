/*
 * Gives each physics test a fresh engine and world, puts objects with colliders and bodies into
 * the scene, and collects trigger entries as text. The builders are static and create objects
 * through SceneObject::Create, which uses the current engine, so a test that makes a second engine
 * builds into that one.
 */
#pragma once
// Shared set-up for the physics tests: an engine, its physics world, and small builders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/physics_world.hpp"

namespace physics_test {

using namespace Platform;

// Records "self<-other" for every trigger entry its object hears of.
class TriggerLog : public Component {
  public:
    inline static std::vector<std::string>* trace = nullptr;
    void OnTriggerEnter(Collider& other) override {
        if (trace) trace->push_back(name() + "<-" + other.name());
    }
};

// Members are destroyed in reverse order: the world goes before its engine, and the sink before
// the log it writes to.
struct PhysicsFixture : ::testing::Test {
    Engine engine;
    PhysicsWorld world{engine};
    MemorySink log;
    ScopedLogSink sink{log};
    std::vector<std::string> entries;

    PhysicsFixture() { TriggerLog::trace = &entries; }
    ~PhysicsFixture() override {
        // Cleared first, since an object still in the scene could otherwise write to the list
        // after it is gone.
        TriggerLog::trace = nullptr;
        Layers::Reset();
    }

    // One frame that runs exactly one fixed step.
    void FixedStep(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(engine.time().fixedDeltaTime);
    }

    static SceneObject* Place(const std::string& name, Vector3 position, SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::Create(name, parent);
        // Set once the parent is known, so the position is a world position even under a moved or
        // scaled parent.
        o->transform().SetPosition(position);
        return o;
    }
    static BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1},
                            bool trigger = false, SceneObject* parent = nullptr) {
        auto* c = Place(name, position, parent)->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return c;
    }
    static SphereCollider* Ball(const std::string& name, Vector3 position, float radius = 0.5f,
                                bool trigger = false, SceneObject* parent = nullptr) {
        auto* c = Place(name, position, parent)->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return c;
    }
    static RigidBody* Body(Collider* c, bool kinematic = false, bool gravity = true) {
        auto* rb = c->gameObject().AddComponent<RigidBody>();
        rb->SetIsKinematic(kinematic);
        rb->SetUseGravity(gravity);
        return rb;
    }
};

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace physics_test
