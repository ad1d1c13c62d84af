#pragma once
// The progression subsystem's one registration entry (coins, map, loot chest, daily rewards,
// missions): its types, then its content checks. Safe to call more than once.

void RegisterProgression();
