#pragma once
// The level content's analytics event names. Reports and dashboards outlive releases, so these texts
// are an external interface: every sender takes them from here.
#include <string>

namespace TargetsEvents {

// The bonus level's extra time claimed for an advertisement: Rewarded_BonusExtraTime_Level:3.
inline std::string BonusExtraTime(int level) {
    return "Rewarded_BonusExtraTime_Level:" + std::to_string(level);
}

}  // namespace TargetsEvents
