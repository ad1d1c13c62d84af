#include "ads/ads_brain.hpp"

#include <algorithm>
#include <utility>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/rewarded_ads.hpp"

RewardedRequest AdsBrain::RequestRewarded(Callback onClaimed, Callback onFail,
                                          const Platform::Component* requester) {
    Platform::RewardedAds& service = Platform::RewardedAds::Current();
    const std::uint32_t id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    Pending p;
    p.id = id;
    p.onClaimed = std::move(onClaimed);
    p.onFail = std::move(onFail);
    p.requester = const_cast<Platform::Component*>(requester);
    p.hasRequester = requester != nullptr;
    pending_.push_back(std::move(p));
    // The completion names its request by id, so an earlier or later request can never take it.
    service.Show(kPlacement, [self = Platform::Ref<AdsBrain>(this), id](bool rewarded) {
        if (AdsBrain* brain = self.get()) brain->OnRewardedCompleted(id, rewarded);
    });
    return {id};
}

void AdsBrain::Cancel(RewardedRequest request) {
    std::erase_if(pending_, [&](const Pending& p) { return p.id == request.id; });
}

bool AdsBrain::IsPending(RewardedRequest request) const {
    return request.IsValid() && std::any_of(pending_.begin(), pending_.end(),
                                            [&](const Pending& p) { return p.id == request.id; });
}

void AdsBrain::OnRewardedCompleted(std::uint32_t id, bool state) {
    const auto it =
        std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.id == id; });
    // A second completion of one request finds nothing: each runs its callbacks at most once.
    if (it == pending_.end()) return;
    Pending done = std::move(*it);
    pending_.erase(it);
    if (done.hasRequester && !done.requester) return;
    Callback& callback = state ? done.onClaimed : done.onFail;
    if (!callback) return;
    // A faulty requester is logged under its own name and the frame goes on.
    const Platform::Component* owner = done.hasRequester ? done.requester.get() : this;
    Platform::SafeCall(owner, state ? "OnRewardedClaimed" : "OnRewardedFailed", callback);
}
