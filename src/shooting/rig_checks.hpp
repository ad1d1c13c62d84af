#pragma once
// The aim rig's content rules: pose points, crosshair images, magazine display slots, reload clips.

void RegisterRigChecks();
