/*
 * Registers the audio clip asset and the audio source component with the type registry by name.
 */
#include "platform/audio/audio_types.hpp"

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/type_registry.hpp"

namespace Platform {

void RegisterAudioTypes() {
    TypeRegistry::Register<AudioClip>("AudioClip");
    TypeRegistry::Register<AudioSource>("AudioSource");
}

}  // namespace Platform
