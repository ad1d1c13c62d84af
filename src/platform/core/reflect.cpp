/*
 * Supplies the lookups that find a reference's target on a scene object, kept here because walking
 * components needs the full `SceneObject` definition.
 */
#include "platform/core/reflect.hpp"

#include "platform/core/scene_object.hpp"

namespace Platform {

namespace detail {
Object* ResolveSceneObject(SceneObject& holder) {
    return &holder;
}
Object* ResolveComponent(SceneObject& holder, Object* (*cast)(Object*)) {
    for (const auto& c : holder.components())
        if (Object* o = cast(c.get())) return o;
    return nullptr;
}
}  // namespace detail

}  // namespace Platform
