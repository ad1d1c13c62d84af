/*
 * Fits root canvases to the screen and keeps the list of enabled canvases that FitAll and the
 * pointer raycasts walk. OnEnable, FitAll and the scale setters all end in Fit, which does nothing
 * for a nested or inactive canvas. The sorting setters move no rectangle but still bump the layout
 * version, because the cached hit order depends on them.
 */
#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"

namespace Platform {

namespace {
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

void Canvas::SetSortingOrder(int order) {
    sortingOrder_ = order;
    RectTransform::NoteLayoutChanged();
}

void Canvas::SetOverrideSorting(bool on) {
    overrideSorting_ = on;
    RectTransform::NoteLayoutChanged();
}

const std::vector<Canvas*>& Canvas::enabledCanvases() {
    return Enabled();
}

// The fixed factor applies unless both reference sides are positive, and a fixed factor of zero or
// less counts as 1.
float Canvas::scaleFactor() const {
    if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f)
        return scaleFactor_ > 0 ? scaleFactor_ : 1;
    // Blending logarithms makes doubling and halving cancel out: ratios of 2 and 0.5 at match 0.5
    // give 1 and -1, blended to 0, so the scale is 1, where a plain average would give 1.25.
    const float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution_.x);
    const float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution_.y);
    return std::exp2(Mathf::LerpUnclamped(w, h, Mathf::Clamp01(matchWidthOrHeight_)));
}

void Canvas::SetScaleFactor(float factor) {
    scaleFactor_ = factor;
    Fit();
}

void Canvas::SetReferenceResolution(Vector2 resolution, float matchWidthOrHeight) {
    referenceResolution_ = resolution;
    matchWidthOrHeight_ = matchWidthOrHeight;
    Fit();
}

bool Canvas::isRootCanvas() const {
    // The enabled flag is not looked at, so a canvas under a switched-off one still counts as
    // nested.
    for (const SceneObject* p = gameObject().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (const SceneObject* p = gameObject().parent(); p; p = p->parent())
        if (Canvas* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

RectTransform& Canvas::rectTransform() const {
    return RequireRectTransform(gameObject());
}

void Canvas::Fit() {
    if (!isActiveAndEnabled() || !isRootCanvas()) return;
    RectTransform& rt = rectTransform();
    const float s = scaleFactor();
    // With both anchors on one point, sizeDelta is the whole size whatever the parent's size.
    rt.SetAnchorMin({0.5f, 0.5f});
    rt.SetAnchorMax({0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta({static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s});
    Transform& t = transform();
    t.SetRotation(Quaternion::identity());
    const Transform* parent = t.parent();
    const Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
    // Dividing by the parent's scale leaves a world scale of s: under a parent scaled by 2, s = 3
    // gives a local 1.5. A zero parent scale is skipped.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    t.SetLocalScale({div(s, ps.x), div(s, ps.y), div(1.0f, ps.z)});
    t.SetPosition(
        {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0});
}

void Canvas::FitAll() {
    for (Canvas* c : Enabled()) c->Fit();
}

void Canvas::Awake() {
    RequireRectTransform(gameObject());
}

void Canvas::OnEnable() {
    Enabled().push_back(this);
    Fit();
}

void Canvas::OnDisable() {
    std::erase(Enabled(), this);
}

void Canvas::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("sortingOrder", sortingOrder_);
    v("overrideSorting", overrideSorting_);
    v("scaleFactor", scaleFactor_);
    v("referenceResolution", referenceResolution_);
    v("matchWidthOrHeight", matchWidthOrHeight_);
}

}  // namespace Platform
