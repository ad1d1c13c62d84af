#pragma once
// The missions panel and its list: progress stepped by name after each win, rewards claimed
// directly or after a rewarded advertisement, and whether any reward is waiting (the map's badge).
//
// A reward is paid once. A claim of a claimed mission does nothing, and a doubled claim whose
// advertisement is still pending is not asked for again; the advertisement's result is dropped
// if the panel's manager is gone by then.
#include <string>
#include <string_view>
#include <vector>

#include "ads/ads_brain.hpp"
#include "framework/core/singleton.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/scrollbar.hpp"
#include "progression/missions/mission.hpp"

class MissionsBrain : public Vantor::Helpers::Singleton<MissionsBrain> {
  public:
    static constexpr int kCoinBurst = 10;  // coin icons flown by a claim

    std::vector<Mission> missions;                // in panel order; the buttons name their mission by index
    Platform::Ref<Platform::SceneObject> parent;  // the panel
    Platform::Ref<Platform::Scrollbar> scrollbar;

    // Adds to the first mission of that exact name; other names are ignored.
    void StepUpMission(std::string_view targetMission, int stepCount);
    Mission* GetMission(std::string_view missionName);
    // Some mission is completed and not claimed yet.
    bool CanClaim() const;

    void OpenPanel();
    void ClosePanel();

    // Throws IndexOutOfRangeError for an index outside `missions`.
    void ClaimButton(int index);
    void Claim2xButton(int index);

    void Reflect(Platform::FieldVisitor& v) override {
        Singleton::Reflect(v);
        v("missions", missions);
        v("parent", parent);
        v("scrollbar", scrollbar);
    }

  private:
    Mission& At(int index);

    struct PendingClaim {
        int index = 0;
        RewardedRequest request;
    };
    std::vector<PendingClaim> _pendingClaims;
};
