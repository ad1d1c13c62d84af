#pragma once
// Immediate-mode drawing for overlays drawn after a camera has rendered. Nothing reaches a
// screen here: every completed primitive is recorded for the frame it was drawn in, so tests and
// the desktop window can read what a frame drew.
//     ImmediateDraw::PushMatrix();
//     ImmediateDraw::LoadOrtho();  // x and y from 0 to 1 across the screen
//     ImmediateDraw::Begin(DrawPrimitive::Quads);
//     ImmediateDraw::SetColor(color);
//     ImmediateDraw::Vertex3(0, 0, 0); ... four vertices ...
//     ImmediateDraw::End();
//     ImmediateDraw::PopMatrix();
// Misuse (a vertex outside Begin/End, unbalanced Begin, End or PopMatrix) throws
// InvalidOperationError.
#include <array>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace Platform {

class Material;

enum class DrawPrimitive { Lines, Triangles, Quads };

struct DrawVertex {
    Vector3 position;
    Color color;
};

struct DrawCommand {
    DrawPrimitive primitive = DrawPrimitive::Quads;
    std::array<DrawVertex, 4> vertices{};
    int vertexCount = 0;
    bool orthographic = false;  // drawn under LoadOrtho
    Ref<const Material> material;
    Color color() const { return vertices[0].color; }
};

class ImmediateDraw {
  public:
    static void PushMatrix();
    static void PopMatrix();
    // Until the matching PopMatrix: coordinates 0 to 1 on both screen axes.
    static void LoadOrtho();
    // The material of the following draws (what Material::SetPass sets).
    static void SetMaterial(const Material* material);

    static void Begin(DrawPrimitive primitive);
    // The colour of the following vertices; it stays until changed (white at first).
    static void SetColor(Color color);
    static void Vertex3(float x, float y, float z);
    static void Vertex(Vector3 position) { Vertex3(position.x, position.y, position.z); }
    // Vertices that do not complete a primitive are dropped.
    static void End();

    // One quad over the whole screen in `color`: the usual full-screen overlay.
    static void DrawFullScreenQuad(Color color);

    // The primitives drawn in the current engine's current frame (after a step: the frame just
    // run). Empty when that frame drew nothing.
    static const std::vector<DrawCommand>& FrameDraws();
    // The colour of each of those primitives, in drawing order.
    static std::vector<Color> FrameColors();
    // Forgets the record and resets the drawing state.
    static void Reset();
};

}  // namespace Platform
