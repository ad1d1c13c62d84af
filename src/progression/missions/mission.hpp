#pragma once
// One long-running goal of the missions panel: progress added by name when a level is won, a
// fixed reward paid once. Progress and the claimed flag live in the preference store under keys
// built from the name, so missions of the same name share them.
#include <string>

#include "platform/core/object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

struct Mission {
    std::string missionName;  // the identity and the progress counter's name
    int missionTarget = 0;    // 0 or more
    int rewardCoin = 0;
    Platform::Ref<Platform::Text> missionProgressText;
    Platform::Ref<Platform::Button> claimButton;
    Platform::Ref<Platform::Button> claim2XButton;

    // "<missionName>_mission"
    std::string Key() const;

    // Stored progress; it keeps growing after completion and after the claim.
    int CurrentValue() const;
    void SetCurrentValue(int value);
    bool IsCompleted() const { return CurrentValue() >= missionTarget; }
    bool IsRewardClaimed() const;
    // Claiming cannot be undone: any write stores the claimed flag.
    void SetIsRewardClaimed(bool value);

    // Adds to the progress (saturating, never wrapping) and redraws the row.
    void ChangeValue(int stepCount);
    // "<progress clamped to the target>/<target>"; a claimed mission has both buttons off, an
    // unclaimed one the plain claim exactly when completed and the advertised claim always.
    void RefreshUI();

    template <class V>
    void Reflect(V& v) {
        v("missionName", missionName);
        v("missionTarget", missionTarget);
        v("rewardCoin", rewardCoin);
        v("missionProgressText", missionProgressText);
        v("claimButton", claimButton);
        v("claim2XButton", claim2XButton);
    }
};
