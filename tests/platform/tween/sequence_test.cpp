/*
 * Plays sequences on a hand-stepped TweenEngine and checks when their items start and end. Item
 * and Mark build tweens and callbacks that write to the fixture's event list, Play advances the
 * shared frame counter while stepping, and the timeline test compares the list with times turned
 * into frames by FrameAt. The remaining tests step the engine directly to cover early endings,
 * items that are killed or refused, loops, unscaled time and a sequence killed by its own item.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/tween/tween.hpp"

using namespace Platform;

namespace {

constexpr float kDt = 0.05f;

using Events = std::vector<std::pair<std::string, int>>;  // what happened, on which frame

// The log comes before the sink that refers to it, so it is constructed first and outlives the
// sink at teardown.
struct SequenceFixture : ::testing::Test {
    TweenEngine tweens;
    MemorySink log;
    ScopedLogSink sink{log};
    int frame = 0;
    Events events;

    // Stamps the event with the frame Play is currently stepping, so callbacks need no notion of
    // time themselves.
    void Note(const std::string& what) { events.emplace_back(what, frame); }

    // A linear tween that notes when it starts and ends.
    Tween Item(const char* name, float duration) {
        // The callbacks keep the name as a bare pointer, so it must outlive the tween. The cases
        // pass string literals.
        return tweens.Value(0.0f, 1.0f, duration, [](float) {})
            .SetEase(Ease::Linear)
            .OnStart([this, name] { Note(std::string(name) + " start"); })
            .OnComplete([this, name] { Note(std::string(name) + " end"); });
    }
    TweenCallback Mark(const char* name) {
        return [this, name] { Note(name); };
    }
    // The sequence is a handle, so taking it by value still attaches the callback to the caller's
    // sequence. The limit of 100 frames, or 5 seconds, ends the loop if the sequence never
    // finishes.
    void Play(Sequence s) {
        s.OnComplete([this] { Note("seq end"); });
        for (frame = 1; frame <= 100 && s.IsActive(); ++frame) tweens.Step(kDt, kDt);
    }
    // Rounds to the nearest frame because 0.05 has no exact float form: 0.35 s gives frame 7. Time
    // 0 maps to frame 1, since nothing can fire before the first Step.
    static int FrameAt(float seconds) { return std::max(1, static_cast<int>(std::lround(seconds / kDt))); }
};

// The order of the expected entries matters even within one frame, because the whole lists are
// compared. An item that ends at 0.2 must be noted before the one that starts there.
struct TimelineCase {
    const char* name;
    std::function<void(SequenceFixture&, Sequence&)> build;
    std::vector<std::pair<std::string, float>> expected;  // what, at which time
};

TEST_F(SequenceFixture, Timelines) {
    const TimelineCase cases[] = {
        {"append",
         [](SequenceFixture& f, Sequence& s) { s.Append(f.Item("a", 0.2f)).Append(f.Item("b", 0.3f)); },
         {{"a start", 0}, {"a end", 0.2f}, {"b start", 0.2f}, {"b end", 0.5f}, {"seq end", 0.5f}}},
        {"join",
         [](SequenceFixture& f, Sequence& s) { s.Append(f.Item("a", 0.2f)).Join(f.Item("b", 0.3f)); },
         {{"a start", 0}, {"b start", 0}, {"a end", 0.2f}, {"b end", 0.3f}, {"seq end", 0.3f}}},
        {"join follows the last appended item, not the longest",
         [](SequenceFixture& f, Sequence& s) {
             // Join uses the start of b, 0.4, and not the start of the sequence, so c runs from
             // 0.4 to 0.6 and sets the total length.
             s.Append(f.Item("a", 0.4f)).Append(f.Item("b", 0.1f)).Join(f.Item("c", 0.2f));
         },
         {{"a start", 0},
          {"a end", 0.4f},
          {"b start", 0.4f},
          {"c start", 0.4f},
          {"b end", 0.5f},
          {"c end", 0.6f},
          {"seq end", 0.6f}}},
        {"interval",
         [](SequenceFixture& f, Sequence& s) {
             s.Append(f.Item("a", 0.2f)).AppendInterval(0.1f).Append(f.Item("b", 0.1f));
         },
         {{"a start", 0}, {"a end", 0.2f}, {"b start", 0.3f}, {"b end", 0.4f}, {"seq end", 0.4f}}},
        {"prepend interval",
         [](SequenceFixture& f, Sequence& s) { s.Append(f.Item("a", 0.2f)).PrependInterval(0.1f); },
         {{"a start", 0.1f}, {"a end", 0.3f}, {"seq end", 0.3f}}},
        {"insert, then append after the end",
         [](SequenceFixture& f, Sequence& s) {
             // The insert leaves the first 0.25 s empty and a ends at 0.35. Append goes on from
             // there, so b covers 0.35 to 0.55, which is frames 7 to 11.
             s.Insert(0.25f, f.Item("a", 0.1f)).Append(f.Item("b", 0.2f));
         },
         {{"a start", 0.25f}, {"a end", 0.35f}, {"b start", 0.35f}, {"b end", 0.55f}, {"seq end", 0.55f}}},
        {"callbacks",
         [](SequenceFixture& f, Sequence& s) {
             // The appended callback shares its time with the end of a and must come after it. The
             // inserted one falls inside a, on frame 2, without moving anything.
             s.Append(f.Item("a", 0.2f)).AppendCallback(f.Mark("cb1")).InsertCallback(0.1f, f.Mark("cb2"));
         },
         {{"a start", 0}, {"cb2", 0.1f}, {"a end", 0.2f}, {"cb1", 0.2f}, {"seq end", 0.2f}}},
        {"a callback inserted past the end lengthens the sequence",
         [](SequenceFixture& f, Sequence& s) { s.InsertCallback(0.3f, f.Mark("cb")); },
         {{"cb", 0.3f}, {"seq end", 0.3f}}},
        {"an item's delay becomes its offset",
         [](SequenceFixture& f, Sequence& s) { s.Append(f.Item("a", 0.2f).SetDelay(0.1f)); },
         {{"a start", 0.1f}, {"a end", 0.3f}, {"seq end", 0.3f}}},
        {"the sequence's own delay",
         [](SequenceFixture& f, Sequence& s) { s.SetDelay(0.1f).Append(f.Item("a", 0.2f)); },
         {{"a start", 0.1f}, {"a end", 0.3f}, {"seq end", 0.3f}}},
        {"nested sequence",
         [](SequenceFixture& f, Sequence& s) {
             // The inner sequence is timed from its own zero. Appended after a, it shifts by 0.1,
             // so c runs from 0.2 to 0.3.
             Sequence inner = f.tweens.NewSequence();
             inner.Append(f.Item("b", 0.1f)).Append(f.Item("c", 0.1f));
             s.Append(f.Item("a", 0.1f)).Append(inner);
         },
         {{"a start", 0},
          {"a end", 0.1f},
          {"b start", 0.1f},
          {"b end", 0.2f},
          {"c start", 0.2f},
          {"c end", 0.3f},
          {"seq end", 0.3f}}},
        {"empty", [](SequenceFixture&, Sequence&) {}, {{"seq end", 0}}},
    };
    for (const TimelineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the events of the last case have to go first.
        events.clear();
        Sequence s = tweens.NewSequence();
        c.build(*this, s);
        Play(s);
        Events expected;
        for (const auto& [what, at] : c.expected) expected.emplace_back(what, FrameAt(at));
        EXPECT_EQ(events, expected);
        EXPECT_EQ(tweens.activeCount(), 0);
    }
}

TEST_F(SequenceFixture, ItemsStartFromWhereThePreviousOnesLeftEvenInOneBigStep) {
    float x = 0.0f;
    auto move = [&](float end, float duration) {
        return tweens.To([&] { return x; }, [&](float v) { x = v; }, end, duration).SetEase(Ease::Linear);
    };
    tweens.NewSequence().Append(move(2.0f, 0.1f)).Append(move(5.0f, 0.1f));
    // The first item needs 0.1 s, which leaves 0.05 s, half of the second item: 2 + (5 - 2) * 0.5
    // = 3.5. Had the second item read its start value before the first one ended, it would have
    // begun at 0 and given 2.5.
    tweens.Step(0.15f, 0.15f);  // crosses the first item's end
    EXPECT_NEAR(x, 3.5f, 1e-4f);
    tweens.Step(1.0f, 1.0f);
    EXPECT_EQ(x, 5.0f);
}

// The flags say whether the values jump to their end and whether completion callbacks run. Kills
// need no field, since each way of ending reports them.
struct SequenceEndCase {
    const char* name;
    void (*end)(Sequence&);
    bool atEnd;
    bool completions;
};

TEST_F(SequenceFixture, CompleteAndKillReachEveryItem) {
    const SequenceEndCase cases[] = {
        {"Complete", [](Sequence& s) { s.Complete(); }, true, true},
        {"Complete(false)", [](Sequence& s) { s.Complete(false); }, true, false},
        {"Kill", [](Sequence& s) { s.Kill(); }, false, false},
    };
    for (const SequenceEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        float v[3] = {0, 0, 0};
        int completes = 0, kills = 0, callbacks = 0;
        Sequence s = tweens.NewSequence();
        for (int i = 0; i < 3; ++i) {
            // Like flying coins: all start together, each lands later than the one before.
            s.Join(
                tweens.Value(0.0f, 1.0f, 0.5f + 0.2f * static_cast<float>(i), [&v, i](float x) { v[i] = x; })
                    .OnComplete([&] { ++completes; })
                    .OnKill([&] { ++kills; }));
        }
        s.AppendCallback([&] { ++callbacks; }).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        // Six steps make 0.3 s, less than the shortest item's 0.5 s, so nothing has completed yet.
        for (int i = 0; i < 6; ++i) tweens.Step(kDt, kDt);  // every item mid-way
        const float was = v[0];
        ASSERT_GT(was, 0.0f);
        c.end(s);
        if (c.atEnd)
            for (float x : v) EXPECT_EQ(x, 1.0f);
        else
            EXPECT_EQ(v[0], was);
        // Four is the three items plus the sequence itself. The appended callback counts
        // separately and runs only when completions do.
        EXPECT_EQ(completes, c.completions ? 4 : 0);
        EXPECT_EQ(callbacks, c.completions ? 1 : 0);
        EXPECT_EQ(kills, 4);
        EXPECT_FALSE(s.IsActive());
        EXPECT_EQ(tweens.activeCount(), 0);
    }
}

TEST_F(SequenceFixture, KillTargetDetachesAnItemAndTheSequencePlaysOn) {
    int gone = 0, stays = 0;  // stand-ins for two objects
    float a = 0.0f, b = 0.0f;
    int killedA = 0, completedA = 0;
    Sequence s = tweens.NewSequence();
    s.Append(tweens.Value(0.0f, 1.0f, 0.2f, [&](float v) { a = v; })
                 .SetTarget(&gone)
                 .OnKill([&] { ++killedA; })
                 .OnComplete([&] { ++completedA; }))
        .Join(tweens.Value(0.0f, 1.0f, 0.4f, [&](float v) { b = v; }).SetTarget(&stays));
    // One step gives the first item a value above its start, so the later comparison shows that it
    // stopped there.
    tweens.Step(kDt, kDt);
    tweens.KillTarget(&gone);
    const float frozen = a;
    EXPECT_EQ(killedA, 1);
    EXPECT_TRUE(s.IsActive());
    // Starts at 1 for the step already taken. The surviving item lasts 0.4 s, so the sequence ends
    // on frame 8, as if the killed item were still in it.
    int frames = 1;
    while (s.IsActive() && frames < 100) {
        tweens.Step(kDt, kDt);
        ++frames;
    }
    EXPECT_EQ(frames, 8);
    EXPECT_EQ(a, frozen);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(completedA, 0);
    EXPECT_EQ(killedA, 1);

    // A sequence with the target itself is killed whole.
    int owner = 0, seqKills = 0;
    // Here the target belongs to the sequence and not to an item, so KillTarget ends the sequence
    // instead of detaching a part.
    Sequence owned = tweens.NewSequence(&owner);
    owned.AppendInterval(1.0f).OnKill([&] { ++seqKills; });
    EXPECT_TRUE(tweens.IsTweening(&owner));
    tweens.KillTarget(&owner);
    EXPECT_FALSE(owned.IsActive());
    EXPECT_EQ(seqKills, 1);
}

TEST_F(SequenceFixture, WhatCannotBeAdded) {
    float x = 0.0f;
    Tween running = tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { x = v; });
    // One step is enough to make the tween count as playing, which is what bars it from the
    // sequence below.
    tweens.Step(kDt, kDt);
    Sequence s = tweens.NewSequence();
    s.Append(running);  // already playing on its own
    s.Append(s);        // itself
    s.Append(Tween{});  // no tween
    TweenEngine other;
    Tween foreign = other.Value(0.0f, 1.0f, 0.5f, [](float) {});
    s.Append(foreign);  // another engine's
    // One warning for each refused Append. The zero duration confirms that none of them took up
    // time in the sequence.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_EQ(s.Duration(), 0.0f);

    Sequence t = tweens.NewSequence();
    Tween item = tweens.Value(0.0f, 1.0f, 0.2f, [](float) {});
    t.Append(item);
    s.Append(item);  // already in a sequence
    tweens.Step(kDt, kDt);
    t.AppendInterval(1.0f);  // t has started
    // Two more warnings: the item that already belongs to t, and the interval added after t's
    // first step. A refused tween goes on living where it was, so the foreign one is still active.
    EXPECT_EQ(log.Count(LogLevel::Warning), 6);
    EXPECT_TRUE(foreign.IsActive());
    EXPECT_NEAR(t.Duration(), 0.2f, 1e-6f);
    EXPECT_TRUE(running.IsActive());
    tweens.Step(kDt, kDt);
    // Three steps have run since the tween was made, two of them after the refusal. Its duration
    // is 1 s, so elapsed time equals progress, 0.15.
    EXPECT_NEAR(x, Evaluate(kDefaultEase, 3 * kDt), 1e-5f);  // still stepping on its own
}

TEST_F(SequenceFixture, LoopsReplayItemsFromTheirFirstStartValues) {
    float x = 0.0f;
    int completes = 0;
    Sequence s = tweens.NewSequence();
    s.Append(tweens.To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.2f).SetEase(Ease::Linear))
        .SetLoops(2)
        .OnComplete([&] { ++completes; });
    // The start value is read once, as 0, and kept for the second loop, so half of that loop gives
    // 0.5. Reading it again would give 1, and x would not move.
    for (int i = 0; i < 6; ++i) tweens.Step(kDt, kDt);  // 0.3 s: second loop, half way
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    for (int i = 0; i < 2; ++i) tweens.Step(kDt, kDt);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(x, 1.0f);
    EXPECT_FALSE(s.IsActive());

    int loops = 0;
    Sequence endless = tweens.NewSequence();
    endless.AppendInterval(0.1f).AppendCallback([&] { ++loops; }).SetLoops(-1);
    // 21 steps are 1.05 s, ten loops of 0.1 s and half of the next. Stopping between two loop ends
    // keeps rounding from changing the count.
    for (int i = 0; i < 21; ++i) tweens.Step(kDt, kDt);
    EXPECT_EQ(loops, 10);
    endless.Complete();  // plays out the current loop
    EXPECT_EQ(loops, 11);
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(SequenceFixture, RealTimeSequenceRunsAtTimeScaleZero) {
    bool done = false, scaledDone = false;
    // SetUpdate(true) makes the sequence follow the second argument of Step, the real time. At 60
    // steps a second, 1.5 s takes 90 frames, while the sequence without it sees only zeros.
    tweens.NewSequence().AppendInterval(1.5f).SetUpdate(true).OnComplete([&] { done = true; });
    tweens.NewSequence().AppendInterval(1.5f).OnComplete([&] { scaledDone = true; });
    int frames = 0;
    while (!done && frames < 200) {
        tweens.Step(0.0f, 1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 90);
    EXPECT_FALSE(scaledDone);
}

TEST_F(SequenceFixture, AnItemMayKillItsOwnSequence) {
    int seqKills = 0;
    bool laterStarted = false;
    Sequence s = tweens.NewSequence();
    // Both items are due at time 0, but the call was added first and kills the sequence in the
    // middle of its step. The joined item must then not start, although its time has come.
    s.Append(tweens.DelayedCall(0.0f, [&] { s.Kill(); }))
        .Join(tweens.Value(0.0f, 1.0f, 0.5f, [](float) {}).OnStart([&] { laterStarted = true; }))
        .OnKill([&] { ++seqKills; });
    tweens.Step(kDt, kDt);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(seqKills, 1);
    EXPECT_FALSE(laterStarted);
    EXPECT_EQ(tweens.activeCount(), 0);
}

}  // namespace
