#pragma once
// The single gateway for rewarded advertisements. Every reward that costs a view asks here; the
// mediation service shows the advertisement and its completion comes back on a later frame.
//
// Each request keeps its own pair of callbacks: its completion runs that pair, exactly once, and
// never another request's. A request made on behalf of a component is dropped unrun once that
// component is gone, and a requester whose screen closed cancels its request, so that a late
// result never reaches a screen that is no longer there.
//
// Real services sometimes never answer. A request left unanswered for the authored time (real
// seconds, so a paused or slowed game does not stretch it) fails as if no advertisement were
// available, and its answer, should it come later, is ignored.
//
//     auto ticket = AdsBrain::Instance()->RequestRewarded([this] { Claim(); }, [this] { Close(); }, this);
//     ...
//     AdsBrain::Instance()->Cancel(ticket);  // the panel closed first
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "framework/core/singleton.hpp"
#include "platform/core/object.hpp"

// Names one request; zero means none. Stays safe to use after the request completed.
struct RewardedRequest {
    std::uint32_t id = 0;
    constexpr bool IsValid() const { return id != 0; }
    constexpr bool operator==(const RewardedRequest&) const = default;
};

class AdsBrain : public Vantor::Helpers::Singleton<AdsBrain> {
  public:
    using Callback = std::function<void()>;

    // The one placement the game shows.
    static constexpr std::string_view kPlacement = "default";
    // Real seconds a request waits for its answer when no settings say otherwise.
    static constexpr double kDefaultTimeout = 30.0;

    // Asks the mediation service for one rewarded advertisement. `onClaimed` runs when the reward
    // was earned, `onFail` (may be empty) when it was refused, failed or unavailable. With a
    // requester, neither runs once that component has been destroyed.
    RewardedRequest RequestRewarded(Callback onClaimed, Callback onFail = nullptr,
                                    const Platform::Component* requester = nullptr);

    // Forgets a request: its completion runs nothing. Unknown or finished requests are ignored.
    void Cancel(RewardedRequest request);
    // Whether the request is still waiting for its completion.
    bool IsPending(RewardedRequest request) const;
    int PendingCount() const { return static_cast<int>(pending_.size()); }

    // Fails the requests whose answer is overdue.
    void Update() override;
    // Requests still pending die with the gateway: their completions run nothing.
    void OnDestroy() override { pending_.clear(); }

  private:
    struct Pending {
        std::uint32_t id = 0;
        Callback onClaimed;
        Callback onFail;
        Platform::Ref<Platform::Component> requester;
        bool hasRequester = false;
        double deadline = 0.0;  // real time after which the request fails unanswered
    };

    // The mediation service's completion of request `id`.
    void OnRewardedCompleted(std::uint32_t id, bool state);
    // Takes request `id` off the list and runs its claim or failure callback.
    void Complete(std::uint32_t id, bool state);

    std::vector<Pending> pending_;
    std::vector<std::uint32_t> expired_;  // scratch of Update, kept for its capacity
    std::uint32_t nextId_ = 1;
};
