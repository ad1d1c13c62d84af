#pragma once

// Makes the shooting subsystem's components and data assets (weapon catalogue, aim rig, firing,
// bullets, night vision) creatable by name from content ("$type": "WeaponsBrain", "GunData",
// "CameraMove", ...). Safe to call more than once.
void RegisterShootingTypes();
