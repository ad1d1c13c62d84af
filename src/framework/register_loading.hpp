#pragma once

// Makes the loading-screen and screen-overlay components creatable by name from content.
void RegisterLoadingTypes();
