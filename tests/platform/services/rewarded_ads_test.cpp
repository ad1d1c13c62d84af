/*
 * Drives the rewarded ad service by hand, with Tick standing for a frame. Show takes the next
 * scripted outcome, or the policy when the queue is empty, and the completion runs on a later
 * Tick, never inside Show. A request with no answer is held until AnswerHeld, whose result also
 * waits for a Tick. The tests collect completions in local vectors to check their order, their
 * count and what happens when a completion shows again or throws.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/rewarded_ads.hpp"

namespace {

using Platform::AdOutcome;
using Platform::RewardedAds;

TEST(RewardedAds, CompletesOnceOnTheNextTickWithThePolicyOutcome) {
    struct Case {
        AdOutcome policy;
        bool ready;
        bool rewarded;
    };
    // Refuse and Unavailable both end unrewarded. They differ in IsReady, which is false only for
    // Unavailable.
    for (const Case c : {Case{AdOutcome::Reward, true, true}, Case{AdOutcome::Refuse, true, false},
                         Case{AdOutcome::Unavailable, false, false}}) {
        RewardedAds ads;
        ads.SetPolicy(c.policy);
        EXPECT_EQ(ads.IsReady(), c.ready);
        std::vector<bool> results;
        ads.Show("default", [&](bool rewarded) { results.push_back(rewarded); });
        EXPECT_TRUE(results.empty()) << "never inside Show";
        EXPECT_EQ(ads.PendingCount(), 1);
        ads.Tick();
        EXPECT_EQ(results, std::vector<bool>{c.rewarded});
        ads.Tick();
        ads.Tick();
        EXPECT_EQ(results.size(), 1u) << "exactly once";
        EXPECT_EQ(ads.PendingCount(), 0);
    }
}

TEST(RewardedAds, ScriptedOutcomesComeFirstThenThePolicy) {
    RewardedAds ads;
    ads.SetPolicy(AdOutcome::Refuse);
    ads.QueueOutcomes({AdOutcome::Unavailable, AdOutcome::Reward});
    // Readiness describes what the next Show would get. The front of the queue is Unavailable, so
    // it is false even though the Refuse policy alone would give true. Showing "a" uses that entry
    // up, and the Reward behind it makes the service ready again.
    EXPECT_FALSE(ads.IsReady());

    std::vector<std::string> results;
    auto record = [&](const char* tag) {
        // The tag is captured by value because the parameter is gone by the time the completion
        // runs.
        return [&, tag](bool ok) { results.push_back(tag + std::string(ok ? "+" : "-")); };
    };
    ads.Show("default", record("a"));
    EXPECT_TRUE(ads.IsReady());
    ads.Show("chest", record("b"));
    ads.Show("default", record("c"));
    ads.Show("default", nullptr);  // an empty completion is allowed and still counted
    ads.Tick();
    EXPECT_EQ(results, (std::vector<std::string>{"a-", "b+", "c-"}));
    EXPECT_EQ(ads.QueuedOutcomes(), 0);
    // Requests count whatever their outcome: "a", "c" and the one without a completion make 3.
    EXPECT_EQ(ads.ShownCount("default"), 3);
    EXPECT_EQ(ads.ShownCount("chest"), 1);
    EXPECT_EQ(ads.ShownCount("store"), 0);
    EXPECT_EQ(ads.ShownCount(), 4);
}

TEST(RewardedAds, NoAnswerHoldsTheRequestUntilALateAnswer) {
    RewardedAds ads;
    ads.SetPolicy(AdOutcome::NoAnswer);
    EXPECT_TRUE(ads.IsReady()) << "the service believes it shows one";
    std::vector<std::string> results;
    ads.Show("default", [&](bool ok) { results.push_back(ok ? "a+" : "a-"); });
    // Queued after the first Show, so it applies to the second request, which then finishes ahead
    // of the held one.
    ads.QueueOutcomes({AdOutcome::Refuse});
    ads.Show("default", [&](bool ok) { results.push_back(ok ? "b+" : "b-"); });
    for (int i = 0; i < 100; ++i) ads.Tick();
    EXPECT_EQ(results, std::vector<std::string>{"b-"});
    EXPECT_EQ(ads.HeldCount(), 1);
    EXPECT_EQ(ads.PendingCount(), 0);

    ads.AnswerHeld(true);
    EXPECT_EQ(results.size(), 1u) << "a late answer still comes on a Tick";
    ads.Tick();
    EXPECT_EQ(results, (std::vector<std::string>{"b-", "a+"}));
    EXPECT_EQ(ads.HeldCount(), 0);
    EXPECT_EQ(ads.ShownCount(), 2);
}

TEST(RewardedAds, ShowFromACompletionWaitsForTheNextTick) {
    RewardedAds ads;
    ads.QueueOutcomes({AdOutcome::Refuse, AdOutcome::Refuse});
    int frame = 0;
    std::vector<int> completedOnFrame;
    // A named std::function lets the lambda pass itself to Show again. The two refusals are
    // followed by the default policy, which rewards, so the requests end on frames 1, 2 and 3 and
    // the last two ticks find nothing.
    std::function<void(bool)> retry = [&](bool rewarded) {
        completedOnFrame.push_back(frame);
        if (!rewarded) ads.Show("default", retry);  // ask again until rewarded
    };
    ads.Show("default", retry);
    for (frame = 1; frame <= 5; ++frame) ads.Tick();
    EXPECT_EQ(completedOnFrame, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ads.ShownCount("default"), 3);
    EXPECT_EQ(ads.PendingCount(), 0);
}

TEST(RewardedAds, ThrowingCompletionDoesNotLoseTheOthers) {
    RewardedAds ads;
    std::vector<int> ran;
    ads.Show("default", [&](bool) {
        ran.push_back(1);
        ads.Show("default", [&](bool) { ran.push_back(4); });
        ads.Tick();  // ignored while completing: request 4 must wait for the next frame
        throw std::runtime_error("first");
    });
    ads.Show("default", [&](bool) { ran.push_back(2); });
    ads.Show("default", [&](bool) {
        ran.push_back(3);
        throw std::runtime_error("second");
    });
    try {
        // The three waiting completions run before the exception leaves Tick, and it is the first
        // one thrown that the caller sees.
        ads.Tick();
        FAIL() << "expected the completion's exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    // Runs the nested request, which also shows that the exception did not leave the service stuck
    // in its completing state.
    ads.Tick();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
