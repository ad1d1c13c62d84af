/*
 * Registers the rewarded advertisement gateway under the name content uses.
 */
#include "ads/ads_types.hpp"

#include "ads/ads_brain.hpp"
#include "platform/core/type_registry.hpp"

void RegisterAdsTypes() {
    Platform::TypeRegistry::Register<AdsBrain>("AdsBrain");
}
