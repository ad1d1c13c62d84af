/*
 * Drives a CountTextAnimator through simulated frames and checks what its two labels show. The
 * fixture builds a counter with two text labels and a 0.2 s clip; a test calls Execute with a
 * target, then Watch steps frames and records each change of text in order. At 0.05 s a frame a
 * tick lasts about four frames, and the expected times rest on that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/animation_clip.hpp"
#include "platform/animation/animation_player.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/text.hpp"
#include "progression/coins/count_text_animator.hpp"
#include "support/memory_services.hpp"

namespace {

constexpr double kFrame = 0.05;

struct CounterFixture : ::testing::Test {
    TestSupport::MemoryEngine game;
    Platform::AnimationClip tick;  // 0.2 s
    CountTextAnimator* counter = nullptr;
    Platform::Text* first = nullptr;
    Platform::Text* second = nullptr;

    CounterFixture() {
        tick.length = 0.2f;
        Platform::SceneObject* root = Platform::SceneObject::Create("Kills");
        counter = root->AddComponent<CountTextAnimator>();
        Platform::SceneObject* a = Platform::SceneObject::Create("First", root);
        Platform::SceneObject* b = Platform::SceneObject::Create("Second", root);
        first = a->AddComponent<Platform::Text>();
        second = b->AddComponent<Platform::Text>();
        // Three different channels and a half alpha let a test tell whether the colour was copied
        // and whether the alpha was raised to 1 or dropped to 0.
        second->SetColor({0.2f, 0.4f, 0.6f, 0.5f});
        counter->clip.clip = &tick;
        counter->firstText = first;
        counter->secondText = second;
        counter->firstAnimation = a->AddComponent<Platform::AnimationPlayer>();
        counter->secondAnimation = b->AddComponent<Platform::AnimationPlayer>();
    }

    // What each label shows after every frame, deduplicated: "first:x0", "second:x1", ...
    std::vector<std::string> Watch(double seconds) {
        std::vector<std::string> seen;
        // Seeding with the current texts keeps what Execute has already written, such as x0, out
        // of the list; only changes made by later frames are recorded.
        std::string lastFirst = first->text(), lastSecond = second->text();
        for (double t = 0; t < seconds; t += kFrame) {
            game.Frame(kFrame);
            // The assignment inside the expression updates the last text and appends it in one go.
            // When both labels change in one frame, the first label is listed first.
            if (first->text() != lastFirst) seen.push_back("first:" + (lastFirst = first->text()));
            if (second->text() != lastSecond) seen.push_back("second:" + (lastSecond = second->text()));
        }
        return seen;
    }
};

TEST_F(CounterFixture, CountsUpOnAlternatingLabelsOneTickPerClip) {
    counter->Execute(3);
    EXPECT_EQ(first->text(), "x0");
    EXPECT_EQ(Watch(2.0), (std::vector<std::string>{"second:x1", "first:x2", "second:x3"}));
    EXPECT_EQ(counter->currentCount, 3);
    // The shown label takes the second label's colour, fully opaque.
    const Platform::Color c = second->color();
    EXPECT_FLOAT_EQ(c.r, 0.2f);
    EXPECT_FLOAT_EQ(c.b, 0.6f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_FLOAT_EQ(first->color().a, 1.0f);
}

TEST_F(CounterFixture, NothingToCountShowsZeroAndHidesTheSecondLabel) {
    for (int target : {0, -4}) {
        SCOPED_TRACE(target);
        // The pass for 0 leaves this label transparent, so the alpha is put back to 1; otherwise
        // the pass for -4 would prove nothing about hiding.
        second->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
        counter->Execute(target);
        EXPECT_EQ(first->text(), "x0");
        EXPECT_FLOAT_EQ(second->color().a, 0.0f);
        EXPECT_FLOAT_EQ(second->color().g, 0.4f);
        EXPECT_TRUE(Watch(1.0).empty());
        EXPECT_EQ(counter->currentCount, 0);
    }
}

// The second win's count starts from "x0" alone: the earlier count's last number, left on the
// second label, is hidden until the second label's first tick.
TEST_F(CounterFixture, ANewCountHidesTheNumberAnEarlierCountLeftOnTheSecondLabel) {
    counter->Execute(1);
    Watch(1.0);
    ASSERT_EQ(second->text(), "x1");
    ASSERT_FLOAT_EQ(second->color().a, 1.0f);
    counter->Execute(2);
    EXPECT_EQ(first->text(), "x0");
    EXPECT_FLOAT_EQ(second->color().a, 0.0f);
    EXPECT_FLOAT_EQ(second->color().r, 0.2f);
    Watch(2.0);
    EXPECT_EQ(second->text(), "x1");
    EXPECT_EQ(first->text(), "x2");
}

TEST_F(CounterFixture, ARestartedCountForgetsTheTickOfTheEarlierOne) {
    counter->Execute(5);
    Watch(0.3);  // one tick in, the next running
    counter->Execute(2);
    EXPECT_EQ(first->text(), "x0");
    // Three frames, 0.15 s, are shorter than the 0.2 s clip but longer than the roughly 0.1 s the
    // interrupted tick had left, so a leftover tick would raise the count here.
    Watch(0.15);
    EXPECT_EQ(counter->currentCount, 0) << "the first tick of the new count takes its whole clip";
    Watch(2.0);
    EXPECT_EQ(counter->currentCount, 2);
    EXPECT_EQ(second->text(), "x1");
    EXPECT_EQ(first->text(), "x2");
}

}  // namespace
