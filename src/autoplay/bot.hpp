#pragma once
// A player made of code. It looks at what is on the screen (the camera, the rats of the group the
// camera faces, the aim state, the magazine, the game state) and answers only with a finger:
// down on the look pad, drag until the aim ray is on a rat's head or body, lift to fire. It waits
// out reloads and travels, shoots a barrel instead of the rats its blast would reach when they are
// two or more, follows the teaching level's hints (down on the tap hint, drag on the drag hint,
// lift on the release hint), never fires again at a rat whose bullet is still on its way, shoots
// aside a dead rat (or any loose thing) that hides the rat it wants but never wastes a bullet on a
// wall, gives up on a level where no rat dies and the camera does not move on for a while, and
// presses screen buttons by touching them where the interface event system finds them. Between levels it
// answers every screen the same way: it looks at it a moment, takes what is offered (the
// advertisement's outcome is the ads service's policy, not the bot's), and declines once an offer
// it took is still up with nothing pending.
//
// How it plays is a player profile: the perfect player (the default) aims at every visible head,
// releases on the rat, reacts at once and takes every offer; another profile lands its releases
// off the point aimed at by a drawn error, aims at the body some of the time, waits before its
// first touch on a group and between shots, and takes each kind of offer by chance. Its draws come
// from its own generator seeded by the run's seed, so a seed, a profile and a save decide a whole
// run, and the perfect player draws nothing the game sees.
#include <string>

#include "autoplay/aiming.hpp"
#include "autoplay/bot_random.hpp"
#include "autoplay/bot_settings.hpp"
#include "autoplay/scene_reads.hpp"
#include "autoplay/screens.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/input/input_system.hpp"

namespace Platform {
class SceneObject;
}  // namespace Platform

namespace Autoplay {

// The phase machine: waiting for the aim to open, aiming with the finger down, waiting for the
// shot to leave the aim, or stopped; between levels the screens are answered instead.
class Bot final : public Platform::InputSource {
  public:
    enum class Phase { Waiting, Aiming, Fired, Stopped };

    explicit Bot(BotSettings settings = {})
        : settings_(settings),
          random_(settings.seed),
          aiming_(settings_, random_, stats_),
          screens_(settings_, stats_) {
        ReserveSceneReads();
    }
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    void Feed(Platform::InputSystem& input, const Platform::TimeState& time) override;

    // Touches `element` once, where a player would see it: at the middle of its screen rectangle,
    // and only when the event system finds it (or a child) on top there. Returns whether the tap
    // was queued; it lands in the next frames.
    bool PressButton(const Platform::SceneObject& element);
    // Swipes as a player does: down at `from`, where the event system must find `area` (or a child)
    // on top, moved to `to` over `frames` frames, held there a moment and lifted. Queued like taps.
    bool Drag(const Platform::SceneObject& area, Platform::Vector2 from, Platform::Vector2 to,
              int frames = 12);

    // Stops playing, lifting the finger first; `why` says what the bot cannot go on with.
    void Stop(std::string why);

    Phase phase() const { return phase_; }
    bool stopped() const { return phase_ == Phase::Stopped; }
    const std::string& stopReason() const { return stopReason_; }
    const Vantor::Core::PlayerProfile& profile() const { return settings_.profile; }
    const BotStats& stats() const { return stats_; }
    void NoteBought(std::string item) { stats_.bought.push_back(std::move(item)); }
    // Whether the player takes an offer of this kind now; counted in the stats.
    bool TakesOffer(OfferKind kind);
    int shotsFired() const { return aiming_.shots(); }
    // Where the finger is, while it is down.
    bool fingerDown() const { return aiming_.fingerDown(); }
    Platform::Vector2 finger() const { return aiming_.finger(); }

  private:
    // Stops the bot when the level ended with no screen, or nothing is left to press; true then.
    bool WatchIdle(Platform::InputSystem& input, double now);
    // Counts game time in play since the last kill or move to another group; stops the bot at
    // the limit. True when it stopped.
    bool WatchProgress(Platform::InputSystem& input, const Platform::TimeState& time);
    void Play(Platform::InputSystem& input, double now);

    BotSettings settings_;
    BotRandom random_;
    BotStats stats_;
    Aiming aiming_;
    Screens screens_;
    Phase phase_ = Phase::Waiting;
    std::string stopReason_;
    double lastBusy_ = -1.0;
    double endedAt_ = -1.0;  // when the camera declared the level's end
    // Progress: the level, group and kills last seen, and the game time in play since.
    Platform::ObjectId progressLevel_{};
    int progressGroup_ = -1;
    int progressKills_ = -1;
    double stalled_ = 0.0;
    double lastGameTime_ = 0.0;
};

}  // namespace Autoplay
