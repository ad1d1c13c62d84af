// The 3D view on a hand-built scene: a renderer is drawn as its authored shape, else as its
// object's collider, else as the bones of its skinned mesh, else not at all; an enabled outline
// rims its object in its colour; a playing particle effect bursts into small cubes.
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
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_particle.hpp"
#include "targets/props/props.hpp"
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

// A blast is sparks turning to smoke; a chest's gold is coins; both end with the effect. Where each
// particle is follows from the effect's age alone, so a moment drawn twice looks the same.
TEST_F(SceneDrawTest, APlayingEffectBurstsIntoCubesUntilItEnds) {
    auto burstAt = [&](const char* name, Vector3 at) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition(at);
        auto* effect = o->AddComponent<UIParticle>();
        effect->SetDuration(1.0f);
        return effect;
    };
    UIParticle* blast = burstAt("Blast", {0, 0, 6});
    // An effect on the interface is the interface's.
    SceneObject* canvasEffect = SceneObject::Create("Coins");
    canvasEffect->AddComponent<RectTransform>();
    canvasEffect->AddComponent<UIParticle>()->Play();
    EXPECT_EQ((Shot(), viewer.primitivesDrawn()), 0) << "nothing plays in the 3D view";

    auto share = [](const View::Picture& p, auto&& is) {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) n += is(p.at(x, y)) ? 1 : 0;
        return n;
    };
    auto fiery = [](const std::uint8_t* c) { return c[0] > 200 && c[1] > 80 && c[1] < 240 && c[2] < 120; };
    blast->Play();
    for (int i = 0; i < 5; ++i) engine.Step(1.0 / 60.0);
    const View::Picture early = Shot();
    EXPECT_GT(viewer.primitivesDrawn(), 10);
    EXPECT_GT(share(early, fiery), 40) << "sparks";
    viewer.Draw(engine);
    const View::PictureDifference same = View::Compare(early, viewer.Read(), 0);
    EXPECT_EQ(same.pixelsOff, 0) << "the same moment, drawn again";
    for (int i = 0; i < 60; ++i) engine.Step(1.0 / 60.0);
    EXPECT_FALSE(blast->isPlaying());
    EXPECT_EQ((Shot(), viewer.primitivesDrawn()), 0) << "ended";

    // A chest's gold beside a second blast, a third of a second in: coins against flames gone dull.
    SceneObject* chestObject = SceneObject::Create("Chest");
    chestObject->transform().SetPosition({1.5f, -0.5f, 6});
    auto* chest = chestObject->AddComponent<OpenableChest>();
    UIParticle* gold = burstAt("Gold", {1.5f, -0.5f, 6});
    gold->gameObject().transform().SetParent(&chestObject->transform());
    chest->goldParticle = gold;
    blast->gameObject().transform().SetPosition({-1.5f, 0, 6});
    gold->Play();
    blast->Play();
    for (int i = 0; i < 20; ++i) engine.Step(1.0 / 60.0);
    const View::Picture both = Shot();
    auto coinLike = [](const std::uint8_t* c) {
        return c[0] > 100 && c[1] > 0.62f * c[0] && c[2] < 0.4f * c[0];
    };
    auto half = [&](bool right) {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = right ? kW / 2 : 0; x < (right ? kW : kW / 2); ++x)
                n += coinLike(both.at(x, y)) ? 1 : 0;
        return n;
    };
    EXPECT_GT(half(true), 10) << "coins";
    EXPECT_EQ(half(false), 0) << "the blast has no coins";
}

}  // namespace
