#pragma once

// Makes the progression subsystem's components creatable by name from content. Safe to call more
// than once.
void RegisterProgressionTypes();
