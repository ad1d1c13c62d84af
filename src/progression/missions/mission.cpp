/*
 * Keeps progress and the claimed flag in the preference store and caches neither, so a change made
 * through one copy of a mission is seen by the others. ChangeValue writes the new progress first,
 * and RefreshUI then reads it back to redraw the row.
 */
#include "progression/missions/mission.hpp"

#include <algorithm>
#include <limits>

#include "platform/core/saturating.hpp"
#include "platform/prefs/preferences.hpp"
#include "progression/saved_keys.hpp"

namespace {

std::string ValueKey(const Mission& m) {
    return m.Key() + std::string(ProgressionKeys::missionValueSuffix);
}
std::string ClaimedKey(const Mission& m) {
    return m.Key() + std::string(ProgressionKeys::missionClaimedSuffix);
}

}  // namespace

std::string Mission::Key() const {
    return missionName + std::string(ProgressionKeys::missionSuffix);
}

int Mission::CurrentValue() const {
    return Platform::PreferenceStore::Current().GetIntIn(ValueKey(*this), 0, std::numeric_limits<int>::max(),
                                                         0, "mission progress");
}

void Mission::SetCurrentValue(int value) {
    Platform::PreferenceStore::Current().SetInt(ValueKey(*this), value);
}

bool Mission::IsRewardClaimed() const {
    // A missing key reads as 0 and so counts as not claimed.
    return Platform::PreferenceStore::Current().GetInt(ClaimedKey(*this), 0) == 1;
}

void Mission::SetIsRewardClaimed(bool) {
    Platform::PreferenceStore::Current().SetInt(ClaimedKey(*this), 1);
}

void Mission::ChangeValue(int stepCount) {
    SetCurrentValue(Platform::SaturatingAdd(CurrentValue(), stepCount));
    RefreshUI();
}

void Mission::RefreshUI() {
    // A negative target is refused when content loads; the floor keeps the clamp's bounds ordered.
    const int target = std::max(missionTarget, 0);
    // Only the text is clamped: progress 130 towards 100 shows "100/100" while 130 stays stored.
    if (missionProgressText)
        missionProgressText->SetText(std::to_string(std::clamp(CurrentValue(), 0, target)) + "/" +
                                     std::to_string(missionTarget));
    const bool claimed = IsRewardClaimed();
    // A target of 0 is completed from the start, so its plain claim is open at once.
    if (claimButton) claimButton->SetInteractable(!claimed && IsCompleted());
    if (claim2XButton) claim2XButton->SetInteractable(!claimed);
}
