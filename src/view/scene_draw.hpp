#pragma once
// The 3D part of a frame: every active renderer of the current engine's scenes, seen from the
// main camera, in its material's colour under one directional light. A renderer is drawn as the
// shape it names, else as its object's collider, else (a skinned mesh) as its bones; a renderer
// with none of these draws nothing. Rats highlighted by an enabled Outline get a rim of its colour.
// A level's atmosphere volume is no shape: it tints the whole view, and night vision (the volume
// switched off) turns the view green.
// A playing particle effect in the 3D view bursts into small cubes: sparks and smoke for a blast,
// coins for a chest's gold. The effect keeps no particles, so where each is follows from its age
// and its index alone: the same moment always looks the same.
// It only reads the scene.
#include <memory>
#include <vector>

#include "platform/core/math.hpp"
#include "view/gl_api.hpp"
#include "view/gl_objects.hpp"
#include "view/mat4.hpp"

namespace Platform {
class Engine;
class SceneObject;
class Renderer;
class UIParticle;
}  // namespace Platform

namespace View {

class SceneDraw {
  public:
    explicit SceneDraw(const GlApi& gl);
    ~SceneDraw();
    SceneDraw(const SceneDraw&) = delete;
    SceneDraw& operator=(const SceneDraw&) = delete;

    // Draws into the bound frame buffer of `width` x `height` pixels (depth cleared by the caller).
    // False when there is no main camera (nothing drawn).
    bool Draw(const Platform::Engine& engine, int width, int height);

    // What the last Draw drew: one entry per primitive.
    int primitivesDrawn() const { return static_cast<int>(items_.size()); }
    // The colour laid over the 3D view after the last Draw (alpha 0: none): a level's atmosphere
    // volume while it is shown, the night-vision green while the switch has hidden it.
    Platform::Color tint() const { return tint_; }

  private:
    enum class Kind { Cube, Sphere, Cylinder, Quad };
    struct Item {
        Kind kind;
        Mat4 model;
        Platform::Color color;
        Platform::Color outline;  // alpha 0: none
        float depth;              // distance along the view, for blending order
        bool glows = false;       // its own colour, unlit: sparks and flashes
    };
    void Collect(const Platform::SceneObject& object);
    void AddRenderer(const Platform::Renderer& renderer);
    void AddBurst(const Platform::UIParticle& particle);
    void Add(Kind kind, const Mat4& model, Platform::Color color, Platform::Color outline,
             bool glows = false);
    // A capsule of `radius` whose end spheres' centres are `a` and `b`.
    void AddSegment(const Mat4& world, Platform::Vector3 a, Platform::Vector3 b, float radius,
                    Platform::Color color, Platform::Color outline);
    const Mesh& MeshOf(Kind kind) const;

    const GlApi& gl_;
    Program program_;
    Mesh cube_, sphere_, cylinder_, quad_;
    GLint uMvp_, uModel_, uColor_, uLight_;
    std::vector<Item> items_;
    Mat4 viewMatrix_;
    double now_ = 0.0;
    Platform::Color tint_{0, 0, 0, 0};
};

}  // namespace View
