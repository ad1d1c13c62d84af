/*
 * Runs an AdsBrain against the memory engine's ad service and checks which callback each rewarded
 * request ends in. Requests go in with a claim callback and, in some cases, a failure callback and
 * a requester; the callbacks append to one shared list, whose contents and order the tests
 * compare. Nothing is expected to run at the moment of the request: a test has to tick the service
 * and run a frame first. Outcomes come from a policy, from a queue, or are held back so that the
 * gateway's own timeout can be seen.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ads/ads_brain.hpp"
#include "framework/settings/global_settings_holder.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "support/memory_services.hpp"

using Platform::AdOutcome;

namespace {

// Has no behaviour of its own: a request needs it for the lifetime and the name of the scene
// object it sits on.
class Requester : public Platform::Component {};

// Members are built in this order: the log scope refers to the sink above it, and the gateway's
// scene object is created once the engine exists.
struct AdsFixture : ::testing::Test {
    Platform::MemorySink log;
    Platform::ScopedLogSink logScope{log};
    TestSupport::MemoryEngine game;
    AdsBrain* ads = Platform::SceneObject::Create("AdsBrain")->AddComponent<AdsBrain>();
    std::vector<std::string> calls;

    // A claim and a failure callback that record "<name> claimed" / "<name> failed".
    AdsBrain::Callback Claimed(const std::string& name) {
        // The name is copied because the callback runs frames after the argument has gone; the
        // fixture itself is only borrowed.
        return [this, name] { calls.push_back(name + " claimed"); };
    }
    AdsBrain::Callback Failed(const std::string& name) {
        return [this, name] { calls.push_back(name + " failed"); };
    }
    // The service completes its shown requests first, then the frame lets the gateway hand the
    // outcomes on, so one call is enough for a request already shown.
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
    // The silent request appears only under Reward: with no failure callback, the other two
    // policies leave two entries for three requests.
    const Case cases[] = {
        {AdOutcome::Reward, {"first claimed", "second claimed", "silent claimed"}},
        {AdOutcome::Refuse, {"first failed", "second failed"}},
        {AdOutcome::Unavailable, {"first failed", "second failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        calls.clear();
        game.ads.SetPolicy(c.policy);
        // One engine serves all three cases and its count keeps growing, so the check below
        // compares the difference.
        const int shownBefore = game.ads.ShownCount(AdsBrain::kPlacement);
        // Three requests before any completion: the later ones must not take over the earlier.
        const RewardedRequest first = ads->RequestRewarded(Claimed("first"), Failed("first"));
        ads->RequestRewarded(Claimed("second"), Failed("second"));
        ads->RequestRewarded(Claimed("silent"));  // no failure callback: a failure changes nothing
        EXPECT_TRUE(calls.empty()) << "outcomes arrive on a later frame";
        EXPECT_TRUE(ads->IsPending(first));
        EXPECT_EQ(game.ads.ShownCount(AdsBrain::kPlacement) - shownBefore, 3);

        Deliver();
        // A second round with nothing new requested: an outcome delivered twice would show up as
        // an extra entry.
        Deliver();
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(ads->PendingCount(), 0);
        EXPECT_FALSE(ads->IsPending(first));
        EXPECT_EQ(game.ads.PendingCount(), 0) << "the service completed every shown request";
    }
}

TEST_F(AdsFixture, MixedOutcomesReachTheRequestThatWasShown) {
    // Queued outcomes go to requests in the order they are shown: a is refused, b rewarded, c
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
    // and leaves the requester's others alone.
    ads->RequestRewarded(Claimed("alive"), Failed("alive"), closed);
    Platform::Destroy(&gone->gameObject());
    // The service is not ticked here, so the requester is gone before any outcome arrives.
    game.Frame();  // the destruction is carried out at the end of the frame
    ads->Cancel(closedRequest);
    EXPECT_FALSE(ads->IsPending(closedRequest));

    Deliver();
    EXPECT_EQ(calls, std::vector<std::string>{"alive claimed"});
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(AdsFixture, AFaultyCallbackIsLoggedAndTheOthersStillRun) {
    auto* faulty = Platform::SceneObject::Create("Faulty")->AddComponent<Requester>();
    ads->RequestRewarded([] { throw std::runtime_error("claim broke"); }, nullptr, faulty);
    ads->RequestRewarded(Claimed("next"));
    Deliver();
    EXPECT_EQ(calls, std::vector<std::string>{"next claimed"});
    // An assertion rather than an expectation, because front() below needs an entry to exist.
    ASSERT_EQ(log.Entries().size(), 1u);
    const std::string& line = log.Entries().front().message;
    EXPECT_NE(line.find("'Faulty'"), std::string::npos) << line;  // under the requester's name
    EXPECT_NE(line.find("claim broke"), std::string::npos) << line;
}

// The claim adds a request while the gateway is still delivering one, so the new entry must
// neither be lost nor mixed up with the one being finished.
TEST_F(AdsFixture, AClaimMayRequestAgainAndThatRequestKeepsItsOwnCallbacks) {
    ads->RequestRewarded([this] {
        calls.push_back("first claimed");
        ads->RequestRewarded(Claimed("second"), Failed("second"));
    });
    // Queued after the first request was shown, which is still expected to be claimed; the refusal
    // is therefore left for the request made inside the claim.
    game.ads.QueueOutcomes({AdOutcome::Refuse});  // the second request's outcome
    Deliver();
    EXPECT_EQ(calls, std::vector<std::string>{"first claimed"});
    Deliver();
    EXPECT_EQ(calls, (std::vector<std::string>{"first claimed", "second failed"}));
    Deliver();
    EXPECT_EQ(calls.size(), 2u);
}

// A service that never answers: the request fails once it has waited the authored real time,
// however the game's clock runs, and the answer that comes after that runs nothing.
TEST_F(AdsFixture, AnUnansweredRequestFailsAfterItsTimeAndItsLateAnswerIsIgnored) {
    struct Case {
        const char* name;
        bool authored;
        float timeout;
        double expires;  // real seconds
    };
    // Without settings the wait is 30 s; an authored zero is a real value and expires on the first
    // frame, rather than falling back to 30.
    const Case cases[] = {
        {"no settings", false, 0.0f, 30.0},
        {"authored 2 s", true, 2.0f, 2.0},
        {"authored 0 s", true, 0.0f, 0.0},
    };
    Vantor::Core::GlobalSettings settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.rewardedTimeout = c.timeout;
        // The lookup refers to the local settings, so it has to be reset before this test returns.
        GlobalSettingsHolder::SetResourceLookup(
            [&](std::string_view) -> Platform::Asset* { return c.authored ? &settings : nullptr; });
        calls.clear();
        game.ads.SetPolicy(AdOutcome::NoAnswer);
        Platform::Time::SetTimeScale(0.0f);  // a paused or slowed game does not hold the request
        const RewardedRequest win = ads->RequestRewarded(Claimed("win"), Failed("win"));
        ads->RequestRewarded(Claimed("store"));  // no failure callback: nothing to run
        // Stops one step short of the limit: for 2 s it runs 19 frames, 1.9 s in all, and the 0.2
        // s frame below passes the limit. The small margin keeps rounding in the repeated 0.1 from
        // adding a twentieth frame.
        for (double waited = 0.1; waited < c.expires - 1e-6; waited += 0.1) {
            game.ads.Tick();
            game.Frame(0.1);
        }
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(c.expires == 0.0 || ads->IsPending(win));
        game.Frame(0.2);
        EXPECT_EQ(calls, std::vector<std::string>{"win failed"});
        EXPECT_EQ(ads->PendingCount(), 0);
        // One warning for each expired request, the one without a failure callback included; the
        // log is cleared after each case to keep this count.
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 2);

        game.ads.AnswerHeld(true);
        Deliver();
        EXPECT_EQ(calls, std::vector<std::string>{"win failed"}) << "the late answer runs nothing";
        // The time scale is global, so it is put back for whatever runs next.
        Platform::Time::SetTimeScale(1.0f);
        log.Clear();
    }
    GlobalSettingsHolder::SetResourceLookup(nullptr);
}

TEST_F(AdsFixture, AFailureThatRequestsAgainGivesTheNewRequestItsFullTime) {
    game.ads.SetPolicy(AdOutcome::NoAnswer);
    ads->RequestRewarded(Claimed("first"), [this] {
        calls.push_back("first failed");
        ads->RequestRewarded(Claimed("again"), Failed("again"));
    });
    // This one frame outlasts the default 30 s. The request made inside the failure must not be
    // charged for it: it starts from zero and is still waiting after the next 29 s.
    game.Frame(30.5);
    EXPECT_EQ(calls, std::vector<std::string>{"first failed"});
    EXPECT_EQ(ads->PendingCount(), 1);
    game.Frame(29.0);
    EXPECT_EQ(calls.size(), 1u);
    game.ads.SetPolicy(AdOutcome::Reward);
    game.ads.AnswerHeld(true);  // in time: the second request is still waiting
    Deliver();
    EXPECT_EQ(calls, (std::vector<std::string>{"first failed", "again claimed"}));
}

TEST_F(AdsFixture, RequestsDieWithTheGateway) {
    ads->RequestRewarded(Claimed("orphan"), Failed("orphan"));
    // The ads pointer is dead from here on, so the remaining checks go through the service and the
    // call list.
    Platform::DestroyImmediate(&ads->gameObject());
    Deliver();
    EXPECT_TRUE(calls.empty());
    // The service still finishes the advertisement it had shown, though nobody is left to hear of
    // it.
    EXPECT_EQ(game.ads.PendingCount(), 0);
}

}  // namespace
