/*
 * Checks AudioSource playback and the counts kept by AudioMixer, stepping an Engine in frames of
 * 0.1 s. A source plays a 1 s clip, its position moves with real time multiplied by pitch, and the
 * mixer counts plays and current voices under the clip's name. Tests start sources by hand or
 * through playOnAwake and then compare position, playing state and counts after a number of
 * frames.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_types.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/type_registry.hpp"

using namespace Platform;

namespace {

// The engine comes before the mixer because the mixer is constructed with it.
struct AudioFixture : ::testing::Test {
    Engine engine;
    AudioMixer mixer{engine};
    AudioClip clip;  // 1 s

    void SetUp() override {
        clip.SetName("Win_Gold");
        clip.length = 1.0f;
    }
    // Made active and without playOnAwake, so nothing sounds until a test calls Play.
    AudioSource* Source(bool loop = false, float pitch = 1.0f) {
        auto* s = SceneObject::Create(clip.name())->AddComponent<AudioSource>();
        s->clip = &clip;
        s->loop = loop;
        s->pitch = pitch;
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.1);
    }
};

TEST_F(AudioFixture, PlaybackRunsOnRealTimeTimesPitchAndStopsAtTheClipEnd) {
    struct Case {
        const char* name;
        float timeScale;
        float pitch;
        int framesPlaying;  // 0.1 s frames during which it still plays
    };
    // The frame count is the last one before the end: pitch 2 gives 0.8 s after 4 frames and ends
    // on the fifth, pitch 0.5 gives 0.95 s after 19 and ends on the twentieth. The time scale
    // changes neither, not even at 0.
    const Case cases[] = {
        {"normal", 1.0f, 1.0f, 9},     {"paused game", 0.0f, 1.0f, 9}, {"fast game", 3.0f, 1.0f, 9},
        {"high pitch", 1.0f, 2.0f, 4}, {"low pitch", 1.0f, 0.5f, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::SetTimeScale(c.timeScale);
        AudioSource* s = Source(false, c.pitch);
        s->Play();
        Frames(c.framesPlaying);
        EXPECT_TRUE(s->isPlaying());
        EXPECT_NEAR(s->time(), 0.1f * c.pitch * static_cast<float>(c.framesPlaying), 1e-4);
        Frames(1);
        EXPECT_FALSE(s->isPlaying());
        // A source that runs out goes back to 0, unlike an ended animation state, which keeps its
        // end time.
        EXPECT_EQ(s->time(), 0.0f);
        Destroy(&s->gameObject());
    }
}

TEST_F(AudioFixture, ALoopingSourceKeepsPlayingAndWraps) {
    AudioSource* s = Source(true);
    s->Play();
    // 2.5 s is two full passes and a half, so the position wraps to 0.5.
    Frames(25);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-4);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    Frames(1);
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioFixture, PlayingAgainRestartsTheSameVoiceAndEveryPlayIsCounted) {
    AudioSource* s = Source();
    s->Play();
    Frames(5);
    // Restarts at 0 from the middle of the clip. Without the restart the sound would end five
    // frames later; with it, it lasts ten.
    s->Play();
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_EQ(mixer.PlayCount("Win_Gold"), 2);
    EXPECT_EQ(mixer.PlayingCount("Win_Gold"), 1) << "a source never overlaps itself";
    Frames(9);
    EXPECT_TRUE(s->isPlaying()) << "the restart plays the whole clip again";
    Frames(1);
    EXPECT_EQ(mixer.PlayingCount("Win_Gold"), 0);
    // A name that was never played counts as 0 and is not an error.
    EXPECT_EQ(mixer.PlayCount("Headshoot"), 0);
    EXPECT_EQ(mixer.totalPlayCount(), 2);
    mixer.ResetCounts();
    EXPECT_EQ(mixer.PlayCount("Win_Gold"), 0);
}

TEST_F(AudioFixture, PlayOnAwakeStartsOnEnableAndDisablingStops) {
    auto t = SceneObject::CreateTemplate("ambience");
    auto* authored = t->AddComponent<AudioSource>();
    authored->clip = &clip;
    // Takes effect when the instance is enabled, not on the template, so the play count below is
    // 1.
    authored->playOnAwake = true;
    authored->loop = true;
    authored->volume = 0.4f;
    authored->pitch = 1.5f;
    authored->mute = true;
    // The copy must carry over every authored field, as the checks on volume, pitch and mute show.
    SceneObject* o = Instantiate(*t);
    auto* s = o->GetComponent<AudioSource>();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->volume, 0.4f);
    EXPECT_EQ(s->pitch, 1.5f);
    EXPECT_TRUE(s->mute);
    EXPECT_EQ(mixer.PlayCount("Win_Gold"), 1);

    o->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    // Play on an inactive source is ignored and not remembered; the later start comes from
    // playOnAwake.
    s->Play();
    EXPECT_FALSE(s->isPlaying()) << "an inactive source does not play";
    o->SetActive(true);
    EXPECT_TRUE(s->isPlaying()) << "enabled again, it plays on awake again";
}

TEST_F(AudioFixture, ASourceWithoutAClipStaysSilent) {
    auto* s = SceneObject::Create("empty")->AddComponent<AudioSource>();
    s->Play();
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    // A play without a clip is not counted either.
    EXPECT_EQ(mixer.totalPlayCount(), 0);
}

TEST(AudioTypes, RegisteredByName) {
    RegisterAudioTypes();
    for (const char* name : {"AudioClip", "AudioSource"}) {
        const TypeInfo* info = TypeRegistry::Find(name);
        // Must be an ASSERT: it leaves the test on a missing type, before the lookups after the
        // loop are dereferenced.
        ASSERT_NE(info, nullptr) << name;
        EXPECT_NE(info->create, nullptr) << name;
    }
    EXPECT_TRUE(TypeRegistry::Find("AudioSource")->isComponent);
    EXPECT_TRUE(TypeRegistry::Find("AudioClip")->isAsset);
}

}  // namespace
