/*
 * Checks the multiplier bar by playing a hand-built looping clip whose events call SetCoeff, so
 * the coefficient tells which segment the needle is in. StartAnimation sets it moving, while Claim
 * or disabling the bar stops it by setting the clip's speed to zero. Recorded analytics events
 * show whether a claim was counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/settings/prefs_brain.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "progression/loot/multiply_bar.hpp"
#include "support/memory_services.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A bar whose needle crosses segments worth 1.5, 3 and 2 every 0.3 s of a looping sweep.
struct BarFixture : ::testing::Test {
    Platform::MemorySink log;
    Platform::ScopedLogSink logScope{log};
    TestSupport::MemoryEngine game;
    Platform::AnimationClip sweep;
    MultiplyBar* bar = nullptr;
    Platform::SceneObject* visible = nullptr;

    BarFixture() {
        sweep.length = 0.9f;
        sweep.loop = true;
        for (auto [time, coeff] : {std::pair{0.0f, 1.5f}, {0.3f, 3.0f}, {0.6f, 2.0f}})
            sweep.events.push_back({.time = time, .functionName = "SetCoeff", .floatParameter = coeff});
        Platform::SceneObject* root = Platform::SceneObject::Create("Bar");
        bar = root->AddComponent<MultiplyBar>();
        // No field of the bar is given this child, yet ToggleBar is expected to switch it.
        visible = Platform::SceneObject::Create("Visible", root);
        bar->myAnimator = root->AddComponent<Platform::AnimationPlayer>();
        bar->clip = &sweep;
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) game.Frame(kFrame);
    }
    std::vector<std::string> Designs() const {
        std::vector<std::string> out;
        for (const auto& e : game.events.Events())
            if (e.kind == Platform::AnalyticsEventKind::Design) out.push_back(e.name);
        return out;
    }
};

TEST_F(BarFixture, TheCoefficientIsTheSegmentUnderTheNeedle) {
    // Before the sweep starts the coefficient is neutral.
    EXPECT_EQ(bar->currentCoeff, 1.0f);
    bar->StartAnimation();
    struct Step {
        double after;
        float coeff;
    };
    // The sweep loops, so the first segment comes round again.
    for (const Step s : {Step{0.05, 1.5f}, {0.3, 3.0f}, {0.3, 2.0f}, {0.3, 1.5f}}) {
        Run(s.after);
        EXPECT_EQ(bar->currentCoeff, s.coeff);
    }
}

TEST_F(BarFixture, ClaimingFreezesTheNeedleAndOnlyAClaimIsCounted) {
    Vantor::Core::PrefsBrain::SetLevelNumber(8);
    bar->StartAnimation();
    Run(0.4);
    ASSERT_EQ(bar->currentCoeff, 3.0f);
    bar->Claim(false);
    // A moving needle would now be at 1.0 s, which wraps to 0.1 and a coefficient of 1.5; the
    // unchanged 3 shows it stopped.
    Run(0.6);
    EXPECT_EQ(bar->currentCoeff, 3.0f);
    EXPECT_EQ(bar->myAnimator->GetState(sweep)->speed(), 0.0f);
    EXPECT_EQ(Designs(), std::vector<std::string>{"Claim_Level:8"});

    bar->StartAnimation();
    bar->ContinueWithoutClaim();
    // Still the one event from the claim: leaving without claiming adds none.
    EXPECT_EQ(Designs().size(), 1u);
}

TEST_F(BarFixture, HidingTheBarFreezesItsNeedle) {
    bar->StartAnimation();
    bar->ToggleBar(false);
    EXPECT_FALSE(visible->activeSelf());
    bar->ToggleBar(true);
    EXPECT_TRUE(visible->activeSelf());
    bar->SetEnabled(false);
    EXPECT_EQ(bar->myAnimator->GetState(sweep)->speed(), 0.0f);
}

}  // namespace
