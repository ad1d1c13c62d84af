#pragma once
// The content rules of props and of the teaching level's hints.

void RegisterPropChecks();
