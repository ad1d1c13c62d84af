#pragma once
// The targets subsystem's one registration entry: its types, then its content checks. Safe to call
// more than once.

void RegisterTargets();
