#pragma once
// The engine (engine_loop.hpp) with the scene objects and the lookup across the loaded scenes.
#include "platform/core/engine_loop.hpp"
#include "platform/core/scene_object.hpp"

namespace Platform {

template <class T>
T* FindObjectOfType() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    for (const auto& s : e->scenes())
        if (T* t = s->template FindObjectOfType<T>()) return t;
    return nullptr;
}

}  // namespace Platform
