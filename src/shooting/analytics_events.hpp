#pragma once
// The shooting subsystem's analytics event names. Reports and dashboards outlive releases, so these texts
// are an external interface: every sender takes them from here.
#include <string>

namespace ShootingEvents {

// Night vision switched by the player: NightVision_on_Level:3.
inline std::string NightVision(bool on, int level) {
    return std::string("NightVision_") + (on ? "on" : "off") + "_Level:" + std::to_string(level);
}

}  // namespace ShootingEvents
