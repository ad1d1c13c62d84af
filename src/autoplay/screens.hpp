#pragma once
// The bot's hand between levels: taps and drags queued and played out frame by frame, where the
// interface's event system finds the element on top, and the answer to the screen on top (win,
// loot, offers, missions, the daily reward, the map and its store visit, failure, pause, menu).
#include <vector>

#include "autoplay/bot_settings.hpp"
#include "autoplay/store_policy.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/input/input_system.hpp"
#include "platform/ui/event_system.hpp"

namespace Platform {
class SceneObject;
}

namespace Autoplay {

class Bot;

class Screens {
  public:
    // What answering the screens did this frame: nothing was up, the store held the screen, or
    // another screen did.
    enum class Answer { None, Store, Screen };

    Screens(const BotSettings& settings, BotStats& stats);

    // Queues a touch on `element` at the middle of its rectangle, when it is on top there.
    bool Press(const Platform::SceneObject& element);
    // Queues a swipe from `from` to `to`, starting where `area` is on top.
    bool Drag(const Platform::SceneObject& area, Platform::Vector2 from, Platform::Vector2 to, int frames);
    // Plays one frame of the first queued touch; false when none is queued.
    bool FeedTap(Platform::InputSystem& input);
    bool tapsQueued() const { return !taps_.empty(); }
    // A screen is being answered.
    bool onScreen() const { return screen_ != Platform::ObjectId{}; }
    Answer Step(Bot& bot, double now);

  private:
    // A queued touch: a tap when `from` and `to` are the same point.
    struct Tap {
        Platform::Vector2 from;
        Platform::Vector2 to;
        int moveFrames;  // frames the finger takes from `from` to `to`
        int holdFrames;  // frames it then rests before the lift
        int frame;       // frames fed since the finger went down; -1 before
    };
    bool OnTop(const Platform::SceneObject& element, Platform::Vector2 at);
    // Presses the claim of the first mission whose reward waits; false when none is left.
    bool ClaimMission(Bot& bot);

    const BotSettings& settings_;
    BotStats& stats_;
    std::vector<Tap> taps_;
    std::vector<Platform::RaycastResult> hits_;
    // The screen being answered: when it came up, whether its offer was taken and when the last
    // press on it was.
    Platform::ObjectId screen_{};
    double screenSince_ = 0.0;
    bool offerTaken_ = false;
    double lastPress_ = 0.0;
    bool missionsSeen_ = false;              // on this visit of the map
    bool dailySeen_ = false;                 // likewise
    std::vector<std::size_t> doubledTried_;  // missions whose doubled claim was asked for
    StorePolicy store_;
};

}  // namespace Autoplay
