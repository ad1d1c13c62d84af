#pragma once
// The rectangle of an interface element, laid out inside its parent's rectangle.
//
// Layout model:
// - The element's transform holds its position, rotation and scale; under a root canvas, world
//   positions are screen pixels.
// - anchorMin / anchorMax are fractions of the parent's rectangle. The element's size is the
//   anchors' span of the parent's size plus sizeDelta; with equal anchors sizeDelta is the size.
// - pivot is the point of the element's own rectangle (fractions of its size) that sits at the
//   transform's position.
// - anchoredPosition is the transform's local position measured from the anchor reference point
//   (the anchors, interpolated by the pivot where they are spread apart).
// When a rectangle changes size, pivot or anchors through these setters, its children keep their
// anchored positions, so elements pinned to an edge or a corner follow it. In a content file an
// element's "position" is its anchored position.
#include <array>
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/rect.hpp"

namespace Platform {

class RectTransform final : public Component {
  public:
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // Sets the size along one axis (0 horizontal, 1 vertical) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);

    // The rectangle in the element's own local space: the pivot is at the origin.
    Rect rect() const;
    // Corners in world space (screen pixels under a root canvas): bottom-left, top-left,
    // top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The axis-aligned bounds of the world corners.
    Rect screenRect() const;
    // Whether a screen point falls inside the rectangle; rotation and scale are honoured, and a
    // rectangle scaled to nothing contains nothing.
    bool ContainsScreenPoint(Vector2 point) const;
    // The screen point in the rectangle's local space (false when the rectangle is scaled to nothing).
    bool ScreenPointToLocal(Vector2 point, Vector2& local) const;

    // The parent's rectangle transform, or null.
    RectTransform* parentRect() const;

    // This rectangle inside a parent rectangle of `parentSize` (what rect() is, given the parent's).
    Rect RectWithin(Vector2 parentSize) const;

    // An authored position is measured from the anchors, as anchoredPosition is: an element
    // anchored to its parent's corner sits there whatever the parent's size.
    void OnLoaded() override;
    void Reflect(FieldVisitor& v) override;

    // Grows with every change to a rectangle's geometry or to what catches pointer rays (graphics'
    // ray flags, groups, canvas sorting), so that a cache of hit areas can tell it is current.
    static std::uint64_t layoutVersion() { return layoutVersion_; }
    static void NoteLayoutChanged() { ++layoutVersion_; }

  private:
    inline static std::uint64_t layoutVersion_ = 0;
    Vector2 ParentSize() const;
    Vector2 AnchorReference() const;
    template <class F>
    void ChangeGeometry(F&& change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{};
    // Layout asks for the parent's rectangle many times a frame. The handle is trusted only while
    // that rectangle is alive and still on the current parent; a parent without one is searched
    // each time, so that one added later is found.
    mutable Ref<RectTransform> parentRect_;
};

// The rectangle transform of an object, added when it has none.
RectTransform& RequireRectTransform(SceneObject& object);

}  // namespace Platform
