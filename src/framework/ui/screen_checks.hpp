#pragma once
// The screen controller's content rules: the panels the game states switch between and the win
// screen's parts that the success flow drives.

void RegisterScreenChecks();
