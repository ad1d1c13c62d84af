/*
 * Turns Begin, Vertex3 and End calls into a list of finished primitives for the current frame. One
 * process-wide state holds the drawing settings, the primitive being built and the record. Vertex3
 * fills the pending command and appends it to the record once it has enough vertices. Drawing and
 * reading both reach the record through CurrentRecord, which empties it when the engine or frame
 * has changed.
 */
#include "platform/render/immediate_draw.hpp"

#include <cstdint>

#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/render/material.hpp"

namespace Platform {

namespace {

constexpr int kMaxMatrixDepth = 32;

int VerticesOf(DrawPrimitive p) {
    switch (p) {
        case DrawPrimitive::Lines:
            return 2;
        case DrawPrimitive::Triangles:
            return 3;
        case DrawPrimitive::Quads:
            return 4;
    }
    return 4;
}

struct DrawState {
    // The record belongs to one frame of one engine.
    const Engine* engine = nullptr;
    std::uint32_t frame = 0;
    std::vector<DrawCommand> draws;

    // The orthographic flag is all a push saves, so material and colour outlive PopMatrix.
    std::array<bool, kMaxMatrixDepth> savedOrtho{};
    int depth = 0;
    bool orthographic = false;
    Ref<const Material> material;
    Color color = Color::white();
    bool inBegin = false;
    DrawCommand pending;
};

DrawState& State() {
    static auto* state = new DrawState;
    return *state;
}

// Without a current engine the key is null and frame 0, so such draws keep adding to one record
// until the key changes or Reset is called.
void FrameKey(const Engine*& engine, std::uint32_t& frame) {
    Engine* e = Engine::CurrentOrNull();
    engine = e;
    frame = e ? e->time().frameCount : 0;
}

std::vector<DrawCommand>& CurrentRecord() {
    DrawState& s = State();
    const Engine* engine;
    std::uint32_t frame;
    FrameKey(engine, frame);
    // Clearing happens on the first draw or read under a new key, not at the frame's end. A
    // reference obtained from FrameDraws therefore changes content later; copy it to keep a
    // frame's draws.
    if (s.engine != engine || s.frame != frame) {
        s.draws.clear();
        s.engine = engine;
        s.frame = frame;
    }
    return s.draws;
}

}  // namespace

void ImmediateDraw::PushMatrix() {
    DrawState& s = State();
    // 32 nested pushes fit; the next one throws before anything is written.
    if (s.depth == kMaxMatrixDepth) throw InvalidOperationError("ImmediateDraw: matrix stack overflow");
    s.savedOrtho[static_cast<std::size_t>(s.depth++)] = s.orthographic;
}

void ImmediateDraw::PopMatrix() {
    DrawState& s = State();
    if (s.depth == 0) throw InvalidOperationError("ImmediateDraw: PopMatrix without PushMatrix");
    s.orthographic = s.savedOrtho[static_cast<std::size_t>(--s.depth)];
}

void ImmediateDraw::LoadOrtho() {
    State().orthographic = true;
}

void ImmediateDraw::SetMaterial(const Material* material) {
    State().material = material;
}

void ImmediateDraw::Begin(DrawPrimitive primitive) {
    DrawState& s = State();
    if (s.inBegin) throw InvalidOperationError("ImmediateDraw: Begin inside Begin");
    s.inBegin = true;
    s.pending = DrawCommand{};
    s.pending.primitive = primitive;
}

void ImmediateDraw::SetColor(Color color) {
    State().color = color;
}

void ImmediateDraw::Vertex3(float x, float y, float z) {
    DrawState& s = State();
    if (!s.inBegin) throw InvalidOperationError("ImmediateDraw: Vertex outside Begin/End");
    DrawCommand& c = s.pending;
    // The colour is stored per vertex, so SetColor between vertices affects only the later ones.
    c.vertices[static_cast<std::size_t>(c.vertexCount++)] = {{x, y, z}, s.color};
    if (c.vertexCount < VerticesOf(c.primitive)) return;
    // The flag and material are taken when the primitive completes, not at Begin.
    c.orthographic = s.orthographic;
    c.material = s.material;
    CurrentRecord().push_back(c);
    // Starting again at zero lets one Begin/End pair hold several primitives: eight vertices under
    // Quads record two quads.
    c.vertexCount = 0;
}

void ImmediateDraw::End() {
    DrawState& s = State();
    if (!s.inBegin) throw InvalidOperationError("ImmediateDraw: End without Begin");
    // An incomplete primitive stays in pending, unrecorded, until the next Begin replaces it.
    s.inBegin = false;
}

void ImmediateDraw::DrawFullScreenQuad(Color color) {
    PushMatrix();
    LoadOrtho();
    Begin(DrawPrimitive::Quads);
    // This colour remains current after the call.
    SetColor(color);
    Vertex3(0, 0, 0);
    Vertex3(0, 1, 0);
    Vertex3(1, 1, 0);
    Vertex3(1, 0, 0);
    End();
    PopMatrix();
}

const std::vector<DrawCommand>& ImmediateDraw::FrameDraws() {
    return CurrentRecord();
}

std::vector<Color> ImmediateDraw::FrameColors() {
    std::vector<Color> out;
    for (const DrawCommand& c : FrameDraws()) out.push_back(c.color());
    return out;
}

void ImmediateDraw::Reset() {
    DrawState& s = State();
    s = DrawState{};
}

}  // namespace Platform
