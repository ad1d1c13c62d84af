#pragma once
// What a pointer handler is told: where the pointer is, where it went down, and which elements
// it pressed and drags.
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace Platform {

class SceneObject;
class Graphic;

enum class PointerButton { Left, Right, Middle };

// One element under a screen point.
struct RaycastResult {
    Ref<SceneObject> gameObject;
    Ref<Graphic> graphic;
    int sortingOrder = 0;
    int depth = 0;  // draw order inside the sorting order: higher is on top
    Vector2 screenPosition{};
    bool isValid() const { return gameObject.get() != nullptr; }
};

class PointerEventData {
  public:
    static constexpr int kMouseLeft = -1;  // mouse pointers are -1, -2, -3 by button; touches use finger ids

    int pointerId = kMouseLeft;
    PointerButton button = PointerButton::Left;
    Vector2 position{};
    Vector2 delta{};  // since the previous frame
    Vector2 pressPosition{};
    int clickCount = 0;
    float clickTime = 0.0f;  // real time of the last press
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    Ref<SceneObject> pointerPress;     // receives up and click
    Ref<SceneObject> rawPointerPress;  // the element under the pointer when it went down
    Ref<SceneObject> pointerDrag;      // receives the drag events
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }

  private:
    bool used_ = false;
};

}  // namespace Platform
