/*
 * Keeps one process-wide function that turns layer names into numbers, and each set replaces it
 * whole.
 */
#include "platform/content/layer_names.hpp"

#include <utility>

namespace Platform {

namespace {

LayerNameLookup& Lookup() {
    // Allocated once and never freed, so it stays usable while other statics are destroyed.
    static LayerNameLookup* lookup = new LayerNameLookup;
    return *lookup;
}

}  // namespace

void SetLayerNameLookup(LayerNameLookup lookup) {
    Lookup() = std::move(lookup);
}

LayerNameLookup CurrentLayerNameLookup() {
    return Lookup();
}

int LookUpLayerName(std::string_view name) {
    const LayerNameLookup& lookup = Lookup();
    return lookup ? lookup(name) : -1;
}

bool HasLayerNameLookup() {
    return static_cast<bool>(Lookup());
}

}  // namespace Platform
