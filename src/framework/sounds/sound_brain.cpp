/*
 * Creates a child scene object with its own audio source for each sound asset, then plays and
 * stops those sources on request. A request for one sound goes through FindSound, which turns the
 * identifier into its name and scans soundClasses for it, so InitializeBrain has to run before
 * anything can be found.
 */
#include "framework/sounds/sound_brain.hpp"

#include "platform/content/resources.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_object.hpp"

namespace Vantor::Core::Sounds {

using Platform::AudioSource;
using Platform::Ref;

SoundBrain::SoundsHolder::SoundsHolder(Ref<AudioSource> source, Ref<SoundData> soundData)
    : audioSource(source), data(soundData) {
    // The source is fully configured before Play, so a sound that starts at once already has its
    // clip, loop flag, volume and pitch.
    audioSource->clip = data->audioClip;
    audioSource->loop = data->isLoop;
    audioSource->playOnAwake = data->playOnAwake;
    audioSource->volume = data->volume;
    audioSource->pitch = data->pitch;
    if (data->playOnAwake) audioSource->Play();
}

void SoundBrain::InitializeBrain() {
    std::vector<Ref<SoundData>> datas;
    for (SoundData* d : Platform::Resources::Current().LoadAll<SoundData>(kSoundFolder))
        datas.emplace_back(d);
    InitializeBrain(datas);
}

void SoundBrain::InitializeBrain(const std::vector<Ref<SoundData>>& datas) {
    // Holders are appended to those already present, so a repeated call adds second holders that
    // FindSound does not reach.
    soundClasses.reserve(soundClasses.size() + datas.size());
    for (const Ref<SoundData>& data : datas) {
        Platform::SceneObject* holder = Platform::SceneObject::Create(data->audioName, &gameObject());
        soundClasses.emplace_back(holder->AddComponent<AudioSource>(), data);
    }
}

// The first holder with the name wins. The pointer leads into soundClasses, so it must not be kept
// across a call that grows the vector.
SoundBrain::SoundsHolder* SoundBrain::FindSound(Enum_Sounds targetSound) {
    const std::string_view name = NameOf(targetSound);
    for (SoundsHolder& holder : soundClasses)
        if (holder.data && holder.data->audioName == name) return &holder;
    return nullptr;
}

void SoundBrain::PlaySound(Enum_Sounds soundName) {
    SoundsHolder* holder = FindSound(soundName);
    if (!holder || !holder->audioSource) return;
    holder->audioSource->Play();  // restarts a playing source: a sound never overlaps itself
}

void SoundBrain::StopSound(Enum_Sounds soundName) {
    SoundsHolder* holder = FindSound(soundName);
    if (holder && holder->audioSource) holder->audioSource->Stop();
}

void SoundBrain::StopAllSound() {
    for (SoundsHolder& holder : soundClasses)
        if (holder.audioSource) holder.audioSource->Stop();
}

void SoundBrain::MouseDeathSound() {
    // An empty list has no valid index to draw.
    if (ratSounds.empty()) return;
    PlaySound(
        ratSounds[static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(ratSounds.size())))]);
}

}  // namespace Vantor::Core::Sounds
