/*
 * Settles the outcome of an ad request at once and reports it later. Show() parks the completion
 * in pending_, or in held_ when no answer is due; AnswerHeld() moves held ones to pending_, and
 * Tick() alone runs them.
 */
#include "platform/services/rewarded_ads.hpp"

#include <exception>
#include <utility>

#include "platform/core/engine_services.hpp"

namespace Platform {

void RewardedAds::QueueOutcomes(std::initializer_list<AdOutcome> outcomes) {
    script_.insert(script_.end(), outcomes.begin(), outcomes.end());
}

void RewardedAds::Show(std::string_view placement, Completion completion) {
    const AdOutcome outcome = NextOutcome();
    // Popped only after NextOutcome() has read the front: with Refuse queued and a Reward policy,
    // the first request gets false, the second true.
    if (!script_.empty()) script_.pop_front();
    auto it = shownByPlacement_.find(placement);
    if (it == shownByPlacement_.end()) it = shownByPlacement_.emplace(std::string(placement), 0).first;
    ++it->second;
    ++totalShown_;
    if (outcome == AdOutcome::NoAnswer) {
        held_.push_back(std::move(completion));
        return;
    }
    pending_.push_back({std::move(completion), outcome == AdOutcome::Reward});
}

void RewardedAds::AnswerHeld(bool rewarded) {
    // Late answers queue behind requests already pending.
    for (Completion& completion : held_) pending_.push_back({std::move(completion), rewarded});
    held_.clear();
}

void RewardedAds::Tick() {
    if (ticking_ || pending_.empty()) return;
    ticking_ = true;
    delivering_.swap(pending_);
    std::exception_ptr first;
    // delivering_ is not touched by Show() or by a nested Tick(), so walking it stays valid.
    for (Request& request : delivering_) {
        Completion completion = std::move(request.completion);
        if (!completion) continue;
        // An exception escaping here would leave ticking_ set, and every later Tick() would return
        // at once.
        try {
            completion(request.rewarded);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    delivering_.clear();
    ticking_ = false;
    if (first) std::rethrow_exception(first);
}

int RewardedAds::ShownCount(std::string_view placement) const {
    const auto it = shownByPlacement_.find(placement);
    return it == shownByPlacement_.end() ? 0 : it->second;
}

RewardedAds& RewardedAds::Current() {
    return CurrentService(&EngineServices::ads, "RewardedAds");
}

}  // namespace Platform
