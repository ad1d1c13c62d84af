#pragma once
// Pointer handlers a component can implement. The event system sends each event to the first
// object, from the element under the pointer up through its parents, with an active and enabled
// component implementing the handler; every such component on that object receives it.
//     class Pad : public Component, public IPointerDownHandler { void OnPointerDown(PointerEventData&)
//     override; };
#include "platform/ui/pointer_event_data.hpp"

namespace Platform {

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// Down and up on the same element, with no drag of another element in between.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// Sent once the pointer has moved past the drag threshold from where it went down.
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

// Every frame the pointer moves during a drag. An element must implement this to be dragged.
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

// When the pointer is released after a drag began.
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace Platform
