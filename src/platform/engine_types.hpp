#pragma once
// Makes every component and data asset of the engine layer creatable by name from content. Safe to
// call more than once.

namespace Platform {

void RegisterEngineTypes();

}  // namespace Platform
