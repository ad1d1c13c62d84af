#pragma once
// The root of an interface tree. A root canvas (one with no canvas above it) covers the screen:
// it sits at the screen centre, is scaled by its scale factor, and its rectangle is the screen
// size divided by that factor. It follows Screen::SetResolution at once, and its children keep
// their anchored positions when it does.
//
// Authoring: a root canvas's sizeDelta is the size its children were laid out for. Content that
// leaves it at zero writes every element's local position as its anchored position; the first fit
// then places the elements for the real screen.
//
// Draw and hit order: canvases with a higher sortingOrder are on top; within a canvas, later in
// the hierarchy is on top. A nested canvas takes its own sortingOrder only with overrideSorting.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace Platform {

class RectTransform;

class Canvas final : public Component {
  public:
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on);

    // With a reference resolution, the scale follows the screen: the ratio of the screen's width
    // to the reference width, blended (logarithmically) towards the ratio of the heights by
    // matchWidthOrHeight (0 width, 1 height). Without one, scaleFactor is used as it is.
    float scaleFactor() const;
    void SetScaleFactor(float factor);
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution, float matchWidthOrHeight = 0.0f);

    bool isRootCanvas() const;
    // The root canvas above this one (itself when it is a root).
    Canvas* rootCanvas();
    RectTransform& rectTransform() const;

    // Places a root canvas over the screen; a nested canvas is left alone.
    void Fit();
    static void FitAll();
    // Canvases whose component is enabled on an active object, in the order they were enabled.
    static const std::vector<Canvas*>& enabledCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

  private:
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_{};
    float matchWidthOrHeight_ = 0.0f;
};

}  // namespace Platform
