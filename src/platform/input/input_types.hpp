#pragma once

namespace Platform {

// Makes the input components creatable by name: InputSettings.
void RegisterInputTypes();

}  // namespace Platform
