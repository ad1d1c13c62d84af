#include "progression/missions/missions_checks.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/content/content_checks.hpp"
#include "progression/missions/missions_brain.hpp"

namespace {

void CheckMissions(const MissionsBrain& brain, Platform::FieldProblems& p) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < brain.missions.size(); ++i) {
        const Mission& m = brain.missions[i];
        const std::string entry = Platform::FieldProblems::Entry("missions", i);
        if (m.missionName.empty())
            p.Fail(entry + "/missionName", "must not be empty; progress is stored by name");
        // The row's text clamps progress into [0, target].
        p.RequireRange(entry + "/missionTarget", std::int64_t{m.missionTarget}, 0,
                       std::numeric_limits<int>::max());
        p.RequireRange(entry + "/rewardCoin", std::int64_t{m.rewardCoin}, 0, std::numeric_limits<int>::max());
        names.push_back(m.missionName);
    }
    // Progress and the claimed flag are saved under the name: two missions of one name share both.
    p.RequireUnique("missions", "missionName", names);
    // The level map shows this mission's progress as the player's total of killed rats.
    if (std::none_of(brain.missions.begin(), brain.missions.end(),
                     [](const Mission& m) { return m.missionName == "killrat"; }))
        p.Fail("missions", "must contain a mission named \"killrat\"; the map shows its progress");
}

}  // namespace

void RegisterMissionsChecks() {
    Platform::ContentChecks::ForType<MissionsBrain>(&CheckMissions);
}
