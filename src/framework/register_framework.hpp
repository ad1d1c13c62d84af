#pragma once
// The framework's one registration entry: its types, then its content checks (the screens' ones
// included). Safe to call more than once.

void RegisterFramework();
