#pragma once
// Rewarded advertisements, headless: Show() records a request and Tick() completes it on a later
// frame, with the outcome chosen by a policy or a scripted queue.
//
// Contract with callers:
// - each Show() gets exactly one completion, never from inside Show() itself, but from the first
//   Tick() that starts after it, on the thread that calls Tick() (the main thread, once a frame);
// - a completion may call Show() again: that request completes on the following Tick();
// - an unavailable advertisement is still completed, with false, on a later frame;
// - except under NoAnswer, which stands for a real service that drops a callback: that request
//   is held, unanswered, until AnswerHeld() gives it a late answer.
// Destroying the service drops the completions still pending or held, unrun.
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class AdOutcome : std::uint8_t {
    Reward,       // watched to the end: completes with true
    Refuse,       // the viewer left early: false
    Unavailable,  // nothing to show (IsReady() is false): false
    NoAnswer,     // shown, but the completion never comes unless AnswerHeld() sends it late
};

class RewardedAds {
  public:
    using Completion = std::function<void(bool rewarded)>;

    RewardedAds() = default;
    RewardedAds(const RewardedAds&) = delete;
    RewardedAds& operator=(const RewardedAds&) = delete;

    // The outcome of every request once the scripted queue is empty. Reward by default.
    void SetPolicy(AdOutcome outcome) { policy_ = outcome; }
    AdOutcome Policy() const { return policy_; }
    // Outcomes for the next requests, in order, ahead of the policy.
    void QueueOutcomes(std::initializer_list<AdOutcome> outcomes);
    void ClearQueue() { script_.clear(); }
    int QueuedOutcomes() const { return static_cast<int>(script_.size()); }

    // Whether the next request would be shown (its outcome is not Unavailable).
    bool IsReady() const { return NextOutcome() != AdOutcome::Unavailable; }

    // Takes the next outcome now; the completion (which may be empty) runs on a later Tick().
    void Show(std::string_view placement, Completion completion);

    // Once a frame: completes every request made before this call, in request order. A completion
    // that throws does not keep the others from running; the first exception is rethrown after the
    // batch. A Tick() from inside a completion does nothing.
    void Tick();

    // Completes every request held by NoAnswer with `rewarded`, on the next Tick(), as a late
    // answer. Requests shown afterwards under NoAnswer are held again.
    void AnswerHeld(bool rewarded);
    int HeldCount() const { return static_cast<int>(held_.size()); }

    // Requests made so far (every Show(), whatever its outcome), per placement and in all.
    int ShownCount(std::string_view placement) const;
    int ShownCount() const { return totalShown_; }
    int PendingCount() const { return static_cast<int>(pending_.size()); }

    // The service installed in the current engine; throws ServiceMissingError when none is.
    static RewardedAds& Current();

  private:
    struct Request {
        Completion completion;
        bool rewarded;
    };

    AdOutcome NextOutcome() const { return script_.empty() ? policy_ : script_.front(); }

    AdOutcome policy_ = AdOutcome::Reward;
    std::deque<AdOutcome> script_;
    // Requests wait in pending_; Tick() swaps them into delivering_, so requests made by a
    // completion land in the (now empty) pending_ and wait for the next Tick(). The two buffers
    // keep their capacity, so a steady stream of requests allocates nothing for the queue itself.
    std::vector<Request> pending_;
    std::vector<Request> delivering_;
    std::vector<Completion> held_;  // shown under NoAnswer, in request order
    bool ticking_ = false;
    std::map<std::string, int, std::less<>> shownByPlacement_;
    int totalShown_ = 0;
};

}  // namespace Platform
