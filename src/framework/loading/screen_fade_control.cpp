/*
 * Covers the view with a single quad in the material's colour, or draws nothing when no material
 * is set.
 */
#include "framework/loading/screen_fade_control.hpp"

#include "platform/render/immediate_draw.hpp"

void ScreenFadeControl::OnPostRender() {
    if (!fadeMaterial) return;
    using Platform::ImmediateDraw;
    fadeMaterial->SetPass(0);
    ImmediateDraw::PushMatrix();
    // Corners from 0 to 1 span the screen at any resolution under this projection.
    ImmediateDraw::LoadOrtho();
    ImmediateDraw::Begin(Platform::DrawPrimitive::Quads);
    ImmediateDraw::SetColor(fadeMaterial->color);
    ImmediateDraw::Vertex3(0.0f, 0.0f, -12.0f);
    ImmediateDraw::Vertex3(0.0f, 1.0f, -12.0f);
    ImmediateDraw::Vertex3(1.0f, 1.0f, -12.0f);
    ImmediateDraw::Vertex3(1.0f, 0.0f, -12.0f);
    ImmediateDraw::End();
    ImmediateDraw::PopMatrix();
}
