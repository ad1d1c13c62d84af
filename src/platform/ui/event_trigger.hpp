#pragma once
// Routes pointer events to listeners instead of code on the element itself: each entry names an
// event and holds an ActionEvent. Code adds listeners through On():
//     trigger->On(EventTriggerType::PointerDown).Add<&Pad::Pressed>(this);
// Entries live in a list: do not add entries from inside a trigger's own callback.
#include <vector>

#include "platform/core/reflect.hpp"
#include "platform/ui/event_handlers.hpp"
#include "platform/ui/ui_action.hpp"

namespace Platform {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

class EventTrigger final : public Component,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
  public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerDown;
        ActionEvent<PointerEventData&> callback;
        template <class V>
        void Reflect(V& v) {
            v("eventID", eventID);
            v("callback", callback);
        }
    };
    std::vector<Entry> triggers;

    // The first entry for `type`, added when there is none.
    ActionEvent<PointerEventData&>& On(EventTriggerType type);

    void OnPointerDown(PointerEventData& e) override { Send(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Send(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Send(EventTriggerType::PointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Send(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Send(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Send(EventTriggerType::EndDrag, e); }

    void Reflect(FieldVisitor& v) override {
        Component::Reflect(v);
        v("triggers", triggers);
    }

  private:
    void Send(EventTriggerType type, PointerEventData& e);
};

}  // namespace Platform

PLATFORM_ENUM_NAMES(Platform::EventTriggerType, "PointerDown", "PointerUp", "PointerClick", "BeginDrag",
                    "Drag", "EndDrag");
