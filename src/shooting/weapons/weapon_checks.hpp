#pragma once
// The weapon catalogue's content rules: what start-up and the bonus-weapon swap rely on.

inline constexpr int kMaxMagazineSize = 10000;

void RegisterWeaponChecks();
