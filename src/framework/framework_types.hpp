#pragma once

// Makes the framework's components and data assets creatable by name from content ("$type":
// "GameBrain", "PoolObjectData", ...). Safe to call more than once.
void RegisterFrameworkTypes();
