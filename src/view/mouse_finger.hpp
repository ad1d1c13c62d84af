#pragma once
// The mouse as the one finger of a touch screen: a left press is a touch down, moving while
// pressed drags it, the release lifts it. The events come from SDL's queue and reach the game
// the way the bot's touches do, as an input source polled at the start of each frame.
#include <vector>

#include "platform/core/math.hpp"
#include "platform/input/input_system.hpp"

union SDL_Event;

namespace View {

class Viewer;

class MouseFinger final : public Platform::InputSource {
  public:
    static constexpr int kFinger = 0;

    // Window positions are mapped onto the viewer's picture, whatever the window's size.
    explicit MouseFinger(const Viewer& viewer) : viewer_(viewer) {}

    // Takes the mouse events; others are ignored. True when the event was the mouse's.
    bool Handle(const SDL_Event& event);
    // A quick touch at a screen point (y up), as a finger taps a button.
    void Tap(Platform::Vector2 screen);
    bool down() const { return down_; }

    void Feed(Platform::InputSystem& input, const Platform::TimeState& time) override;

  private:
    enum class Kind { Down, Move, Up };
    struct Pending {
        Kind kind;
        Platform::Vector2 at;
    };
    Platform::Vector2 ToScreen(int x, int y) const;

    const Viewer& viewer_;
    std::vector<Pending> pending_;
    bool down_ = false;
    Platform::Vector2 tapAt_{};
    int tapFrames_ = 0;  // feeds until a tap lifts
};

}  // namespace View
