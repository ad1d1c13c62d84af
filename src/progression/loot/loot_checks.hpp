#pragma once
// The loot chest's rules: a coin prize to fall back on, and a name for every prize.

void RegisterLootChecks();
