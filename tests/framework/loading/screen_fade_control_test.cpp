/*
 * Steps an engine frame by frame and checks what the screen fade component hands to immediate
 * drawing: a single orthographic quad in the material's current colour, or nothing when it has no
 * material. The draw record is reached through static calls rather than owned by a test, so the
 * fixture resets it both before and after each one.
 */
#include "framework/loading/screen_fade_control.hpp"

#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/render/immediate_draw.hpp"
#include "platform/render/material.hpp"

using Platform::ImmediateDraw;

namespace {

struct FadeTest : ::testing::Test {
    Platform::Engine engine;
    Platform::Material material;
    // Members are built in declaration order, so the engine already exists when this object is
    // created.
    ScreenFadeControl* fade = Platform::SceneObject::Create("Main Camera")->AddComponent<ScreenFadeControl>();
    FadeTest() { ImmediateDraw::Reset(); }
    ~FadeTest() override { ImmediateDraw::Reset(); }
};

}  // namespace

TEST_F(FadeTest, DrawsOneFullScreenQuadInTheMaterialColourEveryFrame) {
    material.color = {0.0f, 0.0f, 0.0f, 0.4f};
    fade->fadeMaterial = &material;
    for (int frame = 0; frame < 2; ++frame) {
        engine.Step(1.0 / 60.0);
        const auto& draws = ImmediateDraw::FrameDraws();
        // Still one on the second pass: the record holds the latest frame's draws, not a running
        // total.
        ASSERT_EQ(draws.size(), 1u);
        const auto& quad = draws[0];
        EXPECT_EQ(quad.primitive, Platform::DrawPrimitive::Quads);
        EXPECT_TRUE(quad.orthographic);
        EXPECT_EQ(quad.material.get(), &material);
        ASSERT_EQ(quad.vertexCount, 4);
        const Platform::Vector3 corners[] = {{0, 0, -12}, {0, 1, -12}, {1, 1, -12}, {1, 0, -12}};
        for (std::size_t v = 0; v < 4; ++v) {
            EXPECT_EQ(quad.vertices[v].position, corners[v]);
            EXPECT_EQ(quad.vertices[v].color, material.color);
        }
    }
    // A colour changed between frames shows in the next frame.
    material.color.a = 1.0f;
    engine.Step(1.0 / 60.0);
    EXPECT_FLOAT_EQ(ImmediateDraw::FrameDraws().at(0).color().a, 1.0f);
}

TEST_F(FadeTest, WithoutAMaterialNothingIsDrawn) {
    engine.Step(1.0 / 60.0);
    EXPECT_TRUE(ImmediateDraw::FrameDraws().empty());
}
