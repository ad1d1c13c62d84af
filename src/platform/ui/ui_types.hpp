#pragma once
// Registers the interface components under their content names ("Image", "Button", ...).
namespace Platform {

void RegisterUiTypes();

}  // namespace Platform
