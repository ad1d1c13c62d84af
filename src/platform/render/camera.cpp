/*
 * Projects points between world, viewport and screen space, and finds the main camera in a
 * process-wide list. OnEnable puts a camera on that list, and OnDisable or the destructor takes it
 * off, with listed_ guarding against a double entry. The projections combine the object's
 * transform, the field of view and the shared screen size, so a new screen size affects all
 * cameras at once.
 */
#include "platform/render/camera.hpp"

#include <cmath>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"

namespace Platform {

namespace {

int g_width = 1920;
int g_height = 1080;

std::vector<Camera*>& Cameras() {
    // Allocated once and never freed, so cameras destroyed during program exit still find a valid
    // list.
    static auto* cameras = new std::vector<Camera*>;
    return *cameras;
}

float TanHalfFov(float fov) {
    return std::tan(fov * 0.5f * Mathf::Deg2Rad);
}

}  // namespace

Camera::~Camera() {
    // Without this, a camera destroyed while still listed would leave main() a dangling pointer.
    if (listed_) std::erase(Cameras(), this);
}

void Camera::SetScreenSize(int width, int height) {
    g_width = width;
    g_height = height;
}

int Camera::screenWidth() {
    return g_width;
}

int Camera::screenHeight() {
    return g_height;
}

float Camera::aspect() const {
    return g_height > 0 ? static_cast<float>(g_width) / static_cast<float>(g_height) : 1.0f;
}

void Camera::OnEnable() {
    if (listed_) return;
    listed_ = true;
    Cameras().push_back(this);
}

void Camera::OnDisable() {
    if (!listed_) return;
    listed_ = false;
    std::erase(Cameras(), this);
}

void Camera::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
}

Camera* Camera::main() {
    const Engine* engine = Engine::CurrentOrNull();
    for (Camera* c : Cameras()) {
        const Scene* scene = c->gameObject().scene();
        // The list spans all engines in the process, so cameras of another engine are skipped.
        if (!scene || scene->engine() != engine) continue;
        if (c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = transform();
    const Vector3 p = Quaternion::Inverse(t.rotation()) * (world - t.position());
    float depth = p.z;
    // Keeps the divisions below away from zero for a point level with the camera. The sign is
    // kept, and the returned z is the unclamped depth.
    if (std::fabs(depth) < 1e-6f) depth = depth < 0.0f ? -1e-6f : 1e-6f;
    const float tanHalf = TanHalfFov(fieldOfView);
    // With a 60 degree field of view at depth 10, half the view's height is 10 * tan(30°), about
    // 5.77, so p.y = 5.77 gives 0.5 + 0.5 = 1, the top edge.
    return {0.5f + 0.5f * p.x / (depth * tanHalf * aspect()), 0.5f + 0.5f * p.y / (depth * tanHalf), p.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(g_width), v.y * static_cast<float>(g_height), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const float vx = g_width > 0 ? screen.x / static_cast<float>(g_width) : 0.5f;
    const float vy = g_height > 0 ? screen.y / static_cast<float>(g_height) : 0.5f;
    const float d = screen.z;
    const float tanHalf = TanHalfFov(fieldOfView);
    // Maps 0..1 to -1..1 and scales by the view's half size at depth d. At depth 0 every pixel
    // lands on the camera's own position.
    const Vector3 p{(vx * 2.0f - 1.0f) * d * tanHalf * aspect(), (vy * 2.0f - 1.0f) * d * tanHalf, d};
    const Transform& t = transform();
    return t.position() + t.rotation() * p;
}

}  // namespace Platform
