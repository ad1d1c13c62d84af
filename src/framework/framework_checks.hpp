#pragma once
// The framework's content rules: what start-up, the level list and the pools rely on.

// The most objects a pool creates up front, and the largest limit it may have: each is a clone of
// the pool's template, so the bounds keep a typo from asking for gigabytes.
inline constexpr int kMaxPoolSpawnCount = 1000;
inline constexpr int kMaxPoolCount = 10000;

void RegisterFrameworkChecks();
