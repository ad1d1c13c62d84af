/*
 * Keeps one process-wide list of registered audio sources and, per mixer, a count of plays by clip
 * name. The list is shared by all engines, so each mixer picks out its own engine's sources
 * through InEngine. The frame's start advances those sources, and NotePlay feeds the counts.
 */
#include "platform/audio/audio_mixer.hpp"

#include <algorithm>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/core/scene_object.hpp"

namespace Platform {

namespace {

struct SourceEntry {
    AudioSource* source;
    std::int32_t* slot;
};

// Sources never run callbacks while the mixer walks them, so removal can swap at once.
std::vector<SourceEntry>& Sources() {
    // Allocated once and never freed, so a source destroyed during program exit can still leave
    // the list.
    static auto* sources = new std::vector<SourceEntry>;
    return *sources;
}

bool InEngine(const AudioSource& s, const Engine& engine) {
    // An object outside a scene belongs to no engine, so no mixer advances or counts its source.
    const Scene* scene = s.gameObject().scene();
    return scene && scene->engine() == &engine;
}

}  // namespace

namespace detail {

void RegisterAudioSource(AudioSource& source, std::int32_t& slot) {
    if (slot >= 0) return;
    auto& v = Sources();
    slot = static_cast<std::int32_t>(v.size());
    v.push_back({&source, &slot});
}

// Fills the gap with the last entry, so order is not kept. With four sources, removing slot 1
// moves entry 3 there and sets its slot to 1.
void UnregisterAudioSource(std::int32_t& slot) {
    if (slot < 0) return;
    auto& v = Sources();
    const auto i = static_cast<std::size_t>(slot);
    v[i] = v.back();
    *v[i].slot = slot;
    v.pop_back();
    // Must come last: when the removed source is itself the last entry, the slot write above lands
    // on this same variable.
    slot = -1;
}

}  // namespace detail

AudioMixer::AudioMixer(Engine& engine) : engine_(engine) {
    EnterService(engine_.services().mixer, this, "AudioMixer");
    engine_.AddSystem(this);
}

AudioMixer::~AudioMixer() {
    engine_.RemoveSystem(this);
    LeaveService(engine_.services().mixer, this);
}

AudioMixer& AudioMixer::Of(const Engine& engine) {
    return Installed(engine.services().mixer, "AudioMixer");
}

int AudioMixer::PlayCount(std::string_view clipName) const {
    auto it = plays_.find(clipName);
    return it == plays_.end() ? 0 : it->second;
}

int AudioMixer::PlayingCount(std::string_view clipName) const {
    int n = 0;
    for (const SourceEntry& e : Sources()) {
        const AudioSource& s = *e.source;
        if (s.isPlaying() && InEngine(s, engine_) && s.clip && s.clip->name() == clipName) ++n;
    }
    return n;
}

void AudioMixer::ResetCounts() {
    plays_.clear();
    total_ = 0;
}

void AudioMixer::NotePlay(const AudioClip& clip) {
    ++total_;
    auto it = plays_.find(clip.name());
    if (it == plays_.end())
        plays_.emplace(clip.name(), 1);
    else
        ++it->second;
}

void AudioMixer::OnPhase(EnginePhase phase, const TimeState& time) {
    if (phase != EnginePhase::FrameBegin) return;
    for (const SourceEntry& e : Sources())
        if (InEngine(*e.source, engine_)) e.source->Advance(time.unscaledDeltaTime);
}

}  // namespace Platform
