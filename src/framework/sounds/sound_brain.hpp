#pragma once
// The game's sound library: one audio source per sound asset, played, stopped and silenced by
// identifier. A sound has exactly one source, so playing it again restarts it rather than
// overlapping it.
#include <string_view>
#include <vector>

#include "framework/core/singleton.hpp"
#include "framework/sounds/enum_sounds.hpp"
#include "framework/sounds/sound_data.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/object.hpp"
#include "platform/core/reflect.hpp"

namespace Vantor::Core::Sounds {

class SoundBrain : public Vantor::Helpers::Singleton<SoundBrain> {
  public:
    // Resource folder of the sound assets.
    static constexpr std::string_view kSoundFolder = "Sounds/SoundDatas/";

    // One loaded sound. Building it configures the source from the asset, and starts it when the
    // asset asks to play at once.
    class SoundsHolder {
      public:
        SoundsHolder(Platform::Ref<Platform::AudioSource> audioSource, Platform::Ref<SoundData> data);

        Platform::Ref<Platform::AudioSource> audioSource;
        Platform::Ref<SoundData> data;
    };

    std::vector<SoundsHolder> soundClasses;
    std::vector<Enum_Sounds> ratSounds;  // candidates for the rat-death squeak

    // Builds the library from every sound asset of the sound folder.
    void InitializeBrain();
    // The same from assets already loaded, in their order.
    void InitializeBrain(const std::vector<Platform::Ref<SoundData>>& datas);

    // Starts the sound from the beginning; a sound without an asset is skipped.
    void PlaySound(Enum_Sounds soundName);
    void StopSound(Enum_Sounds soundName);
    void StopAllSound();
    // Plays one of ratSounds drawn at random; nothing when the list is empty.
    void MouseDeathSound();

    void Reflect(Platform::FieldVisitor& v) override {
        Singleton::Reflect(v);
        v("ratSounds", ratSounds);
    }

  private:
    SoundsHolder* FindSound(Enum_Sounds targetSound);
};

}  // namespace Vantor::Core::Sounds
