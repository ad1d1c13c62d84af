#include "ads/ads_brain.hpp"

#include <algorithm>
#include <utility>

#include "framework/settings/global_settings_holder.hpp"
#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/rewarded_ads.hpp"

namespace {

double RealNow() {
    return Platform::Engine::Current().time().realtimeSinceStartup;
}

double Timeout() {
    const Vantor::Core::GlobalSettings* settings = GlobalSettingsHolder::GlobalSettings().get();
    return settings ? double{settings->rewardedTimeout} : AdsBrain::kDefaultTimeout;
}

}  // namespace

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
    p.deadline = RealNow() + Timeout();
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

void AdsBrain::Update() {
    if (pending_.empty()) return;
    const double now = RealNow();
    // Collected first: a failure callback may request again (that request waits its full time)
    // or cancel another request (which then finds nothing to run).
    expired_.clear();
    for (const Pending& p : pending_)
        if (p.deadline <= now) expired_.push_back(p.id);
    for (const std::uint32_t id : expired_) {
        if (!IsPending({id})) continue;
        Platform::Log::Warning(
            "[AdsBrain] A rewarded advertisement had no answer in time: it counts as unavailable");
        Complete(id, false);
    }
}

void AdsBrain::OnRewardedCompleted(std::uint32_t id, bool state) {
    // A request that timed out has left the list: its late answer finds nothing.
    Complete(id, state);
}

void AdsBrain::Complete(std::uint32_t id, bool state) {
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
