/*
 * Computes an element's rectangle from its parent's size, its anchors, pivot and sizeDelta, and
 * converts between screen, local and anchored coordinates. The anchored position is not stored: it
 * is the transform's local position minus a reference point in the parent's rectangle, so that
 * point moves when a rectangle changes. The size, pivot and anchor setters therefore go through
 * one routine that saves the dependent descendants' anchored positions, applies the change and
 * writes new local positions. Sizes are measured by walking up the parents, and no rectangle
 * depends on any position.
 */
#include "platform/ui/rect_transform.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"

namespace Platform {

namespace {

constexpr Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

bool Stretched(const RectTransform& rt) {
    return rt.anchorMin().x != rt.anchorMax().x || rt.anchorMin().y != rt.anchorMax().y;
}

// Where a child's anchored position is measured from, inside its parent's rectangle `pr`.
Vector2 ReferenceIn(const RectTransform& child, const Rect& pr) {
    // With a parent spanning x from -100 to 100, anchors 0 and 1 and pivot 0.25 give -100 + 200 *
    // 0.25 = -50; with both anchors at 1 the pivot drops out and the result is 100.
    return pr.min() +
           Mul(pr.size(), child.anchorMin() + Mul(child.anchorMax() - child.anchorMin(), child.pivot()));
}

struct Placement {
    RectTransform* child;
    const RectTransform* parent;
    Vector2 anchored;
};

// Anchored positions of the descendants whose placement depends on `rt`'s rectangle: its children,
// and the children of those children that stretch with it. The parent's rectangle is measured once
// for all its children: each measure walks up to the canvas.
void Snapshot(const RectTransform& rt, std::vector<Placement>& out) {
    const SceneObject& o = rt.gameObject();
    if (o.childCount() == 0) return;
    const Rect r = rt.rect();
    for (int i = 0; i < o.childCount(); ++i) {
        RectTransform* c = o.child(i)->GetComponent<RectTransform>();
        // An object without a rectangle ends the descent: the rectangles right below it measure
        // against a zero parent size, so this change can't reach them.
        if (!c) continue;
        const Vector3 lp = c->transform().localPosition();
        out.push_back({c, &rt, Vector2{lp.x, lp.y} - ReferenceIn(*c, r)});
        // A child with equal anchors keeps its size when the parent's changes, so its own children
        // need no saving.
        if (Stretched(*c)) Snapshot(*c, out);
    }
}

// One buffer for every change: steady per-frame resizing allocates nothing.
std::vector<Placement>& SavedPlacements() {
    // Shared by all rectangles, so each user must cut it back to the length it found.
    static std::vector<Placement> saved;
    return saved;
}

// Puts a child back at its anchored position; a child whose anchors did not move is not written,
// so that nothing below it counts as moved.
void Restore(const Placement& p, const Rect& parentRect) {
    const Vector2 ref = ReferenceIn(*p.child, parentRect);
    Transform& t = p.child->transform();
    const Vector3 lp = t.localPosition();
    const Vector3 to{ref.x + p.anchored.x, ref.y + p.anchored.y, lp.z};
    auto same = [](float a, float b) {
        // Compares bits, not values: 0 and -0 count as different, while a NaN with unchanged bits
        // is not written again.
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    };
    if (!same(to.x, lp.x) || !same(to.y, lp.y)) t.SetLocalPosition(to);
}

}  // namespace

template <class F>
void RectTransform::ChangeGeometry(F&& change) {
    NoteLayoutChanged();
    auto& saved = SavedPlacements();
    // Entries below this index belong to a change still in progress further out and must stay
    // untouched.
    const std::size_t base = saved.size();
    // Must run before the change, while the old rectangles can still be measured.
    Snapshot(*this, saved);
    change();
    const RectTransform* parent = nullptr;
    Rect parentRect{};
    for (std::size_t i = base; i < saved.size(); ++i) {
        // After a stretched child's own children the list returns to the outer parent, which is
        // then measured again.
        if (saved[i].parent != parent) {
            parent = saved[i].parent;
            parentRect = parent->rect();
        }
        Restore(saved[i], parentRect);
    }
    saved.resize(base);
}

RectTransform* RectTransform::parentRect() const {
    const SceneObject* p = gameObject().parent();
    if (!p) return nullptr;
    if (RectTransform* cached = parentRect_.get(); cached && &cached->gameObject() == p) return cached;
    RectTransform* found = p->GetComponent<RectTransform>();
    parentRect_ = found;
    return found;
}

Vector2 RectTransform::ParentSize() const {
    const RectTransform* p = parentRect();
    return p ? p->rect().size() : Vector2{};
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = parentRect();
    return p ? ReferenceIn(*this, p->rect()) : Vector2{};
}

Rect RectTransform::rect() const {
    return RectWithin(ParentSize());
}

Rect RectTransform::RectWithin(Vector2 parentSize) const {
    // In a parent 200 wide, anchors 0.25 and 0.75 with a sizeDelta of 20 give 200 * 0.5 + 20 =
    // 120; pivot 0.5 then puts the left edge at -60.
    const Vector2 size = Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 lp = transform().localPosition();
    return Vector2{lp.x, lp.y} - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    const Vector2 ref = AnchorReference();
    const Vector3 lp = transform().localPosition();
    transform().SetLocalPosition({ref.x + p.x, ref.y + p.y, lp.z});
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    // The element's own position needs no correction, since its reference point doesn't depend on
    // sizeDelta.
    ChangeGeometry([&] { sizeDelta_ = v; });
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    // With anchors 0 and 1 in a parent 200 wide, a wanted width of 150 becomes a sizeDelta of -50.
    const Vector2 span = Mul(ParentSize(), anchorMax_ - anchorMin_);
    Vector2 d = sizeDelta_;
    if (axis == 0)
        d.x = size - span.x;
    else
        d.y = size - span.y;
    SetSizeDelta(d);
}

// Anchors and pivot keep the element's own anchored position, as its children keep theirs.
void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == anchorMin_) return;
    // Read before the change, because afterwards the same local position would be measured from
    // the new reference point.
    const Vector2 a = anchoredPosition();
    ChangeGeometry([&] { anchorMin_ = v; });
    SetAnchoredPosition(a);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchorMax_) return;
    const Vector2 a = anchoredPosition();
    ChangeGeometry([&] { anchorMax_ = v; });
    SetAnchoredPosition(a);
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) return;
    const Vector2 a = anchoredPosition();
    ChangeGeometry([&] { pivot_ = v; });
    SetAnchoredPosition(a);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
            t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

Rect RectTransform::screenRect() const {
    const auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Rotation can make any corner the outermost one, so all four are compared.
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

bool RectTransform::ScreenPointToLocal(Vector2 point, Vector2& local) const {
    const Vector3 s = transform().lossyScale();
    // Zero scale on either axis has no inverse; `local` is then left unwritten.
    if (s.x == 0.0f || s.y == 0.0f) return false;
    const Vector3 l = transform().InverseTransformPoint({point.x, point.y, 0});
    local = {l.x, l.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 point) const {
    Vector2 local;
    return ScreenPointToLocal(point, local) && rect().Contains(local);
}

void RectTransform::OnLoaded() {
    // The loaded local position still holds the anchored value: an authored 10 with a reference at
    // 100 becomes 110. Running this twice would add the reference again, giving 210.
    const Vector3 authored = transform().localPosition();
    SetAnchoredPosition({authored.x, authored.y});
}

void RectTransform::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("anchorMin", anchorMin_);
    v("anchorMax", anchorMax_);
    v("pivot", pivot_);
    v("sizeDelta", sizeDelta_);
}

RectTransform& RequireRectTransform(SceneObject& object) {
    if (RectTransform* rt = object.GetComponent<RectTransform>()) return *rt;
    return *object.AddComponent<RectTransform>();
}

}  // namespace Platform
