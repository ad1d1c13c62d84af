/*
 * Plays hand-built clips on a small object tree, steps the engine and reads the posed values back
 * from the components. The fixture's tests share one tree, clip and log: a test fills clip.tracks,
 * starts a player and then runs frames, in that order, because tracks look up their targets when a
 * state starts. Play itself writes no pose, so a frame must pass before a value is read. The last
 * test needs no engine and runs the content rules over clips in memory.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/animation/animation_player.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/animation/animation_types.hpp"
#include "platform/animation/single_clip_player.hpp"
#include "platform/content/content_checks.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

using namespace Platform;

namespace {

using Values = std::vector<float>;

// One number per component, in the order x, y, z or r, g, b, a; alpha and active take a single
// number, where 0 means off for active.
AnimationKey Key(float time, Values value) {
    return {time, std::move(value)};
}

// The path leads from the player's object down through child names, as in "Panel/Label"; an empty
// path means that object itself.
AnimationTrack Track(std::string path, std::string property, std::vector<AnimationKey> keys) {
    return {std::move(path), std::move(property), std::move(keys)};
}

// animated
//   Panel (RectTransform, Image, CanvasGroup)
//     Label (RectTransform, Text)
//   Bone
struct TrackFixture : ::testing::Test {
    // Members are built in this order and destroyed in reverse: the engine has to exist before the
    // animation system that takes it, and the log before its sink.
    Engine engine;
    AnimationSystem animation{engine};
    MemorySink log;
    ScopedLogSink sink{log};
    AnimationClip clip;
    SceneObject* object = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* label = nullptr;
    SceneObject* bone = nullptr;
    AnimationPlayer* player = nullptr;

    void SetUp() override {
        // Warnings quote this name and the object's name "animated", and the test of missing
        // targets compares them word for word.
        clip.SetName("clip");
        clip.length = 1.0f;
        object = SceneObject::Create("animated");
        player = object->AddComponent<AnimationPlayer>();
        panel = SceneObject::Create("Panel", object);
        panel->AddComponent<RectTransform>();
        panel->AddComponent<Image>();
        panel->AddComponent<CanvasGroup>();
        label = SceneObject::Create("Label", panel);
        label->AddComponent<RectTransform>();
        label->AddComponent<Text>();
        bone = SceneObject::Create("Bone", object);
    }
    // At the default step and speed 1, n frames move a state on by n tenths of the clip's length.
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
};

// Each property kind, read back after the player posed it at a given time.
TEST_F(TrackFixture, EachPropertyIsSampledAndWritten) {
    // The readers go through the fixture's members when called, so they see the tree made by the
    // latest SetUp, not the one that stood when the lambda was built.
    const std::function<Values()> position = [&] {
        const Vector3 p = bone->transform().localPosition();
        return Values{p.x, p.y, p.z};
    };
    const std::function<Values()> scale = [&] {
        const Vector3 s = bone->transform().localScale();
        return Values{s.x, s.y, s.z};
    };
    const std::function<Values()> rotation = [&] {
        const Vector3 e = bone->transform().localEulerAngles();
        return Values{e.x, e.y, e.z};
    };
    const std::function<Values()> active = [&] { return Values{label->activeSelf() ? 1.0f : 0.0f}; };
    const std::function<Values()> groupAlpha = [&] {
        return Values{panel->GetComponent<CanvasGroup>()->alpha()};
    };
    const std::function<Values()> imageColor = [&] {
        const Color c = panel->GetComponent<Image>()->color();
        return Values{c.r, c.g, c.b, c.a};
    };
    const std::function<Values()> textColor = [&] {
        const Color c = label->GetComponent<Text>()->color();
        return Values{c.r, c.g, c.b, c.a};
    };
    const std::function<Values()> anchored = [&] {
        const Vector2 p = panel->GetComponent<RectTransform>()->anchoredPosition();
        return Values{p.x, p.y};
    };
    struct Case {
        const char* what;
        AnimationTrack track;
        bool loop;
        float start;  // where the state is held (speed 0), or, when looping, where it starts
        double step;  // advance at speed 1 before reading; 0: held at `start`
        std::function<Values()> read;
        Values expected;
    };
    // A quarter of the way from {0, 0, 0} to {2, -4, 8} gives {0.5, -1, 2}. The active case at
    // 0.85 lies between the keys at 0.5 and 0.9 and keeps the former's 0, where blending would
    // give 0.875. The loop case goes from 0.9 by 0.3 to 1.2, which wraps to 0.2 and gives x = 2.
    const std::vector<Case> cases = {
        {"position between keys",
         Track("Bone", "localPosition", {Key(0, {0, 0, 0}), Key(1, {2, -4, 8})}),
         false,
         0.25f,
         0,
         position,
         {0.5f, -1, 2}},
        {"before the first key: its value",
         Track("Bone", "localPosition", {Key(0.5f, {1, 2, 3}), Key(1, {3, 2, 1})}),
         false,
         0.2f,
         0,
         position,
         {1, 2, 3}},
        {"after the last key: its value",
         Track("Bone", "localScale", {Key(0, {1, 1, 1}), Key(0.5f, {2, 3, 4})}),
         false,
         0.8f,
         0,
         scale,
         {2, 3, 4}},
        {"rotation in Euler degrees",
         Track("Bone", "localRotation", {Key(0, {0, 0, 0}), Key(1, {0, 90, 0})}),
         false,
         0.5f,
         0,
         rotation,
         {0, 45, 0}},
        {"active steps: a key holds until the next",
         Track("Panel/Label", "active", {Key(0, {1}), Key(0.5f, {0}), Key(0.9f, {1})}),
         false,
         0.85f,
         0,
         active,
         {0}},
        {"active at its key's time",
         Track("Panel/Label", "active", {Key(0, {0}), Key(0.5f, {1})}),
         false,
         0.5f,
         0,
         active,
         {1}},
        {"canvas group alpha",
         Track("Panel", "canvasGroupAlpha", {Key(0, {0}), Key(1, {1})}),
         false,
         0.75f,
         0,
         groupAlpha,
         {0.75f}},
        {"image colour",
         Track("Panel", "color", {Key(0, {1, 0, 0, 1}), Key(1, {0, 0, 1, 0})}),
         false,
         0.5f,
         0,
         imageColor,
         {0.5f, 0, 0.5f, 0.5f}},
        {"text alpha keeps the colour",
         Track("Panel/Label", "alpha", {Key(0, {1}), Key(1, {0})}),
         false,
         0.25f,
         0,
         textColor,
         {1, 1, 1, 0.75f}},
        {"anchored position",
         Track("Panel", "anchoredPosition", {Key(0, {0, 0}), Key(1, {100, -50})}),
         false,
         0.5f,
         0,
         anchored,
         {50, -25}},
        {"a loop samples the wrapped time",
         Track("Bone", "localPosition", {Key(0, {0, 0, 0}), Key(1, {10, 0, 0})}),
         true,
         0.9f,
         0.3,
         position,
         {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Called again by hand on top of the run gtest makes before the test: each case gets a
        // fresh tree, so a value posed by an earlier case cannot pass for this one's.
        SetUp();
        clip.loop = c.loop;
        clip.tracks = {c.track};
        if (c.step > 0) {
            player->Play(clip, {.speed = 1.0f, .time = c.start});
            engine.Step(c.step);
        } else {
            // At speed 0 the frame writes the pose but leaves the time at start, so the expected
            // values depend on no step size.
            player->Play(clip, {.speed = 0.0f, .time = c.start});
            Frames(1);
        }
        const Values got = c.read();
        // Guards the indexing below; as a fatal check in the test body it also ends the test,
        // leaving the remaining cases unrun.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-4) << "number " << i;
    }
}

TEST_F(TrackFixture, TheEndPoseStaysAndAStoppedStateLeavesTheObjectAlone) {
    clip.tracks = {Track("Bone", "localPosition", {Key(0, {0, 0, 0}), Key(1, {1, 0, 0})})};
    AnimationState& s = player->Play(clip);
    Frames(4);
    EXPECT_NEAR(bone->transform().localPosition().x, 0.4f, 1e-4);
    // Eleven frames in all bring the time to about 1.1. Ten would aim at exactly 1.0, which
    // repeated adding of 0.1 may miss by a rounding error.
    Frames(7);  // past the end within one frame
    EXPECT_TRUE(s.hasEnded());
    EXPECT_FLOAT_EQ(bone->transform().localPosition().x, 1.0f) << "the frame that reaches the end poses it";
    // What the code does to the object after the end, or after a stop, stands.
    bone->transform().SetLocalPosition({5, 0, 0});
    // A state that still posed after its end would pull x back to 1 here.
    Frames(2);
    EXPECT_FLOAT_EQ(bone->transform().localPosition().x, 5.0f);
    // Stopped before a frame has run, the new state never gets to pose: x stays 5 instead of the
    // 0.5 that this start time stands for.
    player->Play(clip, {.time = 0.5f});
    player->Stop();
    Frames(2);
    EXPECT_FLOAT_EQ(bone->transform().localPosition().x, 5.0f);
}

// Poses are not mixed by weight. One frame of 0.1 into a fade of 0.5, a linear blend of scales 2
// and 3 would give about 2.2, but the target's full 3 is expected. Single-key tracks keep the clip
// time out of the result.
TEST_F(TrackFixture, ACrossFadeShowsTheTargetStatesPose) {
    AnimationClip other;
    other.length = 1.0f;
    other.tracks = {Track("Bone", "localScale", {Key(0, {3, 3, 3})})};
    clip.tracks = {Track("Bone", "localScale", {Key(0, {2, 2, 2})})};
    player->Play(clip);
    Frames(1);
    EXPECT_FLOAT_EQ(bone->transform().localScale().x, 2.0f);
    player->Play(other, {.fadeDuration = 0.5f});
    Frames(1);
    EXPECT_GT(player->GetState(clip)->weight(), 0.0f) << "still fading out";
    EXPECT_FLOAT_EQ(bone->transform().localScale().x, 3.0f);
}

TEST_F(TrackFixture, TargetsAreFoundWhenTheStateStartsAndMissingOnesAreSkipped) {
    // The good track sits between a path that matches no object and an object that lacks the
    // needed component, so a bad track must not stop the binding of those after it.
    clip.tracks = {Track("Nowhere", "localScale", {Key(0, {9, 9, 9})}),
                   Track("Bone", "localScale", {Key(0, {2, 2, 2})}),
                   Track("Bone", "canvasGroupAlpha", {Key(0, {0})})};
    player->Play(clip, {.speed = 0.0f});
    // Two frames, so that a warning repeated on every frame would raise the count below above 2.
    Frames(2);
    EXPECT_FLOAT_EQ(bone->transform().localScale().x, 2.0f) << "the good track still poses";
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "one warning per bad track, when it is bound";
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "animation clip 'clip': track 'Nowhere' (localScale) finds nothing to pose "
                             "under 'animated'; it needs an object"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "animation clip 'clip': track 'Bone' (canvasGroupAlpha) finds nothing to pose "
                             "under 'animated'; it needs a CanvasGroup"));

    // A target that appears later is found on the next start, not searched for every frame.
    SceneObject* late = SceneObject::Create("Nowhere", object);
    Frames(1);
    EXPECT_FLOAT_EQ(late->transform().localScale().x, 1.0f);
    // Playing the same clip again counts as a new start and binds the tracks anew, which is what
    // finds the late object.
    player->Play(clip, {.speed = 0.0f});
    Frames(1);
    EXPECT_FLOAT_EQ(late->transform().localScale().x, 9.0f);
    // A target destroyed while bound is skipped.
    Destroy(late);
    // The state is still playing, since at speed 0 it does not reach its end, and it has to pose
    // the other tracks with one target gone.
    engine.Step(0.1);
    Frames(1);
    EXPECT_FLOAT_EQ(bone->transform().localScale().x, 2.0f);
}

TEST_F(TrackFixture, ASingleClipPlayerHeldAtSpeedZeroShowsItsFirstPose) {
    SceneObject* banner = SceneObject::Create("banner");
    banner->AddComponent<RectTransform>();
    auto* image = banner->AddComponent<Image>();
    auto* single = banner->AddComponent<SingleClipPlayer>();
    // Set before the first frame, so that the alpha of 1 checked below is the image's own and not
    // a pose.
    single->playAutomatically = false;
    clip.loop = true;
    clip.tracks = {Track("", "alpha", {Key(0, {0}), Key(0.5f, {1})})};
    single->SetClip(&clip);
    Frames(1);
    EXPECT_FLOAT_EQ(image->color().a, 1.0f) << "a player that was never played poses nothing";
    single->SetSpeed(0.0f);
    single->Rewind();
    single->Play();
    Frames(3);
    EXPECT_FLOAT_EQ(image->color().a, 0.0f);
    single->SetSpeed(1.0f);
    // The new speed acts on the state already playing, without another Play. Two frames reach 0.2,
    // and 0.2 of the 0.5 between the keys gives alpha 0.4.
    Frames(2);
    EXPECT_NEAR(image->color().a, 0.4f, 1e-4);
}

TEST_F(TrackFixture, AClipWithoutTracksTouchesNothing) {
    clip.events = {{0.5f, "half"}};
    // Values unlike the defaults, so that a reset to defaults would show up as well as a stray
    // pose.
    bone->transform().SetLocalPosition({1, 2, 3});
    panel->GetComponent<Image>()->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    int fired = 0;
    player->Play(clip).SetOnEvent([&](const AnimationEvent&) { ++fired; });
    // Runs to 1.2, past both the event at 0.5 and the end at 1: events fire without any track, and
    // only once.
    Frames(12);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(bone->transform().localPosition(), (Vector3{1, 2, 3}));
    EXPECT_FLOAT_EQ(panel->GetComponent<Image>()->color().a, 0.4f);
    EXPECT_TRUE(log.Entries().empty());
}

// The clip's own rules; paths are checked against the pack's players (the broken-pack test).
TEST(AnimationClipChecks, BadTracksNameTheirField) {
    RegisterAnimationTypes();
    // Keeps the field paths and drops the messages, so rewording a message does not break this
    // test.
    struct Recorder final : FieldProblems {
        std::vector<std::string> fields;
        void Fail(std::string_view field, std::string_view) override { fields.emplace_back(field); }
    };
    struct Case {
        const char* what;
        AnimationTrack track;
        std::vector<std::string> fields;
    };
    // Indexes in the paths count from 0, and the later key of a bad pair is blamed: with times
    // 0.5, 0.2, 0.9 only key 1 is reported. Equal times break the order too, so times must
    // strictly increase.
    const std::vector<Case> cases = {
        {"a good track", Track("Body", "localPosition", {Key(0, {0, 0, 0}), Key(0.5f, {0, 1, 0})}), {}},
        {"unknown property", Track("", "wobble", {Key(0, {1})}), {"tracks/0/property"}},
        {"keys out of order",
         Track("", "alpha", {Key(0.5f, {1}), Key(0.2f, {0}), Key(0.9f, {1})}),
         {"tracks/0/keys/1/time"}},
        {"two keys at one time",
         Track("", "alpha", {Key(0.5f, {1}), Key(0.5f, {0})}),
         {"tracks/0/keys/1/time"}},
        {"value of the wrong size",
         Track("", "color", {Key(0, {1, 1, 1, 1}), Key(1, {1, 1, 1})}),
         {"tracks/0/keys/1/value"}},
        {"no keys", Track("", "alpha", {}), {"tracks/0/keys"}},
        {"the animated object switching itself off", Track("", "active", {Key(0, {0})}), {"tracks/0/path"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationClip clip;
        clip.tracks = {c.track};
        Recorder problems;
        ContentChecks::CheckObject(clip, problems);
        // Compares the whole list, so an extra or repeated problem fails a case as surely as a
        // missing one.
        EXPECT_EQ(problems.fields, c.fields);
    }
}

}  // namespace
