#pragma once
// Registers every component and data-asset type of the engine layer and the game under the names
// content files use. Call once before loading a content pack.

namespace ratshot {

void RegisterGameTypes();

}  // namespace ratshot
