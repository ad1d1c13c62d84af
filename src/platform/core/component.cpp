/*
 * Forwards a component's requests to its scene object, to Lifecycle and to the engine. Enabling
 * raises callbacks through Lifecycle, and coroutines start on the engine that Lifecycle finds for
 * the object, whereas stopping goes to the current engine and is skipped when there is none.
 */
#include "platform/core/component.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/lifecycle.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"

namespace Platform {

Transform& Component::transform() const {
    return object_->transform();
}

const std::string& Component::name() const {
    return object_ ? object_->name() : Object::name();
}

void Component::SetName(std::string_view name) {
    if (object_) object_->SetName(name);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    SceneObject::NoteStructureChanged();
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an active object, or before Awake, only the flag changes and no callback runs here;
    // isActiveAndEnabled still reads the new value.
    if (!object_ || !object_->activeInHierarchy() || !awoken_) return;
    if (enabled)
        Lifecycle::EnableComponent(*this);
    else
        Lifecycle::DisableComponent(*this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!object_ || !object_->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the the game object '" + name() + "' is inactive!");
        return {};
    }
    Engine* e = Lifecycle::EngineOf(*object_);
    if (!e) return {};
    return e->StartRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (Engine* e = Engine::CurrentOrNull()) e->StopRoutine(handle);
}

void Component::StopAllCoroutines() {
    if (Engine* e = Engine::CurrentOrNull()) e->StopRoutinesOf(*this);
}

}  // namespace Platform
