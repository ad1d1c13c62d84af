#pragma once
// The shooting subsystem's one registration entry: its types, then its content checks. Safe to
// call more than once.

void RegisterShooting();
