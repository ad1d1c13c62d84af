#pragma once
// The aim rig's content rules: pose points, crosshair images, magazine display slots, reload clips,
// the night-vision switch, where the weapon and the arms sit in a level's rig, and each weapon's
// bullet and model.

void RegisterRigChecks();
