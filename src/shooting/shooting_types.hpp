#pragma once

// Makes the weapon catalogue's components and data assets creatable by name from content ("$type":
// "WeaponsBrain", "GunData", ...). Safe to call more than once.
void RegisterShootingTypes();
