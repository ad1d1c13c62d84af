#pragma once
// The store's one registration entry: its types, then its content checks (the store screen's
// included). Safe to call more than once.

void RegisterStore();
