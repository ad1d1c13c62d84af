#pragma once
// The bot's hand on the look pad: which rat or barrel to shoot, the point of it to aim at, and the
// finger that drags the view there and lifts to fire. It reads the scene through buffers it keeps
// (reserved once, cleared for each use), so that a frame of play allocates nothing.
#include <optional>
#include <string>
#include <vector>

#include "autoplay/bot_random.hpp"
#include "autoplay/bot_settings.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/input/input_system.hpp"
#include "platform/ui/event_system.hpp"
#include "targets/rats/rat_sightings.hpp"

class CameraMove;
class ExplosionScripts;
class HeadShoot;
class RatKillTrigger;

namespace Platform {
class Transform;
}

namespace Autoplay {

class Aiming {
  public:
    // What the bot does next: go on aiming, wait for the aim to open, wait for the shot to leave
    // the aim, or stop (nothing lets a finger reach the look pad).
    enum class Next { Aim, Wait, Fired, Stop };

    Aiming(const BotSettings& settings, BotRandom& random, BotStats& stats);

    // Whether the aim is open for a new touch.
    bool Playable() const;
    // Puts the finger down on the look pad when a target is chosen and the player is ready.
    Next Begin(Platform::InputSystem& input, double now);
    // One frame of aiming with the finger down.
    Next Aim(Platform::InputSystem& input, double now);
    void Lift(Platform::InputSystem& input);
    // Forgets the rats whose bullets landed (or never showed within the grace).
    void ForgetLanded(double now);
    // What the level waits for, as a stop message says it.
    std::string WaitingFor();

    int shots() const { return shots_; }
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
    // What one frame of aiming sees of its target.
    struct View {
        CameraMove* camera;
        Platform::Vector3 point;  // aimed at
        Platform::Vector2 error;  // to correct, release error included
        Sight sight;
        bool hinted;       // the teaching level shows a hint
        bool spreadReady;  // a profile with a spread may release now
    };

    // A barrel in sight whose blast reaches two or more living rats of the group, none of them
    // already fired at; the one reaching most, then the nearest turn away.
    ExplosionScripts* ChooseBarrel();
    // Whether the barrel is still worth its bullet; `victims` gets the rats its blast reaches.
    bool Worth(const ExplosionScripts& barrel, std::vector<Platform::ObjectId>* victims = nullptr);
    static bool OnBarrel(const ExplosionScripts& barrel);
    bool InFlight(const RatKillTrigger* rat) const;
    // The nearest turn away among the rats of the group the camera faces, those in sight first.
    RatKillTrigger* ChooseRat();
    // The middle of the rat's head, when it has one that a bullet can hit.
    bool HeadCentre(const RatKillTrigger& rat, Platform::Vector3& centre);
    // The head volumes under each rat seen, found once per rat: a rat's tree keeps its heads.
    struct HeadList {
        Platform::ObjectId rat, root;
        std::size_t first, count;
    };
    const HeadList& HeadsOf(const RatKillTrigger& rat, const Platform::SceneObject& root);
    // The point to aim at: the head when the rat has one and it is in sight, else a point of the
    // body in sight, else one whose view a shot can clear, else the first tried. `cover` gets what
    // hides the rat when it is not in sight. With `head` false the head is not tried.
    Sight AimPoint(const RatKillTrigger& rat, Platform::Vector3& point, std::string* cover = nullptr,
                   bool head = true);
    bool HeadInSight(const RatKillTrigger& rat);
    // A new touch's aim: at the head or not, and where the release is to land off the point aimed at.
    void DrawAim();
    // The aim error to correct: towards the point aimed at, moved by the drawn release error.
    Platform::Vector2 ErrorTo(Platform::Vector3 point) const;
    bool Spread() const { return settings_.profile.aimSpread > 0.0f; }
    void CountRelease();
    static bool OnRat(const RatKillTrigger& rat);
    // Whether the aim ray meets something a bullet moves nearer than `within`.
    static bool OnLoose(float within);
    static bool RayOnHead();
    // The living rat the aim ray is on, if any.
    static const RatKillTrigger* RatOnRay();
    static bool WeaponReady();
    // Yaw and pitch in degrees from the camera's forward to `point`.
    static Platform::Vector2 AimError(Platform::Vector3 point);
    // Whether a point of the screen is where a touch reaches the look pad first.
    bool PadAt(Platform::Vector2 point);

    // The steps of a frame of aiming; none when the finger moves on towards its goal.
    bool KeepTarget(double now);
    void WatchTurn(const CameraMove& camera);
    View See(CameraMove& camera, bool hinted);
    std::optional<Next> AtEdge(Platform::InputSystem& input, const View& view, double now);
    std::optional<Next> AtGoal(Platform::InputSystem& input, const View& view, double now);
    // Whether a rat-aiming perfect player fires now.
    bool RatShotReady(const View& view, double now, const RatKillTrigger*& onRay);
    std::optional<Next> SetGoal(Platform::InputSystem& input, Platform::Vector2 error);
    void MoveFinger(Platform::InputSystem& input);
    // The barrel or rat aimed at is passed over by the next choices.
    void GiveUpOnAim();
    // Lifts the finger with the aim ray on `barrel_`.
    Next FireAtBarrel(Platform::InputSystem& input, double now);
    // Lifts the finger: the release fires; `at` is the rat the bullet goes to, if any.
    Next Fire(Platform::InputSystem& input, const RatKillTrigger* at, double now);
    Next FireAtAim(Platform::InputSystem& input, const RatKillTrigger* at, double now);

    const BotSettings& settings_;
    BotRandom& random_;
    BotStats& stats_;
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
    int shots_ = 0;
    std::vector<Platform::ObjectId> skipped_;  // rats out of reach of the last aims
    bool aimHead_ = true;                      // the current aim goes for the head when it is in sight
    bool headOption_ = false;                  // the current target's head was in sight when chosen
    Platform::Vector2 releaseOffset_{};        // degrees the release is to land off the point aimed at
    Platform::Vector3 aimedAt_{};              // the point last aimed at
    double notBefore_ = 0.0;                   // no touch on the look pad before this time
    Platform::ObjectId groupLevel_{};          // the level and group the reaction was drawn for
    int group_ = -1;
    // Buffers the scene is read through.
    std::vector<RatSighting> sightings_;
    std::vector<HeadShoot*> heads_;
    std::vector<HeadList> headLists_;
    std::vector<Platform::Ref<HeadShoot>> headRefs_;
    std::vector<Platform::ObjectId> victims_;
    std::vector<const Platform::Transform*> blastRats_;
    std::vector<Platform::RaycastResult> uiHits_;
};

}  // namespace Autoplay
