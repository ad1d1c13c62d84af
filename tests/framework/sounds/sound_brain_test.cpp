/*
 * Drives SoundBrain with sound assets built in memory and judges the result by what the mixer
 * counts and what the audio sources report. InitializeBrain turns the given assets into child
 * objects with one source each, and PlaySound, StopSound and StopAllSound then act on those
 * sources by enum name. Time moves only when a test steps the engine, so playback positions and
 * endings can be worked out exactly from the number of frames.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/sounds/sound_brain.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"

using namespace Platform;
using Vantor::Core::Sounds::Enum_Sounds;
using Vantor::Core::Sounds::SoundBrain;
using Vantor::Core::Sounds::SoundData;

namespace {

// The engine is declared first because the mixer and the scene object are created after it and
// need it. The asset list owns every clip and sound made here; the handles passed to the manager
// don't keep them alive.
struct SoundFixture : ::testing::Test {
    Engine engine;
    AudioMixer mixer{engine};
    MemorySink log;
    ScopedLogSink sink{log};
    std::vector<std::unique_ptr<Asset>> assets;
    SceneObject* libraryObject = SceneObject::Create("SoundBrain");
    SoundBrain* sounds = libraryObject->AddComponent<SoundBrain>();

    // A sound whose clip is named after it plus ".clip", so plays can be counted per sound.
    Ref<SoundData> Sound(const std::string& name, float length = 3.0f, bool loop = false,
                         bool playOnAwake = false) {
        auto clip = std::make_unique<AudioClip>();
        clip->SetName(name + ".clip");
        clip->length = length;
        auto data = std::make_unique<SoundData>();
        data->audioName = name;
        // The raw pointer is taken before the clip moves into the list. It stays valid, because
        // moving a unique_ptr, or growing the vector, leaves the asset where it is.
        data->audioClip = clip.get();
        data->isLoop = loop;
        data->playOnAwake = playOnAwake;
        assets.push_back(std::move(clip));
        // The sound data must be pushed last, because the return line takes the last element and
        // casts it to SoundData.
        assets.push_back(std::move(data));
        return static_cast<SoundData*>(assets.back().get());
    }
    // Each source sits on a child named after its sound. The result is null when there is no such
    // child, for example after it was destroyed.
    AudioSource* Source(const std::string& name) {
        Transform* t = libraryObject->transform().Find(name);
        return t ? t->GetComponent<AudioSource>() : nullptr;
    }
    bool Playing(const std::string& name) { return mixer.PlayingCount(name + ".clip") > 0; }
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
};

}  // namespace

TEST_F(SoundFixture, EachAssetGetsItsOwnConfiguredSourceAndAutoPlayingOnesStartAtOnce) {
    Ref<SoundData> ambience = Sound("Environment", 10.0f, true, true);
    // Volume and pitch are set before initialization, which is when they are carried over to the
    // source.
    ambience->volume = 0.4f;
    ambience->pitch = 1.5f;
    sounds->InitializeBrain({ambience, Sound("Win_Gold")});

    ASSERT_EQ(sounds->soundClasses.size(), 2u);
    ASSERT_EQ(libraryObject->childCount(), 2);
    EXPECT_EQ(libraryObject->child(0)->name(), "Environment");
    EXPECT_EQ(libraryObject->child(1)->name(), "Win_Gold");
    AudioSource* source = Source("Environment");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(sounds->soundClasses[0].audioSource.get(), source);
    EXPECT_EQ(sounds->soundClasses[0].data, ambience);
    EXPECT_EQ(source->clip, ambience->audioClip);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->playOnAwake);
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    EXPECT_FLOAT_EQ(source->pitch, 1.5f);

    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(Source("Win_Gold")->isPlaying());
    Frames(30);
    EXPECT_TRUE(Playing("Environment"));  // loops past its length
    EXPECT_EQ(mixer.PlayCount("Win_Gold.clip"), 0);
}

// The clip lasts 2 s. It is played, left for 0.5 s and played again, so both plays count but only
// one is still sounding.
TEST_F(SoundFixture, PlayingASoundAgainRestartsItInsteadOfOverlapping) {
    sounds->InitializeBrain({Sound("Win_Gold", 2.0f)});
    sounds->PlaySound(Enum_Sounds::Win_Gold);
    Frames(5);
    AudioSource* source = Source("Win_Gold");
    EXPECT_GT(source->time(), 0.3f);
    sounds->PlaySound(Enum_Sounds::Win_Gold);
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_EQ(mixer.PlayCount("Win_Gold.clip"), 2);
    EXPECT_EQ(mixer.PlayingCount("Win_Gold.clip"), 1);
    Frames(15);  // 1.5 s after the restart: the first play would have ended by now
    EXPECT_TRUE(Playing("Win_Gold"));
    // Together with the 15 frames before, this makes 2.1 s since the restart, just past the clip's
    // 2 s.
    Frames(6);
    EXPECT_FALSE(Playing("Win_Gold"));
}

// No frame is stepped in this test, so no clip can run out by itself and silence can come only
// from the stop calls. Environment starts on its own through playOnAwake, which shows that
// stopping everything also reaches sounds nobody asked for.
TEST_F(SoundFixture, StoppingSilencesOneOrAllSounds) {
    sounds->InitializeBrain(
        {Sound("Environment", 5.0f, true, true), Sound("ObjectFire", 5.0f, true), Sound("Chest")});
    sounds->PlaySound(Enum_Sounds::ObjectFire);
    sounds->PlaySound(Enum_Sounds::Chest);
    sounds->StopSound(Enum_Sounds::Chest);
    EXPECT_FALSE(Playing("Chest"));
    EXPECT_TRUE(Playing("ObjectFire"));
    sounds->StopAllSound();
    for (const char* name : {"Environment", "ObjectFire", "Chest"}) EXPECT_FALSE(Playing(name)) << name;
}

// Chest comes first in the list on purpose: its dead entry lies ahead of Environment, so a
// StopAllSound that gave up at the first missing source would leave Environment playing.
TEST_F(SoundFixture, ASoundWhoseObjectWasDestroyedIsSkipped) {
    sounds->InitializeBrain({Sound("Chest"), Sound("Environment", 5.0f, true, true)});
    // The object goes away at once, without waiting for an engine step, so the calls below already
    // meet the missing source.
    DestroyImmediate(&Source("Chest")->gameObject());
    sounds->PlaySound(Enum_Sounds::Chest);
    sounds->StopSound(Enum_Sounds::Chest);
    sounds->StopAllSound();
    EXPECT_FALSE(Playing("Environment")) << "the sounds after it are still stopped";
    sounds->PlaySound(Enum_Sounds::Environment);
    EXPECT_TRUE(Playing("Environment"));
    EXPECT_EQ(mixer.PlayCount("Chest.clip"), 0);
}

TEST_F(SoundFixture, UnknownSoundsAreSkippedAndOnlyTheFirstOfTwinAssetsPlays) {
    Ref<SoundData> first = Sound("Chest");
    Ref<SoundData> twin = Sound("Chest");
    // Both assets keep the sound name Chest, and only the clip gets another name, so the mixer can
    // tell which of the two was played.
    twin->audioClip->SetName("twin.clip");
    sounds->InitializeBrain({first, twin});
    sounds->PlaySound(Enum_Sounds::Headshoot);
    sounds->StopSound(Enum_Sounds::Headshoot);
    sounds->PlaySound(Enum_Sounds::Chest);
    sounds->PlaySound(Enum_Sounds::Chest);
    EXPECT_EQ(mixer.PlayCount("Chest.clip"), 2);
    EXPECT_EQ(mixer.PlayCount("twin.clip"), 0);
    EXPECT_EQ(mixer.totalPlayCount(), 2);
    // Neither the sound missing from the library nor the duplicate name may produce a log message.
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(SoundFixture, AnEmptyLibraryPlaysNothing) {
    // An explicitly typed empty list is passed here, which is not the same as calling
    // InitializeBrain without arguments, the form that reads the content pack.
    sounds->InitializeBrain(std::vector<Ref<SoundData>>{});
    sounds->PlaySound(Enum_Sounds::Win_Gold);
    sounds->StopAllSound();
    // The rat list has an entry but the library has no such sound, so the draw succeeds and the
    // play is then skipped.
    sounds->ratSounds = {Enum_Sounds::RatSqueaks_1};
    sounds->MouseDeathSound();
    EXPECT_EQ(mixer.totalPlayCount(), 0);
    EXPECT_EQ(libraryObject->childCount(), 0);
}

TEST_F(SoundFixture, TheRatSqueakIsDrawnFromEveryEntryOfTheList) {
    sounds->InitializeBrain({Sound("RatSqueaks_1"), Sound("RatSqueaks_2"), Sound("RatSqueaks_3")});
    // A fixed seed makes the draws the same on every run, so the count limits below can't fail by
    // chance.
    Random::InitState(7);

    // With an empty list there is nothing to draw from, and the call must simply do nothing.
    sounds->ratSounds = {};
    sounds->MouseDeathSound();
    EXPECT_EQ(mixer.totalPlayCount(), 0);

    sounds->ratSounds = {Enum_Sounds::RatSqueaks_3};
    sounds->MouseDeathSound();
    EXPECT_EQ(mixer.PlayCount("RatSqueaks_3.clip"), 1);

    // Without the reset, the squeak played just above would make the total 301.
    mixer.ResetCounts();
    sounds->ratSounds = {Enum_Sounds::RatSqueaks_1, Enum_Sounds::RatSqueaks_2, Enum_Sounds::RatSqueaks_3};
    for (int i = 0; i < 300; ++i) sounds->MouseDeathSound();
    EXPECT_EQ(mixer.totalPlayCount(), 300);
    // An even draw gives about 100 plays per clip out of 300, so more than 60 leaves room for
    // spread. It still catches a range that misses the first or last entry, whose count would be
    // 0.
    for (const char* clip : {"RatSqueaks_1.clip", "RatSqueaks_2.clip", "RatSqueaks_3.clip"})
        EXPECT_GT(mixer.PlayCount(clip), 60) << clip;
}
