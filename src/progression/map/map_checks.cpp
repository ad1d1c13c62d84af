#include "progression/map/map_checks.hpp"

#include "platform/content/content_checks.hpp"
#include "progression/map/map_brain.hpp"

namespace {

// Pages are drawn from the pictures and points by modulo: neither list may be empty.
void CheckMap(const MapBrain& map, Platform::FieldProblems& p) {
    p.RequireNotEmpty("maps", map.maps);
    p.RequireNotEmpty("points", map.points);
    p.RequireEntriesSet("points", map.points);
    // The map is shown and left through these: without them the game stops between levels.
    p.RequireSet("mapParent", map.mapParent);
    p.RequireSet("playButton", map.playButton);
}

}  // namespace

void RegisterMapChecks() {
    Platform::ContentChecks::ForType<MapBrain>(&CheckMap);
}
