#pragma once

// Makes the level-content components creatable by name from content. Safe to call more than once.
void RegisterTargetsTypes();
