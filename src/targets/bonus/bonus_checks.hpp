#pragma once

// Content rules of bonus levels (a positive countdown, a controller for every bonus level's
// scenario). Safe to call more than once.
void RegisterBonusChecks();
