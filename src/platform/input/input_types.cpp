/*
 * Puts InputSettings into the type registry, so that it can be created by name.
 */
#include "platform/input/input_types.hpp"

#include "platform/core/type_registry.hpp"
#include "platform/input/input_settings.hpp"

namespace Platform {

void RegisterInputTypes() {
    TypeRegistry::Register<InputSettings>("InputSettings");
}

}  // namespace Platform
