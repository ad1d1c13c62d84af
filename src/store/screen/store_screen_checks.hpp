#pragma once
// The store screen's content rules: the four tabs the game opens by name, each with its cards and
// their swipe menu, a catalogue to sell from, and previews that name entries (a skin entry's
// carrying the weapon model its skin is shown on).
namespace Platform {
class FieldProblems;
}
class StoreUIBrain;

void CheckStoreScreen(const StoreUIBrain& store, Platform::FieldProblems& problems);
void RegisterStoreScreenChecks();
