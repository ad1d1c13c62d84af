#pragma once
// Delivers pointer events to interface elements. Each frame, right after the input is built, it
// reads the touches (each finger its own pointer) or, when no finger is down, the mouse buttons,
// and sends:
//   press:   pointer down to the element under the pointer (or the first parent with a handler);
//   move:    once past pixelDragThreshold from the press, begin drag, then drag each frame the
//            pointer moves, to the first object from the pressed element up that handles drags;
//            a drag of another object than the pressed one cancels the press (up, no click);
//   release: pointer up to the pressed object; click when released over the same object that
//            was pressed; end drag when a drag began. A cancelled touch gets no click.
//
// Elements that catch rays: active and enabled images and texts with raycastTarget, whose
// rectangle holds the point, not under a canvas group that stops raycasts, nor outside a
// RectMask above them. Topmost first: higher canvas sortingOrder, then later in the hierarchy.
//
// The event system is a component: the current one is the most recently enabled.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/engine_loop.hpp"
#include "platform/ui/pointer_event_data.hpp"

namespace Platform {

class InputSystem;
struct Touch;

class EventSystem final : public Component, public EngineSystem {
  public:
    static EventSystem* current();

    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels; }

    // Every element under the screen point that catches rays, topmost first. `results` is
    // cleared first.
    static void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results);
    static void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
        RaycastAll(eventData.position, results);
    }
    // Whether the primary pointer (the first touch, else the mouse) is over an element that
    // catches rays, tested at its position now.
    bool IsPointerOverGameObject() const;
    // The same for one pointer: a finger id, or a mouse pointer id (-1, -2, -3).
    bool IsPointerOverGameObject(int pointerId) const;

    // The pointer data of an active pointer (pressed or tracked), or null.
    const PointerEventData* pointer(int pointerId) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnPhase(EnginePhase phase, const TimeState& time) override;
    void Reflect(FieldVisitor& v) override;

  private:
    struct Pointer {
        PointerEventData data;
        Ref<SceneObject> lastPress;  // for counting double clicks
        bool down = false;
        bool seen = false;  // reported this frame
    };

    void Process(InputSystem& input, const TimeState& time);
    void ProcessTouch(const Touch& touch, double now);
    void ProcessMouse(InputSystem& input, double now);
    Pointer& PointerFor(int id);
    void Press(Pointer& p, double now);
    void Move(Pointer& p);
    void Release(Pointer& p, bool cancelled);
    RaycastResult TopHit(Vector2 position);

    int pixelDragThreshold_ = 10;
    Engine* engine_ = nullptr;
    std::vector<Pointer> pointers_;
    std::vector<RaycastResult> hits_;
    bool touching_ = false;
};

}  // namespace Platform
