/*
 * Draws the engine's scenes as simple solid shapes. Draw takes the main camera, walks the scene
 * trees with Collect, sorts the gathered items and issues the GL calls; Collect passes renderers
 * to AddRenderer and playing effects to AddBurst, and both end in Add. The item list, view matrix,
 * clock and tint are members that Draw resets or sets before collecting, so the collecting methods
 * give meaningful results only during a Draw. The tint is worked out here but not drawn here.
 */
#include "view/scene_draw.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/outline.hpp"
#include "platform/render/render_shape.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_particle.hpp"
#include "shooting/nightvision/nightvision.hpp"
#include "targets/props/props.hpp"

namespace View {

namespace {

using Platform::Color;
using Platform::Quaternion;
using Platform::Vector3;

// Normals go through the inverse transpose of the model matrix, which keeps them perpendicular to
// the surface under uneven scaling. That inverse needs a model matrix with no zero scale.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 mvp;
uniform mat4 model;
out vec3 worldNormal;
void main() {
    worldNormal = transpose(inverse(mat3(model))) * normal;
    gl_Position = mvp * vec4(position, 1.0);
}
)";

// The light vector must have unit length for the dot product to be a cosine. With kLight, a floor
// facing straight up gets about 0.45 + 0.55 * 0.87 + 0.1 = 1.03, and a face turned straight down
// gets 0.45.
constexpr const char* kFragment = R"(#version 330 core
in vec3 worldNormal;
uniform vec4 color;
uniform vec3 light;  // towards the light; zero for flat colour
out vec4 fragColor;
void main() {
    float lit = 1.0;
    if (dot(light, light) > 0.0) {
        vec3 n = normalize(worldNormal);
        lit = 0.45 + 0.55 * max(dot(n, light), 0.0) + 0.1 * max(n.y, 0.0);
    }
    fragColor = vec4(color.rgb * lit, color.a);
}
)";

// From above, a little from the left and behind the usual view, so that floors are bright and
// the sides of boxes differ.
const Vector3 kLight = Vector3{-0.35f, 1.0f, -0.45f}.normalized();
constexpr Color kNoMaterial{0.75f, 0.75f, 0.75f, 1.0f};
// Bones are drawn this thick (in the skeleton's units).
constexpr float kBoneRadius = 0.07f;
// How strongly the atmosphere volume's colour lies over the view, and the night-vision green.
constexpr float kAtmosphereStrength = 0.35f;
constexpr Color kNightVision{0.25f, 1.0f, 0.35f, 0.22f};
// The outline rim: the shape drawn this much larger behind it.
constexpr float kOutlineGrowth = 1.18f;

// Rebuilt from world position, rotation and scale, so any shear from a turned child under an
// unevenly scaled parent is not reproduced.
Mat4 WorldOf(const Platform::Transform& t) {
    return Mat4::Placement(t.position(), t.rotation(), t.lossyScale());
}

// A frame whose Y axis runs from `a` to `b`, its X and Z axes `radius * 2` long.
Mat4 AxisFrame(Vector3 a, Vector3 b, float diameter) {
    const Vector3 d = b - a;
    const float length = d.magnitude();
    // Coinciding ends have no direction, so up stands in and the frame collapses to zero length
    // without a division by zero.
    const Vector3 y = length > 1e-6f ? d / length : Vector3::up();
    // Crossing with a nearly parallel vector would give almost nothing to normalize, so a steep
    // axis uses right as its helper.
    const Vector3 helper = std::fabs(y.y) < 0.9f ? Vector3::up() : Vector3::right();
    const Vector3 x = Vector3::Cross(helper, y).normalized();
    const Vector3 z = Vector3::Cross(x, y);
    Mat4 m;
    const Vector3 c = (a + b) * 0.5f;
    // The unit cylinder has height 1 and diameter 1, so these columns stretch it exactly from one
    // end to the other. For a = (0, 0, 0) and b = (0, 2, 0), the Y column is (0, 2, 0) and the
    // centre (0, 1, 0).
    const Vector3 cols[3] = {x * diameter, y * length, z * diameter};
    for (int i = 0; i < 3; ++i) m.at(0, i) = cols[i].x, m.at(1, i) = cols[i].y, m.at(2, i) = cols[i].z;
    m.at(0, 3) = c.x, m.at(1, 3) = c.y, m.at(2, 3) = c.z;
    return m;
}

// A number from 0 to 1 that only `a` and `b` decide.
float Hash01(std::uint32_t a, std::uint32_t b) {
    // Unsigned arithmetic wraps by definition, so the same pair gives the same hash on any
    // machine.
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

// t is not clamped here; AddBurst keeps it between 0 and 1.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// 0 is X and 2 is Z; any other value falls back to Y.
Vector3 Axis(int direction) {
    return direction == 0 ? Vector3::right() : direction == 2 ? Vector3::forward() : Vector3::up();
}

}  // namespace

// The attribute order has to match Mesh, which feeds positions to location 0 and normals to
// location 1. Uniform locations stay fixed once a program is linked, so they are looked up a
// single time.
SceneDraw::SceneDraw(const GlApi& gl)
    : gl_(gl),
      program_(gl, kVertex, kFragment, {"position", "normal"}),
      cube_(gl, CubeData()),
      sphere_(gl, SphereData()),
      cylinder_(gl, CylinderData()),
      quad_(gl, QuadData()) {
    uMvp_ = program_.Uniform("mvp");
    uModel_ = program_.Uniform("model");
    uColor_ = program_.Uniform("color");
    uLight_ = program_.Uniform("light");
}

SceneDraw::~SceneDraw() = default;

const Mesh& SceneDraw::MeshOf(Kind kind) const {
    switch (kind) {
        case Kind::Cube:
            return cube_;
        case Kind::Sphere:
            return sphere_;
        case Kind::Cylinder:
            return cylinder_;
        case Kind::Quad:
            return quad_;
    }
    // Reached only by a value outside the enum; it also gives the compiler a return on that path.
    return cube_;
}

void SceneDraw::Add(Kind kind, const Mat4& model, Color color, Color outline, bool glows) {
    // The translation row for z is the shape's origin measured along the view direction, larger
    // when farther away. It is the sort key for see-through items and needs viewMatrix_ to be set
    // already.
    const Mat4 inView = viewMatrix_ * model;
    items_.push_back({kind, model, color, outline, inView.at(2, 3), glows});
}

// A capsule made of a cylinder and a ball at each end. `a`, `b` and `radius` are in the space of
// `world`, so its scale applies to the thickness as well.
void SceneDraw::AddSegment(const Mat4& world, Vector3 a, Vector3 b, float radius, Color color,
                           Color outline) {
    const float d = radius * 2.0f;
    Add(Kind::Cylinder, world * AxisFrame(a, b, d), color, outline);
    Add(Kind::Sphere, world * Mat4::Translation(a) * Mat4::Scale({d, d, d}), color, outline);
    Add(Kind::Sphere, world * Mat4::Translation(b) * Mat4::Scale({d, d, d}), color, outline);
}

void SceneDraw::AddRenderer(const Platform::Renderer& renderer) {
    const Platform::Material* material = renderer.material();
    const Color color = material ? material->color : kNoMaterial;
    // Zero alpha marks an item without a rim, which Draw skips.
    Color outline = Color::clear();
    if (const auto* o = renderer.gameObject().GetComponentInParent<Platform::Outline>();
        o && o->isActiveAndEnabled())
        outline = o->color;
    const Platform::SceneObject& object = renderer.gameObject();
    const Mat4 world = WorldOf(object.transform());

    // The first source that applies decides the look: the renderer's named shape, then the
    // object's collider, then the skeleton of a skinned mesh. A renderer with none of these adds
    // nothing.
    if (const auto shape = Platform::ParseRenderShape(renderer.shape)) {
        switch (*shape) {
            case Platform::RenderShape::Cube:
                Add(Kind::Cube, world, color, outline);
                break;
            case Platform::RenderShape::Sphere:
                Add(Kind::Sphere, world, color, outline);
                break;
            case Platform::RenderShape::Capsule:
                // Radius 0.5 around a unit segment makes a capsule 2 high and 1 wide.
                AddSegment(world, {0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f, color, outline);
                break;
            case Platform::RenderShape::Cylinder:
                // CylinderData is 1 high, so doubling Y gives this shape a height of 2, the same
                // as the capsule's.
                Add(Kind::Cylinder, world * Mat4::Scale({1, 2, 1}), color, outline);
                break;
            case Platform::RenderShape::Quad:
                Add(Kind::Quad, world, color, outline);
                break;
        }
        return;
    }
    if (const auto* collider = object.GetComponent<Platform::Collider>()) {
        const Platform::ColliderShape s = collider->shape();
        // The collider's centre is in the object's own space, so the offset is applied before the
        // object's placement.
        const Mat4 at = world * Mat4::Translation(s.center);
        switch (s.kind) {
            case Platform::ColliderShape::Kind::Box:
                Add(Kind::Cube, at * Mat4::Scale(s.size), color, outline);
                break;
            case Platform::ColliderShape::Kind::Sphere: {
                const float d = s.radius * 2.0f;
                Add(Kind::Sphere, at * Mat4::Scale({d, d, d}), color, outline);
                break;
            }
            case Platform::ColliderShape::Kind::Capsule: {
                // Half the straight part: height 2 and radius 0.5 leave 0.5. When the height is no
                // more than the diameter this is 0 and the capsule becomes a ball.
                const float half = std::max(s.height * 0.5f - s.radius, 0.0f);
                const Vector3 axis = Axis(s.direction);
                AddSegment(at, axis * -half, axis * half, s.radius, color, outline);
                break;
            }
        }
        return;
    }
    if (const auto* skinned = dynamic_cast<const Platform::SkinnedMeshRenderer*>(&renderer)) {
        // Each bone joins the bones among its children; a bone with none ends in a ball.
        for (const auto& boneRef : skinned->bones) {
            const Platform::Transform* bone = boneRef.get();
            if (!bone || !bone->gameObject().activeInHierarchy()) continue;
            const float scale = bone->lossyScale().y;
            bool joined = false;
            for (const auto& otherRef : skinned->bones) {
                const Platform::Transform* other = otherRef.get();
                if (!other || other->parent() != bone) continue;
                // Bone positions are already in world space, hence the identity matrix; the bone's
                // scale is applied to the radius instead.
                AddSegment(Mat4{}, bone->position(), other->position(), kBoneRadius * scale, color, outline);
                joined = true;
            }
            if (!joined) {
                // At scale 1 the ball is 0.182 across, a little wider than the 0.14 of a limb.
                const float d = kBoneRadius * 2.6f * scale;
                Add(Kind::Sphere, Mat4::Translation(bone->position()) * Mat4::Scale({d, d, d}), color,
                    outline);
            }
        }
    }
}

// Works out each piece directly from the effect's age, with no particle state kept between frames,
// so a skipped or repeated frame cannot change the motion.
void SceneDraw::AddBurst(const Platform::UIParticle& particle) {
    if (particle.duration() <= 0.0f) return;
    const float age = static_cast<float>(now_ - particle.playedAt());
    const float t = std::clamp(age / particle.duration(), 0.0f, 1.0f);
    // Nothing is drawn before the start time or from the end of the duration on.
    if (age < 0.0f || t >= 1.0f) return;
    const Platform::Transform& at = particle.gameObject().transform();
    const Vector3 origin = at.position();
    const float scale = std::max(at.lossyScale().y, 0.01f);
    // The play count seeds the hash: pieces keep their paths during one play and get different
    // ones the next time.
    const auto seed = static_cast<std::uint32_t>(particle.playCount());
    const auto* chest = particle.gameObject().GetComponentInParent<OpenableChest>();
    // An effect counts as gold when it is the very one its chest refers to as goldParticle; any
    // other burst gets sparks and smoke.
    const bool gold = chest && chest->goldParticle.get() == &particle;
    constexpr float kGravity = 6.0f;
    const int count = gold ? 20 : 28;
    for (int i = 0; i < count; ++i) {
        // Four keys are reserved per piece, so piece 0 uses 0 to 3 and piece 1 uses 4 to 7, and no
        // two share a random number.
        const auto k = static_cast<std::uint32_t>(i) * 4u;
        const float h0 = Hash01(seed, k), h1 = Hash01(seed, k + 1), h2 = Hash01(seed, k + 2),
                    h3 = Hash01(seed, k + 3);
        const float angle = h0 * 2.0f * Platform::Mathf::PI;
        // Coins leap up and fall back; sparks fly out in every direction, slowing in the smoke.
        const float up = gold ? 2.5f + 2.0f * h1 : -0.6f + 2.2f * h1;
        const float out = gold ? 0.6f + 0.8f * h2 : 2.0f + 3.0f * h2;
        const Vector3 v{std::cos(angle) * out, up, std::sin(angle) * out};
        // Falls from 1 to 0.55 over a spark's life, shortening its path; coins are not slowed.
        const float drag = gold ? 1.0f : 1.0f - 0.45f * t;
        Vector3 p = origin + v * (age * drag * scale);
        // Height under constant gravity. A coin rising at 2.5 is 1.25 - 0.75 = 0.5 above its
        // origin after half a second at scale 1. Sparks feel 0.35 of that pull.
        p.y -= 0.5f * kGravity * (gold ? 1.0f : 0.35f) * age * age * scale;
        // Maps h3 to a turning rate between -540 and 540 degrees per second, so pieces spin both
        // ways.
        const float spin = (h3 * 2.0f - 1.0f) * 540.0f * age;
        const Quaternion turn = Quaternion::Euler(spin, h0 * 360.0f + spin * 0.5f, 0.0f);
        Color color;
        Vector3 size;
        if (gold) {
            // Opaque until t = 0.7, then fading evenly: t = 0.85 gives half alpha.
            color = {1.0f, 0.8f - 0.1f * h3, 0.2f, t < 0.7f ? 1.0f : (1.0f - t) / 0.3f};
            size = Vector3{0.12f, 0.025f, 0.12f} * scale;
        } else {
            const Color spark{1.0f, 0.9f, 0.35f, 1.0f}, flame{1.0f, 0.45f, 0.1f, 0.95f},
                smoke{0.22f, 0.2f, 0.2f, 0.7f};
            // Spark turns to flame by t = 0.25, and flame to smoke by t = 0.65, when the fade-out
            // below begins. At t = 0.45 the second mix is halfway.
            color = t < 0.25f ? Mix(spark, flame, t / 0.25f)
                              : Mix(flame, smoke, std::min((t - 0.25f) / 0.4f, 1.0f));
            if (t > 0.65f) color.a *= (1.0f - t) / 0.35f;
            // Starts at 0.22 and ends between 0.08 and 0.20 depending on h3, so some puffs shrink
            // much less than others.
            const float side = (0.22f - 0.14f * t + 0.12f * h3 * t) * scale;
            size = {side, side, side};
        }
        // Coins shine in the light; sparks and smoke are their own colour.
        Add(Kind::Cube, Mat4::Placement(p, turn, size), color, Color::clear(), !gold);
    }
}

// Walks the tree depth first. The volume check has to come before the test for inactive objects,
// because a switched-off volume is itself a signal.
void SceneDraw::Collect(const Platform::SceneObject& object) {
    if (object.name() == Nightvision::kVolumeName) {
        const auto* r = object.GetComponent<Platform::Renderer>();
        const Platform::SceneObject* parent = object.parent();
        // A visible volume lends its material's colour to the tint, at a fixed strength in place
        // of the material's own alpha.
        if (object.activeInHierarchy() && r && r->enabled() && r->material()) {
            const Color c = r->material()->color;
            // The volume switched off by itself, under an active parent, means night vision. If it
            // is hidden because an ancestor is inactive, the tint is left alone.
            tint_ = {c.r, c.g, c.b, kAtmosphereStrength};
        } else if (!object.activeSelf() && (!parent || parent->activeInHierarchy())) {
            tint_ = kNightVision;
        }
        // The volume never becomes a shape, and its children are not visited.
        return;
    }
    // An inactive object hides its whole subtree, so the walk stops here.
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components()) {
        if (const auto* r = dynamic_cast<const Platform::Renderer*>(c.get()); r && r->enabled())
            AddRenderer(*r);
        // Effects on the interface are the interface's to draw.
        else if (const auto* p = dynamic_cast<const Platform::UIParticle*>(c.get());
                 p && p->enabled() && p->isPlaying() && !object.GetComponent<Platform::RectTransform>())
            AddBurst(*p);
    }
    for (int i = 0; i < object.childCount(); ++i) Collect(*object.child(i));
}

bool SceneDraw::Draw(const Platform::Engine& engine, int width, int height) {
    // Cleared before the camera check, so a call that returns false leaves no items or tint from
    // the previous frame.
    items_.clear();
    tint_ = Color::clear();
    now_ = engine.time().time;
    const Platform::Camera* camera = Platform::Camera::main();
    if (!camera) return false;
    const Platform::Transform& eye = camera->transform();
    // Must be set before Collect runs, since Add measures depth with it.
    viewMatrix_ = Mat4::View(eye.position(), eye.rotation());
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // The limits guard the divisions in Perspective: a near plane of 0 becomes 0.001, and the far
    // plane is kept at least 0.01 beyond the camera's near value.
    const Mat4 viewProjection =
        Mat4::Perspective(camera->fieldOfView, aspect, std::max(camera->nearClipPlane, 0.001f),
                          std::max(camera->farClipPlane, camera->nearClipPlane + 0.01f)) *
        viewMatrix_;

    for (const auto& scene : engine.scenes())
        for (int i = 0; i < scene->rootCount(); ++i) Collect(*scene->root(i));
    // Opaque first; then see-through, far to near.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // The same 0.999 limit decides depth writing below, so the two must change together;
        // otherwise an item could be sorted as opaque yet drawn as see-through.
        const bool ao = a.color.a >= 0.999f, bo = b.color.a >= 0.999f;
        if (ao != bo) return ao;
        // Opaque items compare as equal and keep the order they were collected in, thanks to the
        // stable sort.
        return !ao && a.depth > b.depth;
    });

    program_.Use();
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.Enable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: drawing 0.5 over 1 gives
    // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Rims first, without depth, so that the shapes drawn next cover all but the rim.
    gl_.DepthMask(GL_FALSE);
    gl_.Uniform3f(uLight_, 0, 0, 0);
    for (const Item& item : items_) {
        if (item.outline.a <= 0.0f) continue;
        // The growth applies in the shape's own space around its origin, so a unit cube sticks out
        // by 0.09 on each side.
        const Mat4 model = item.model * Mat4::Scale({kOutlineGrowth, kOutlineGrowth, kOutlineGrowth});
        const Mat4 mvp = viewProjection * model;
        gl_.UniformMatrix4fv(uMvp_, 1, GL_FALSE, mvp.m.data());
        gl_.UniformMatrix4fv(uModel_, 1, GL_FALSE, model.m.data());
        gl_.Uniform4f(uColor_, item.outline.r, item.outline.g, item.outline.b, item.outline.a);
        MeshOf(item.kind).Draw();
    }
    // Matches the zero light left by the rim pass. The uniform is then sent only when an item
    // needs the other state, that is, when `lit` equals `glows`.
    bool lit = false;
    for (const Item& item : items_) {
        if (lit == item.glows) {
            lit = !item.glows;
            if (lit)
                gl_.Uniform3f(uLight_, kLight.x, kLight.y, kLight.z);
            else
                gl_.Uniform3f(uLight_, 0, 0, 0);
        }
        // See-through items test depth but do not write it, so they cannot hide one another.
        gl_.DepthMask(item.color.a >= 0.999f ? GL_TRUE : GL_FALSE);
        const Mat4 mvp = viewProjection * item.model;
        gl_.UniformMatrix4fv(uMvp_, 1, GL_FALSE, mvp.m.data());
        gl_.UniformMatrix4fv(uModel_, 1, GL_FALSE, item.model.m.data());
        gl_.Uniform4f(uColor_, item.color.r, item.color.g, item.color.b, item.color.a);
        MeshOf(item.kind).Draw();
    }
    // Clearing the depth buffer obeys this mask, so leaving it off after a see-through item would
    // make a later clear do nothing.
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.BindVertexArray(0);
    return true;
}

}  // namespace View
