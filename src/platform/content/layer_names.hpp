#pragma once
// Layers may be written by name in content ("layer": "Rat"). The table of layer names belongs to
// the physics layer; whoever boots hands the loader a lookup into it. Numbers (0..31) always work.
#include <functional>
#include <string_view>

namespace Platform {

// Returns the layer number of a name, or -1 when the name is unknown.
using LayerNameLookup = std::function<int(std::string_view name)>;

void SetLayerNameLookup(LayerNameLookup lookup);
// The lookup set now (empty when none), to be set again later.
LayerNameLookup CurrentLayerNameLookup();
// -1 when no lookup is set or the name is unknown.
int LookUpLayerName(std::string_view name);
bool HasLayerNameLookup();

}  // namespace Platform
