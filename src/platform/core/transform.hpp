#pragma once
// Placement of a scene object: local position, rotation and scale, with world getters and setters
// computed through the parent chain. The world position, rotation and lossy scale are kept once
// computed, until a placement write to the transform or an ancestor (or a re-parenting) marks the
// transform and its descendants stale: a read is then a load, not a walk up the parents. The kept
// values are the ones the walk gives, to the bit.
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace Platform {

class Transform;

// Told when the world placement of the transform it watches may have changed: a write to that
// transform or to an ancestor, or a re-parenting. Lets a cache of world poses refresh only what
// moved. A watcher unwatches before it goes away.
class PlacementWatcher {
  public:
    virtual void PlacementChanged() = 0;
    Transform* watched() const { return watched_; }

  protected:
    PlacementWatcher() = default;
    ~PlacementWatcher() = default;
    PlacementWatcher(const PlacementWatcher&) = delete;
    PlacementWatcher& operator=(const PlacementWatcher&) = delete;

  private:
    friend class Transform;
    Transform* watched_ = nullptr;
    PlacementWatcher* next_ = nullptr;
};

class Transform final : public Component {
  public:
    ~Transform() override;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        NotePlacementChanged();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        NotePlacementChanged();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        NotePlacementChanged();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) {
        localRotation_ = Quaternion::Euler(e);
        NotePlacementChanged();
    }

    Vector3 position() const {
        if (stale_) Refresh();
        return worldPosition_;
    }
    void SetPosition(Vector3 p);
    Quaternion rotation() const {
        if (stale_) Refresh();
        return worldRotation_;
    }
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // Product of the scales up the chain (ignores skew, like any lossy scale).
    Vector3 lossyScale() const {
        if (stale_) Refresh();
        return lossyScale_;
    }
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }
    void Translate(Vector3 delta, bool worldSpace = false);
    // Rotates by Euler angles about local axes (or world axes).
    void Rotate(Vector3 euler, bool worldSpace = false);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());

    // Hierarchy, delegated to the scene object.
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // Finds a descendant by a '/'-separated path of names.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* root() const;
    bool IsChildOf(const Transform& other) const;

    void Reflect(FieldVisitor& v) override;

    // Grows with every placement write to any transform (and every re-parenting), so that caches
    // of world poses can tell cheaply that nothing has moved since they were filled.
    static std::uint64_t placementVersion() { return placementVersion_; }

    // `w` hears of every later change to this transform's world placement. Watching costs the
    // writes to this transform and its ancestors a walk down to the watched transforms; writes
    // elsewhere pay nothing.
    void Watch(PlacementWatcher& w);
    void Unwatch(PlacementWatcher& w);

  private:
    friend class SceneObject;
    friend class Lifecycle;
    // This transform's world placement changed, and with it every descendant's.
    void NotePlacementChanged() {
        ++placementVersion_;
        MarkStale();
        if (watchedBelow_ != 0) NotifyWatchers();
    }
    // A stale transform's descendants are all stale (a transform is refreshed only after its
    // parent), so the walk down stops at the first stale one.
    void MarkStale() {
        if (!stale_) MarkSubtreeStale();
    }
    void MarkSubtreeStale();
    void Refresh() const;
    void NotifyWatchers();
    // Adds `delta` watchers to the counts of this transform and its ancestors.
    void CountWatchers(std::int64_t delta);

    inline static std::uint64_t placementVersion_ = 0;
    PlacementWatcher* watchers_ = nullptr;
    std::uint32_t watchedBelow_ = 0;  // watchers of this transform and its descendants
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    mutable bool stale_ = true;
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable Vector3 lossyScale_{1, 1, 1};
};

}  // namespace Platform
