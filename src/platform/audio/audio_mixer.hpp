#pragma once
// The headless mixer: keeps the playback state of every enabled audio source of an engine and
// counts plays per clip name, so that tests and bots can tell what was heard. It advances the
// sources at the start of each frame by the frame's real duration (a sound started during a
// frame has played nothing of it yet). Install one per engine (it enters the engine's record of
// services); a source that plays in an engine without one throws ServiceMissingError:
//     Engine engine;
//     AudioMixer mixer(engine);
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/engine_loop.hpp"

namespace Platform {

class AudioClip;
class AudioSource;

class AudioMixer final : public EngineSystem {
  public:
    explicit AudioMixer(Engine& engine);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The mixer installed in `engine`; throws ServiceMissingError when none is.
    static AudioMixer& Of(const Engine& engine);

    // Plays started on a clip of this name since the mixer was made or the counts were reset.
    int PlayCount(std::string_view clipName) const;
    int totalPlayCount() const { return total_; }
    // Sources playing a clip of this name now.
    int PlayingCount(std::string_view clipName) const;
    void ResetCounts();

    void OnPhase(EnginePhase phase, const TimeState& time) override;
    // Called by sources when they start.
    void NotePlay(const AudioClip& clip);

  private:
    Engine& engine_;
    std::map<std::string, int, std::less<>> plays_;
    int total_ = 0;
};

namespace detail {

// Enabled sources; `slot` is kept up to date by the registry.
void RegisterAudioSource(AudioSource& source, std::int32_t& slot);
void UnregisterAudioSource(std::int32_t& slot);

}  // namespace detail

}  // namespace Platform
