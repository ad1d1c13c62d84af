#pragma once
// The map's rules: at least one page picture and at least one point, every point set.

void RegisterMapChecks();
