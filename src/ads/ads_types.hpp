#pragma once

// Makes the advertising gateway creatable by name from content. Safe to call more than once.
void RegisterAdsTypes();
