/*
 * Checks a drawing interface that takes vertices between Begin and End and records the finished
 * primitives as a list of commands for the frame. One test draws from a component's OnPostRender,
 * which engine.Step reaches; the others call the interface directly. Its state is static, so the
 * fixture resets it before and after a test to keep an open Begin or a pushed matrix from leaking
 * into the next one.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/render/immediate_draw.hpp"
#include "platform/render/material.hpp"

using namespace Platform;

namespace {

// Draws its material's colour over the screen after rendering, the way a fade overlay does.
class Overlay final : public Component {
  public:
    Ref<Material> fade;
    void OnPostRender() override {
        // The null check has to come first, because SetPass is called through fade. With no
        // material nothing is drawn, which the last step of the frame test relies on.
        if (!fade || !fade->SetPass(0)) return;
        // Saves the projection before LoadOrtho replaces it; without the pair, later draws would
        // stay orthographic.
        ImmediateDraw::PushMatrix();
        ImmediateDraw::LoadOrtho();
        ImmediateDraw::SetColor(fade->color);
        ImmediateDraw::Begin(DrawPrimitive::Quads);
        // The corners run around the unit square in order, so the four vertices form one quad and
        // not a crossed shape.
        ImmediateDraw::Vertex3(0, 0, -12);
        ImmediateDraw::Vertex3(0, 1, -12);
        ImmediateDraw::Vertex3(1, 1, -12);
        ImmediateDraw::Vertex3(1, 0, -12);
        ImmediateDraw::End();
        ImmediateDraw::PopMatrix();
    }
};

struct ImmediateDrawFixture : ::testing::Test {
    Engine engine;
    void SetUp() override { ImmediateDraw::Reset(); }
    void TearDown() override { ImmediateDraw::Reset(); }
};

TEST_F(ImmediateDrawFixture, EachFrameRecordsWhatItDrew) {
    Material black;
    black.color = {0, 0, 0, 0.5f};
    auto* overlay = SceneObject::Create("camera")->AddComponent<Overlay>();
    overlay->fade = &black;
    engine.Step(0.1);
    const auto& draws = ImmediateDraw::FrameDraws();
    ASSERT_EQ(draws.size(), 1u);
    const DrawCommand& quad = draws[0];
    EXPECT_EQ(quad.primitive, DrawPrimitive::Quads);
    EXPECT_TRUE(quad.orthographic);
    EXPECT_EQ(quad.material.get(), &black);
    EXPECT_EQ(quad.color(), black.color);
    EXPECT_EQ(quad.vertices[2].position, (Vector3{1, 1, -12}));

    // The overlay reads the colour anew in each OnPostRender, so changing the material is enough
    // to change the next frame's draw.
    black.color = {0, 0, 0, 1};
    engine.Step(0.1);
    EXPECT_EQ(ImmediateDraw::FrameColors(), std::vector<Color>{black.color}) << "only this frame's draw";
    overlay->fade = nullptr;
    engine.Step(0.1);
    EXPECT_TRUE(ImmediateDraw::FrameDraws().empty());
}

TEST_F(ImmediateDrawFixture, VerticesMakeOnePrimitivePerFullSetAndMatricesRestoreTheProjection) {
    // A line takes two vertices, so five give two lines and a remainder. A colour applies to the
    // vertices after it, which makes the first line red and the second green.
    ImmediateDraw::Begin(DrawPrimitive::Lines);
    ImmediateDraw::SetColor(Color::red());
    ImmediateDraw::Vertex3(0, 0, 0);
    ImmediateDraw::Vertex3(1, 0, 0);
    ImmediateDraw::SetColor(Color::green());
    ImmediateDraw::Vertex3(1, 1, 0);
    ImmediateDraw::Vertex3(0, 1, 0);
    ImmediateDraw::Vertex3(5, 5, 5);  // half a line: dropped
    ImmediateDraw::End();
    ImmediateDraw::PushMatrix();
    ImmediateDraw::LoadOrtho();
    ImmediateDraw::PopMatrix();
    ImmediateDraw::DrawFullScreenQuad(Color::white());
    ImmediateDraw::Begin(DrawPrimitive::Triangles);
    ImmediateDraw::Vertex({0, 0, 1});
    ImmediateDraw::Vertex({0, 1, 1});
    ImmediateDraw::Vertex({1, 0, 1});
    ImmediateDraw::End();

    const auto& draws = ImmediateDraw::FrameDraws();
    // Two lines, one quad and one triangle. The triangle sets no colour of its own and is expected
    // in white, not in the green last given to SetColor.
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(ImmediateDraw::FrameColors(),
              (std::vector<Color>{Color::red(), Color::green(), Color::white(), Color::white()}));
    EXPECT_EQ(draws[1].vertexCount, 2);
    EXPECT_FALSE(draws[1].orthographic);
    // The full screen quad is orthographic although the pushed projection was already popped, and
    // it leaves the triangle after it in perspective.
    EXPECT_TRUE(draws[2].orthographic);
    EXPECT_FALSE(draws[3].orthographic) << "PopMatrix restores the perspective";
    EXPECT_EQ(draws[3].vertexCount, 3);
}

TEST_F(ImmediateDrawFixture, MisuseIsAnError) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to plain function pointers, so the table can hold the
        // calls themselves.
        void (*misuse)();
        const char* message;
    };
    const Case cases[] = {
        {"vertex outside", [] { ImmediateDraw::Vertex3(0, 0, 0); },
         "ImmediateDraw: Vertex outside Begin/End"},
        {"end without begin", [] { ImmediateDraw::End(); }, "ImmediateDraw: End without Begin"},
        {"nested begin",
         [] {
             ImmediateDraw::Begin(DrawPrimitive::Quads);
             ImmediateDraw::Begin(DrawPrimitive::Quads);
         },
         "ImmediateDraw: Begin inside Begin"},
        {"unbalanced pop", [] { ImmediateDraw::PopMatrix(); }, "ImmediateDraw: PopMatrix without PushMatrix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The nested case throws with its first Begin still open, so state must not carry over
        // between cases.
        ImmediateDraw::Reset();
        try {
            c.misuse();
            // Does not return from the test as FAIL would, so the remaining cases still run.
            ADD_FAILURE() << "expected an error";
        } catch (const InvalidOperationError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    Material m;
    // An unavailable pass is reported through the return value, not by throwing.
    EXPECT_FALSE(m.SetPass(1));
}

}  // namespace
