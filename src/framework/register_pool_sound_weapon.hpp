#pragma once

// Makes the pool, sound-library and weapon-catalogue component and asset types creatable by name
// from content ("$type": "PoolBrain", "GunData", ...). Safe to call more than once.
void RegisterPoolSoundWeaponTypes();
