/*
 * Checks the rewarded-ad gateway against an in-memory ad service whose outcomes the tests choose.
 * A test makes requests with callbacks that write to one shared list, calls Deliver to complete
 * them, and compares the list with the expected text and order. The cases cover separate outcomes
 * per request, requesters that are gone or have cancelled, throwing callbacks, requests made
 * inside a callback, and the gateway's own destruction.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ads/ads_brain.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "support/memory_services.hpp"

using Platform::AdOutcome;

namespace {

// Has no behaviour; it only gives a request an owner that can be destroyed or named in the log.
class Requester : public Platform::Component {};

struct AdsFixture : ::testing::Test {
    Platform::MemorySink log;
    // Members are built in order and destroyed in reverse: the sink is in place before the engine
    // starts and until it has ended, and the engine exists before the gateway is created in it.
    Platform::ScopedLogSink logScope{log};
    TestSupport::MemoryEngine game;
    AdsBrain* ads = Platform::SceneObject::Create("AdsBrain")->AddComponent<AdsBrain>();
    std::vector<std::string> calls;

    // A claim and a failure callback that record "<name> claimed" / "<name> failed".
    AdsBrain::Callback Claimed(const std::string& name) {
        // The name is captured by value because the parameter often refers to a temporary, as in
        // Claimed("first"), which is gone when the callback runs.
        return [this, name] { calls.push_back(name + " claimed"); };
    }
    AdsBrain::Callback Failed(const std::string& name) {
        return [this, name] { calls.push_back(name + " failed"); };
    }
    // The service completes what was shown, then a frame runs. One call is enough to bring a
    // waiting request to its callback.
    void Deliver() {
        game.ads.Tick();
        game.Frame();
    }
};

TEST_F(AdsFixture, EveryRequestGetsItsOwnOutcomeOnceWhateverThePolicy) {
    struct Case {
        AdOutcome policy;
        std::vector<std::string> expected;
    };
    // Refuse and Unavailable both end in the failure callback. The silent request has none, so
    // those cases expect two entries, not three.
    const Case cases[] = {
        {AdOutcome::Reward, {"first claimed", "second claimed", "silent claimed"}},
        {AdOutcome::Refuse, {"first failed", "second failed"}},
        {AdOutcome::Unavailable, {"first failed", "second failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        calls.clear();
        game.ads.SetPolicy(c.policy);
        // The service keeps counting across the cases, so only the difference is compared: the
        // second case starts from 3 and ends at 6.
        const int shownBefore = game.ads.ShownCount(AdsBrain::kPlacement);
        // Three requests before any completion: the later ones must not take over the earlier.
        const RewardedRequest first = ads->RequestRewarded(Claimed("first"), Failed("first"));
        ads->RequestRewarded(Claimed("second"), Failed("second"));
        ads->RequestRewarded(Claimed("silent"));  // no failure callback: a failure changes nothing
        EXPECT_TRUE(calls.empty()) << "outcomes arrive on a later frame";
        EXPECT_TRUE(ads->IsPending(first));
        EXPECT_EQ(game.ads.ShownCount(AdsBrain::kPlacement) - shownBefore, 3);

        Deliver();
        // A second delivery would add entries to the list if an outcome were handed out twice.
        Deliver();
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(ads->PendingCount(), 0);
        EXPECT_FALSE(ads->IsPending(first));
        EXPECT_EQ(game.ads.PendingCount(), 0) << "the service completed every shown request";
    }
}

TEST_F(AdsFixture, MixedOutcomesReachTheRequestThatWasShown) {
    // Queued outcomes are used up in the order the ads are shown: a is refused, b rewarded and c
    // unavailable.
    game.ads.QueueOutcomes({AdOutcome::Refuse, AdOutcome::Reward, AdOutcome::Unavailable});
    ads->RequestRewarded(Claimed("a"), Failed("a"));
    ads->RequestRewarded(Claimed("b"), Failed("b"));
    ads->RequestRewarded(Claimed("c"), Failed("c"));
    Deliver();
    EXPECT_EQ(calls, (std::vector<std::string>{"a failed", "b claimed", "c failed"}));
}

TEST_F(AdsFixture, AGoneOrClosedRequesterIgnoresALateResult) {
    auto* gone = Platform::SceneObject::Create("Panel")->AddComponent<Requester>();
    auto* closed = Platform::SceneObject::Create("Screen")->AddComponent<Requester>();
    ads->RequestRewarded(Claimed("gone"), Failed("gone"), gone);
    const RewardedRequest closedRequest = ads->RequestRewarded(Claimed("closed"), Failed("closed"), closed);
    // Shares its requester with the cancelled request, which shows that Cancel drops one request
    // and not everything its owner asked for.
    ads->RequestRewarded(Claimed("alive"), Failed("alive"), closed);
    Platform::Destroy(&gone->gameObject());
    // No ad tick comes first, so the panel is gone before Deliver completes its request.
    game.Frame();  // the destruction is carried out at the end of the frame
    ads->Cancel(closedRequest);
    EXPECT_FALSE(ads->IsPending(closedRequest));

    Deliver();
    EXPECT_EQ(calls, std::vector<std::string>{"alive claimed"});
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(AdsFixture, AFaultyCallbackIsLoggedAndTheOthersStillRun) {
    auto* faulty = Platform::SceneObject::Create("Faulty")->AddComponent<Requester>();
    // The throwing request comes first, so "next" is claimed only if the exception is stopped at
    // its own callback.
    ads->RequestRewarded([] { throw std::runtime_error("claim broke"); }, nullptr, faulty);
    ads->RequestRewarded(Claimed("next"));
    Deliver();
    EXPECT_EQ(calls, std::vector<std::string>{"next claimed"});
    // The test must stop here on an empty log, because front() needs at least one entry.
    ASSERT_EQ(log.Entries().size(), 1u);
    const std::string& line = log.Entries().front().message;
    EXPECT_NE(line.find("'Faulty'"), std::string::npos) << line;  // under the requester's name
    EXPECT_NE(line.find("claim broke"), std::string::npos) << line;
}

TEST_F(AdsFixture, AClaimMayRequestAgainAndThatRequestKeepsItsOwnCallbacks) {
    // The new request is made while the gateway is still running the first one's callback, so its
    // bookkeeping must stand being added to at that moment.
    ads->RequestRewarded([this] {
        calls.push_back("first claimed");
        ads->RequestRewarded(Claimed("second"), Failed("second"));
    });
    // The first ad was shown when it was requested and already has its outcome, so this refusal
    // waits for the next one. Queued before the first request, it would have gone to that one.
    game.ads.QueueOutcomes({AdOutcome::Refuse});  // the second request's outcome
    Deliver();
    EXPECT_EQ(calls, std::vector<std::string>{"first claimed"});
    Deliver();
    EXPECT_EQ(calls, (std::vector<std::string>{"first claimed", "second failed"}));
    // Both requests are finished by now; a third delivery must leave the list at two entries.
    Deliver();
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(AdsFixture, RequestsDieWithTheGateway) {
    ads->RequestRewarded(Claimed("orphan"), Failed("orphan"));
    // The gateway goes at once, with no frame in between, while its request is still open. The ads
    // pointer must not be used after this.
    Platform::DestroyImmediate(&ads->gameObject());
    Deliver();
    EXPECT_TRUE(calls.empty());
    // The service still completes the ad it had shown, though nobody is left to hear of it.
    EXPECT_EQ(game.ads.PendingCount(), 0);
}

}  // namespace
