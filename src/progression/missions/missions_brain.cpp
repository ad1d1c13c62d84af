/*
 * Looks missions up by name to add progress and by index to claim them. Both claim buttons end in
 * ClaimButton, the advertised one through a callback once its advertisement is rewarded, so a
 * single check of the saved flag guards every payment. _pendingClaims only remembers which indexes
 * still wait for an advertisement.
 */
#include "progression/missions/missions_brain.hpp"

#include <algorithm>
#include <string>

#include "framework/ui/coin_burst.hpp"
#include "platform/core/errors.hpp"
#include "platform/services/analytics.hpp"
#include "progression/analytics_events.hpp"
#include "progression/coins/money_brain.hpp"
#include "progression/map/map_brain.hpp"

void MissionsBrain::StepUpMission(std::string_view targetMission, int stepCount) {
    if (Mission* mission = GetMission(targetMission)) mission->ChangeValue(stepCount);
}

Mission* MissionsBrain::GetMission(std::string_view missionName) {
    for (Mission& m : missions)
        if (m.missionName == missionName) return &m;
    return nullptr;
}

bool MissionsBrain::CanClaim() const {
    return std::any_of(missions.begin(), missions.end(),
                       [](const Mission& m) { return m.IsCompleted() && !m.IsRewardClaimed(); });
}

void MissionsBrain::OpenPanel() {
    for (Mission& m : missions) m.RefreshUI();
    if (parent) parent->SetActive(true);
}

// Claims inside the panel show on the map's badge only once it closes.
void MissionsBrain::ClosePanel() {
    if (MapBrain* map = MapBrain::Instance().get(); map && map->missionsBadge)
        map->missionsBadge->SetActive(CanClaim());
    if (parent) parent->SetActive(false);
    if (scrollbar) scrollbar->SetValue(0.0f);
}

Mission& MissionsBrain::At(int index) {
    // Checked while still signed: a negative index cast to size_t would become a huge one.
    if (index < 0 || index >= static_cast<int>(missions.size()))
        throw Platform::IndexOutOfRangeError("[MissionsBrain] No mission at index " + std::to_string(index) +
                                             " of " + std::to_string(missions.size()) + ".");
    return missions[static_cast<std::size_t>(index)];
}

void MissionsBrain::ClaimButton(int index) {
    Mission& mission = At(index);
    if (mission.IsRewardClaimed()) return;
    // Stored before the payment, so a repeated call finds the flag and returns without paying
    // again.
    mission.SetIsRewardClaimed(true);
    if (auto money = MoneyBrain::Instance()) money->IncraseMoney(mission.rewardCoin, true, "mission");
    Vantor::Core::UI::PlayCoinBurst(kCoinBurst);
    mission.RefreshUI();
}

void MissionsBrain::Claim2xButton(int index) {
    if (At(index).IsRewardClaimed()) return;
    AdsBrain* ads = AdsBrain::Instance().get();
    // Requests no longer pending are dropped first, so a mission whose advertisement ended without
    // a reward can ask again. Without an ads manager the list empties.
    std::erase_if(_pendingClaims,
                  [ads](const PendingClaim& p) { return !ads || !ads->IsPending(p.request); });
    // Blocks only the same mission; others may still make their own request.
    for (const PendingClaim& p : _pendingClaims)
        if (p.index == index) return;
    // Sent before the manager is checked, so the press is counted even when no advertisement can
    // be requested.
    Platform::Analytics::Current().DesignEvent(ProgressionEvents::missionClaim2x);
    if (!ads) return;
    // By index, not by reference: the list's storage may move before the result arrives.
    const RewardedRequest request =
        ads->RequestRewarded([this, index] { ClaimButton(index); }, nullptr, this);
    _pendingClaims.push_back({index, request});
}
