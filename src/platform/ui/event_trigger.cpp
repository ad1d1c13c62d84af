/*
 * Finds or creates the entry for an event type, and runs the listeners of matching entries in list
 * order.
 */
#include "platform/ui/event_trigger.hpp"

namespace Platform {

ActionEvent<PointerEventData&>& EventTrigger::On(EventTriggerType type) {
    for (auto& e : triggers)
        if (e.eventID == type) return e.callback;
    // Growing the list may move its entries, invalidating callback references returned earlier.
    triggers.emplace_back();
    triggers.back().eventID = type;
    return triggers.back().callback;
}

void EventTrigger::Send(EventTriggerType type, PointerEventData& e) {
    for (std::size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(e);
}

}  // namespace Platform
