/*
 * Keeps each transform's three local fields as the source and derives its world placement from
 * them through the parent chain. World setters convert their argument to local values, then the
 * write marks the subtree stale and tells watchers; the next world read recomputes what it needs.
 * Watchers sit in a linked list per transform, with counts along the ancestors that show which
 * branches hold any.
 */
#include "platform/core/transform.hpp"

#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"

namespace Platform {

// Each Unwatch removes the list head, so the loop ends; while watchers remain, the owning object
// and its parents must still be reachable for the counts.
Transform::~Transform() {
    while (watchers_) Unwatch(*watchers_);
}

void Transform::Watch(PlacementWatcher& w) {
    // A second watch of the same transform must not link or count the watcher twice.
    if (w.watched_ == this) return;
    if (w.watched_) w.watched_->Unwatch(w);
    w.watched_ = this;
    w.next_ = watchers_;
    watchers_ = &w;
    CountWatchers(1);
}

void Transform::Unwatch(PlacementWatcher& w) {
    if (w.watched_ != this) return;
    for (PlacementWatcher** link = &watchers_; *link; link = &(*link)->next_)
        if (*link == &w) {
            *link = w.next_;
            break;
        }
    w.watched_ = nullptr;
    w.next_ = nullptr;
    CountWatchers(-1);
}

void Transform::CountWatchers(std::int64_t delta) {
    if (delta == 0) return;
    for (SceneObject* o = &gameObject(); o; o = o->parent()) {
        Transform& t = o->transform();
        t.watchedBelow_ = static_cast<std::uint32_t>(static_cast<std::int64_t>(t.watchedBelow_) + delta);
    }
}

void Transform::NotifyWatchers() {
    for (PlacementWatcher* w = watchers_; w;) {
        PlacementWatcher* next = w->next_;  // a watcher may unwatch itself when told
        w->PlacementChanged();
        w = next;
    }
    const SceneObject& o = gameObject();
    for (int i = 0; i < o.childCount(); ++i) {
        Transform& c = o.child(i)->transform();
        // A zero count covers the whole branch from this child down, so it is skipped unvisited.
        if (c.watchedBelow_ != 0) c.NotifyWatchers();
    }
}

// Scale, then rotation, then offset, repeated up the parents: with no rotation, scale 2 and offset
// 1, x = 3 becomes 7.
Vector3 Transform::TransformPoint(Vector3 p) const {
    const Vector3 q = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    const Transform* par = parent();
    return par ? par->TransformPoint(q) : q;
}

// Undoes the parents first, then this transform's steps in reverse order: x = 7 under offset 1 and
// scale 2 gives 3. An axis scaled by zero has no inverse and yields 0.
Vector3 Transform::InverseTransformPoint(Vector3 w) const {
    const Transform* par = parent();
    Vector3 q = par ? par->InverseTransformPoint(w) : w;
    q = Quaternion::Inverse(localRotation_) * (q - localPosition_);
    auto div = [](float a, float s) { return s != 0.0f ? a / s : 0.0f; };
    return {div(q.x, localScale_.x), div(q.y, localScale_.y), div(q.z, localScale_.z)};
}

void Transform::MarkSubtreeStale() {
    stale_ = true;
    const SceneObject& o = gameObject();
    for (int i = 0; i < o.childCount(); ++i) o.child(i)->transform().MarkStale();
}

void Transform::Refresh() const {
    const Transform* par = parent();
    if (par) {
        worldPosition_ = par->TransformPoint(localPosition_);
        // rotation() refreshes a stale parent, which keeps the rule that a fresh transform has no
        // stale ancestor; MarkStale relies on it to stop early.
        worldRotation_ = par->rotation() * localRotation_;
        lossyScale_ = Vector3::Scale(par->lossyScale(), localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    stale_ = false;
}

void Transform::SetPosition(Vector3 p) {
    const Transform* par = parent();
    localPosition_ = par ? par->InverseTransformPoint(p) : p;
    NotePlacementChanged();
}

void Transform::SetRotation(Quaternion q) {
    const Transform* par = parent();
    localRotation_ = (par ? Quaternion::Inverse(par->rotation()) * q : q).normalized();
    NotePlacementChanged();
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    // A local delta is turned but not scaled, so its length holds in world units.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 euler, bool worldSpace) {
    const Quaternion r = Quaternion::Euler(euler);
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 d = worldPoint - position();
    if (d.sqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::parent() const {
    SceneObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    gameObject().SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const {
    return gameObject().childCount();
}

Transform* Transform::GetChild(int index) const {
    return &gameObject().child(index)->transform();
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* o = gameObject().FindChild(path);
    return o ? &o->transform() : nullptr;
}

int Transform::GetSiblingIndex() const {
    return gameObject().siblingIndex();
}
void Transform::SetSiblingIndex(int index) {
    gameObject().SetSiblingIndex(index);
}
void Transform::SetAsLastSibling() {
    gameObject().SetSiblingIndex(1 << 30);
}

Transform* Transform::root() const {
    const SceneObject* o = &gameObject();
    while (o->parent()) o = o->parent();
    return &o->transform();
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at this object, so a transform counts as a child of itself.
    for (const SceneObject* o = &gameObject(); o; o = o->parent())
        if (o == &other.gameObject()) return true;
    return false;
}

void Transform::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("localPosition", localPosition_);
    v("localRotation", localRotation_);
    v("localScale", localScale_);
    // The visitor may have written the fields (loading, cloning).
    MarkStale();
}

}  // namespace Platform
