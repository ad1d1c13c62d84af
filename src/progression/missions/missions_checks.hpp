#pragma once

// Content rules of the missions list (targets of 0 or more, the kill counter the map shows).
// Safe to call more than once.
void RegisterMissionsChecks();
