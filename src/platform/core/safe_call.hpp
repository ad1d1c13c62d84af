#pragma once
// The engine's fault boundary around one component callback: an exception that escapes is logged
// with the callback and the component, and the caller goes on with the next one.
#include <exception>

#include "platform/core/component.hpp"

namespace Platform {

// Logs an exception that escaped `callback` with the component's type and object name (left out
// when the callback destroyed its own component before throwing).
void LogCallbackError(const Component* c, const char* callback, const char* message);

template <class F>
void SafeCall(const Component* c, const char* callback, F&& f) {
    const ObjectId id = c ? c->id() : ObjectId{};
    try {
        f();
    } catch (const std::exception& e) {
        LogCallbackError(Object::IsAlive(id) ? c : nullptr, callback, e.what());
    } catch (...) {
        LogCallbackError(Object::IsAlive(id) ? c : nullptr, callback, "unknown exception");
    }
}

}  // namespace Platform
