#pragma once
// The store screen's content rules: the four tabs the game opens by name, each with its cards and
// their swipe menu, and a catalogue to sell from.
namespace Platform {
class FieldProblems;
}
class StoreUIBrain;

void CheckStoreScreen(const StoreUIBrain& store, Platform::FieldProblems& problems);
void RegisterStoreScreenChecks();
