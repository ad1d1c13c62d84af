/*
 * Hands registration straight to RegisterAdsTypes, so repeated calls rely on that function alone.
 */
#include "ads/register_ads.hpp"

#include "ads/ads_types.hpp"

void RegisterAds() {
    RegisterAdsTypes();
}
