#pragma once
// One sound of the library: its clip and how its source plays it.
#include <string>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/object.hpp"
#include "platform/core/reflect.hpp"

namespace Vantor::Core::Sounds {

class SoundData : public Platform::Asset {
  public:
    std::string audioName;  // must equal an Enum_Sounds name; also names the sound's scene object
    Platform::Ref<Platform::AudioClip> audioClip;
    Platform::Ref<Platform::AudioSource> audioSource;  // authoring leftover; unused at run time
    bool isLoop = false;
    bool playOnAwake = false;  // plays as soon as the library is built
    float volume = 1.0f;
    float pitch = 1.0f;
    bool inWindowEditor = false;

    void Reflect(Platform::FieldVisitor& v) override {
        Asset::Reflect(v);
        v("audioName", audioName);
        v("audioClip", audioClip);
        v("audioSource", audioSource);
        v("isLoop", isLoop);
        v("playOnAwake", playOnAwake);
        v("volume", volume);
        v("pitch", pitch);
        v("inWindowEditor", inWindowEditor);
    }
};

}  // namespace Vantor::Core::Sounds
