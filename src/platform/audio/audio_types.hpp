#pragma once

namespace Platform {

// Makes the audio asset and component creatable by name: AudioClip, AudioSource.
void RegisterAudioTypes();

}  // namespace Platform
