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
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "autoplay/bot_random.hpp"
#include "autoplay/store_policy.hpp"
#include "framework/settings/player_profiles.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/core/transform.hpp"
#include "platform/input/input_system.hpp"
#include "targets/rats/rat_sightings.hpp"

namespace Platform {
class SceneObject;
}  // namespace Platform

class ExplosionScripts;
class RatKillTrigger;

namespace Autoplay {

struct BotSettings {
    int finger = 0;
    // Most seconds a fired-at rat is left alone while no bullet is seen flying to it.
    double bulletGrace = 1.0;
    // Seconds of aiming at one rat before the bot tries another of the group.
    double aimPatience = 4.0;
    // The finger stays this far (a fraction of the screen) from the edges, where the view turns
    // on its own.
    float margin = 0.16f;
    // Most pixels the finger moves in one frame.
    float maxStep = 60.0f;
    // Seconds outside gameplay with nothing to press before the bot gives up.
    double idleLimit = 10.0;
    // Seconds a screen is looked at before a button of it is pressed, and between presses on it.
    double screenDelay = 1.5;
    // Seconds of game time in play with no rat killed and no move to another group before the bot
    // gives up on the level. The longest such wait in hundreds of default levels is under 5 s
    // (travel, reload and a few tries of aimPatience); 60 s leaves a level that can still be won
    // every chance, while a stuck run ends in about a second of wall time.
    double stallLimit = 60.0;
    Vantor::Core::PlayerProfile profile;  // the default is the perfect player
    std::uint64_t seed = 0;               // of the bot's own draws
};

// The kinds of offer a profile takes by chance.
enum class OfferKind { WinClaim, ChestClaim, MissionDouble, MoreTime, UnlimitedAmmo, StoreViews, Count };
inline constexpr std::array<const char*, static_cast<std::size_t>(OfferKind::Count)> kOfferKindNames{
    "winClaim", "chestClaim", "missionDouble", "moreTime", "unlimitedAmmo", "storeViews"};

// What the bot did, for checking it against its profile.
struct BotStats {
    int shots = 0;
    int missed = 0;       // released with the aim ray on no living rat (or off the barrel aimed at)
    int headInSight = 0;  // shots at a rat whose head was in sight when its aim was chosen
    int headAimed = 0;    // of those, aimed at the head
    int onHead = 0;       // of those, released with the aim ray on a head
    // Releases of a profile with a spread, by how far the aim ray was from the point aimed at,
    // in spreads: within one, within two, and beyond.
    int releases = 0;
    int withinOneSpread = 0;
    int withinTwoSpreads = 0;
    int failures = 0;                 // failure screens met
    std::vector<std::string> bought;  // store items whose purchase was pressed, in order
    std::array<int, static_cast<std::size_t>(OfferKind::Count)> offered{};
    std::array<int, static_cast<std::size_t>(OfferKind::Count)> taken{};
};

class Bot final : public Platform::InputSource {
  public:
    enum class Phase { Waiting, Aiming, Fired, Stopped };

    explicit Bot(BotSettings settings = {}) : settings_(settings), random_(settings.seed) {}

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
    int shotsFired() const { return shots_; }
    // Where the finger is, while it is down.
    bool fingerDown() const { return fingerDown_; }
    Platform::Vector2 finger() const { return finger_; }

  private:
    // How a rat's points look from the eye: one in sight, all hidden but one behind something a
    // bullet moves (a dead rat, a loose body), or all behind what bullets leave where it is.
    enum class Sight { InSight, BehindLoose, Covered };
    struct Pending {
        Platform::ObjectId rat;
        double firedAt;
        bool seen;  // its bullet was seen flying
    };
    // A touch the bot queues between levels: a tap when `from` and `to` are the same point.
    struct Tap {
        Platform::Vector2 from;
        Platform::Vector2 to;
        int moveFrames;  // frames the finger takes from `from` to `to`
        int holdFrames;  // frames it then rests before the lift
        int frame;       // frames fed since the finger went down; -1 before
    };
    static bool OnTop(const Platform::SceneObject& element, Platform::Vector2 at);

    bool Playable() const;
    // A barrel in sight whose blast reaches two or more living rats of the group, none of them
    // already fired at; the one reaching most, then the nearest turn away.
    ExplosionScripts* ChooseBarrel();
    // Whether the barrel is still worth its bullet; `victims` gets the rats its blast reaches.
    bool Worth(const ExplosionScripts& barrel, std::vector<Platform::ObjectId>* victims = nullptr);
    static bool OnBarrel(const ExplosionScripts& barrel);
    // The hint the teaching level shows, or -1 when none is up.
    static int TutorialHint();
    bool InFlight(const RatKillTrigger* rat) const;
    static bool BulletsInFlight();
    // The nearest turn away among the rats of the group the camera faces, those in sight first.
    RatKillTrigger* ChooseRat();
    // The point to aim at: the head when the rat has one and it is in sight, else a point of the
    // body in sight, else one whose view a shot can clear, else the first tried. `cover` gets what
    // hides the rat when it is not in sight.
    // With `head` false the head is not tried.
    static Sight AimPoint(const RatKillTrigger& rat, Platform::Vector3& point, std::string* cover = nullptr,
                          bool head = true);
    // Whether the rat's head is in sight.
    static bool HeadInSight(const RatKillTrigger& rat);
    // A new touch's aim: at the head or not, and where the release is to land off the point aimed at.
    void DrawAim();
    // The aim error to correct: towards the point aimed at, moved by the drawn release error.
    Platform::Vector2 ErrorTo(Platform::Vector3 point) const;
    bool Spread() const { return settings_.profile.aimSpread > 0.0f; }
    // Counts a release against the point aimed at.
    void CountRelease();
    static bool OnRat(const RatKillTrigger& rat);
    // Whether the aim ray meets something a bullet moves nearer than `within`.
    static bool OnLoose(float within);
    // Whether the aim ray is on a rat's head.
    static bool RayOnHead();
    // The living rat the aim ray is on, if any.
    static const RatKillTrigger* RatOnRay();
    static bool WeaponReady();
    // Yaw and pitch in degrees from the camera's forward to `point`.
    static Platform::Vector2 AimError(Platform::Vector3 point);
    // The barrel or rat aimed at is passed over by the next choices.
    void GiveUpOnAim();
    void Begin(Platform::InputSystem& input, double now);
    void Aim(Platform::InputSystem& input, double now);
    void Lift(Platform::InputSystem& input);
    // Lifts the finger with the aim ray on `barrel_`.
    void FireAtBarrel(Platform::InputSystem& input, double now);
    // Lifts the finger: the release fires; `at` is the rat the bullet goes to, if any.
    void Fire(Platform::InputSystem& input, const RatKillTrigger* at, double now);
    bool FeedTap(Platform::InputSystem& input);
    // Answers the screen on top, if any; true while one is up (the bot does not aim then).
    bool Screens(double now);
    // Presses the claim of the first mission whose reward waits; false when none is left.
    bool ClaimMission();
    // Counts game time in play since the last kill or move to another group; stops the bot at
    // the limit. True when it stopped.
    bool WatchProgress(Platform::InputSystem& input, const Platform::TimeState& time);
    // What the level waits for, as the stop message says it.
    std::string WaitingFor();

    BotSettings settings_;
    Phase phase_ = Phase::Waiting;
    std::string stopReason_;
    bool fingerDown_ = false;
    bool dragStarted_ = false;
    Platform::Vector2 finger_{};
    Platform::Vector2 goal_{};  // where the finger is going
    int edge_ = 0;              // held at the right (1) or left (-1) edge to keep turning
    Platform::Ref<RatKillTrigger> target_;
    Platform::Ref<ExplosionScripts> barrel_;  // aimed at instead of `target_` when set
    Platform::ObjectId barrelsLevel_{};       // the level `barrelsTried_` belongs to
    std::vector<Platform::ObjectId> barrelsTried_;
    double aimStart_ = 0.0;
    Platform::Vector3 lastForward_{};
    int steadyFrames_ = 0;
    // Degrees the view turned per pixel dragged, learnt while dragging.
    Platform::Vector2 gain_{0.03f, 0.04f};
    Platform::Vector2 dragged_{};  // pixels dragged since the last gain update
    Platform::Vector2 turned_{};   // degrees turned since then
    Platform::Vector2 lastAngles_{};
    std::vector<Pending> pending_;
    std::vector<Tap> taps_;
    int shots_ = 0;
    double lastBusy_ = -1.0;
    double endedAt_ = -1.0;                    // when the camera declared the level's end
    std::vector<Platform::ObjectId> skipped_;  // rats out of reach of the last aims
    std::vector<RatSighting> sightings_;
    // Progress: the level, group and kills last seen, and the game time in play since.
    Platform::ObjectId progressLevel_{};
    int progressGroup_ = -1;
    int progressKills_ = -1;
    double stalled_ = 0.0;
    double lastGameTime_ = 0.0;
    // The screen being answered: when it came up, whether its offer was taken and when the
    // last press on it was.
    Platform::ObjectId screen_{};
    double screenSince_ = 0.0;
    bool offerTaken_ = false;
    double lastPress_ = 0.0;
    bool missionsSeen_ = false;              // on this visit of the map
    bool dailySeen_ = false;                 // likewise
    std::vector<std::size_t> doubledTried_;  // missions whose doubled claim was asked for
    StorePolicy store_;
    BotRandom random_;
    BotStats stats_;
    bool aimHead_ = true;                // the current aim goes for the head when it is in sight
    bool headOption_ = false;            // the current target's head was in sight when it was chosen
    Platform::Vector2 releaseOffset_{};  // degrees the release is to land off the point aimed at
    Platform::Vector3 aimedAt_{};        // the point last aimed at
    double notBefore_ = 0.0;             // no touch on the look pad before this time
    Platform::ObjectId groupLevel_{};    // the level and group the reaction was drawn for
    int group_ = -1;
};

}  // namespace Autoplay
