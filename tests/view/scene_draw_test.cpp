// The 3D view on a hand-built scene: a renderer is drawn as its authored shape, else as its
// object's collider, else as the bones of its skinned mesh, else not at all; an enabled outline
// rims its object in its colour.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/outline.hpp"
#include "platform/render/renderer.hpp"
#include "view/viewer.hpp"
#include "view_fixture.hpp"

namespace {

using namespace Platform;

constexpr int kW = 160, kH = 120;

struct SceneDrawTest : ::testing::Test {
    SceneDrawTest() { TestSupport::KeepGlDriversLoaded(); }
    Engine engine;
    PhysicsWorld physics{engine};
    View::Viewer viewer{{.width = kW, .height = kH}};
    Material red, blue;

    void SetUp() override {
        red.color = {0.9f, 0.1f, 0.1f, 1};
        blue.color = {0.1f, 0.2f, 0.9f, 1};
        SceneObject* eye = SceneObject::Create("Eye");
        eye->SetTag("MainCamera");
        eye->AddComponent<Camera>()->fieldOfView = 60;
    }
    template <class R = MeshRenderer>
    R* Renderer(const char* name, Vector3 at, Material& m) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition(at);
        auto* r = o->AddComponent<R>();
        r->SetMaterial(&m);
        return r;
    }
    View::Picture Shot() {
        engine.Step(1.0 / 60.0);
        viewer.Draw(engine);
        return viewer.Read();
    }
    // The pixel at a fraction of the picture (y from the top).
    static const std::uint8_t* At(const View::Picture& p, float x, float y) {
        return p.at(static_cast<int>(x * kW), static_cast<int>(y * kH));
    }
};

TEST_F(SceneDrawTest, ShapesComeFromTheRendererTheColliderOrTheBones) {
    Renderer("Nothing", {0, 0, 5}, red);  // no shape, no collider: not drawn
    EXPECT_EQ((Shot(), viewer.primitivesDrawn()), 0);

    Renderer("Box", {-1.5f, 0, 5}, red)->gameObject().AddComponent<BoxCollider>();
    Renderer("Ball", {1.5f, 0, 5}, blue)->shape = "sphere";
    auto* skin = Renderer<SkinnedMeshRenderer>("Rat", {0, -1.5f, 5}, red);
    SceneObject* hips = SceneObject::Create("Hips", &skin->gameObject());
    SceneObject* neck = SceneObject::Create("Neck", hips);
    neck->transform().SetLocalPosition({0.5f, 0, 0});
    skin->bones = {&hips->transform(), &neck->transform()};
    const View::Picture p = Shot();
    // The box, the ball, and the bones: one segment (a cylinder and two balls), the neck a ball.
    EXPECT_EQ(viewer.primitivesDrawn(), 1 + 1 + 3 + 1);
    // 1.5 m aside at 5 m is 0.195 of the width from the middle.
    const std::uint8_t* box = At(p, 0.5f - 0.195f, 0.5f);
    EXPECT_GT(box[0], 120);
    EXPECT_LT(box[2], 60);
    const std::uint8_t* ball = At(p, 0.5f + 0.195f, 0.5f);
    EXPECT_GT(ball[2], 120);
    EXPECT_LT(ball[0], 60);
    EXPECT_LT(At(p, 0.5f, 0.5f)[0], 40) << "nothing between them";
}

TEST_F(SceneDrawTest, AnEnabledOutlineRimsItsObject) {
    MeshRenderer* box = Renderer("Box", {0, 0, 5}, blue);
    box->shape = "cube";
    auto* outline = box->gameObject().AddComponent<Outline>();
    outline->color = {1, 1, 0, 1};
    // Just beyond the cube's edge (half a metre at five metres: about 0.087 of the height).
    auto rim = [&](const View::Picture& p) { return At(p, 0.5f, 0.5f - 0.087f * 1.08f - 0.01f); };
    const View::Picture on = Shot();
    EXPECT_GT(rim(on)[0], 200);
    EXPECT_GT(rim(on)[1], 200);
    outline->SetEnabled(false);
    const View::Picture off = Shot();
    EXPECT_LT(rim(off)[0], 60);
}

}  // namespace
