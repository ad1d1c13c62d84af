#pragma once

// Makes the store's data assets creatable by name from content. Safe to call more than once.
void RegisterStoreTypes();
