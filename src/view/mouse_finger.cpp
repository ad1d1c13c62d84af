/*
 * Queues mouse events as touches between frames and hands them to the input system in order when
 * Feed runs. down_ is shared by real presses and scripted taps, so a new touch cannot start while
 * one is held.
 */
#include "view/mouse_finger.hpp"

#include <SDL2/SDL.h>

#include "view/viewer.hpp"

namespace View {

Platform::Vector2 MouseFinger::ToScreen(int x, int y) const {
    int w = viewer_.width(), h = viewer_.height();
    if (SDL_Window* window = viewer_.window()) SDL_GetWindowSize(window, &w, &h);
    // Window size and picture size may differ. With a 640x360 window over a 1280x720 picture, the
    // top-left pixel (0, 0) maps to (1, 719); the half added aims at the pixel's centre.
    const float sx = w > 0 ? static_cast<float>(viewer_.width()) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(viewer_.height()) / static_cast<float>(h) : 1.0f;
    // SDL counts rows from the top; the screen's y runs up.
    return {(static_cast<float>(x) + 0.5f) * sx,
            static_cast<float>(viewer_.height()) - (static_cast<float>(y) + 0.5f) * sy};
}

bool MouseFinger::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // A second press while the finger is down is swallowed, though still reported as a
            // mouse event.
            if (event.button.button != SDL_BUTTON_LEFT || down_) return true;
            down_ = true;
            pending_.push_back({Kind::Down, ToScreen(event.button.x, event.button.y)});
            return true;
        case SDL_MOUSEMOTION:
            if (down_) pending_.push_back({Kind::Move, ToScreen(event.motion.x, event.motion.y)});
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !down_) return true;
            down_ = false;
            pending_.push_back({Kind::Up, ToScreen(event.button.x, event.button.y)});
            return true;
        default:
            return false;
    }
}

void MouseFinger::Tap(Platform::Vector2 screen) {
    if (down_) return;
    down_ = true;
    pending_.push_back({Kind::Down, screen});
    tapAt_ = screen;
    // Two feeds: the first delivers the touch down and leaves 1, the second reaches 0 and lifts.
    tapFrames_ = 2;
}

void MouseFinger::Feed(Platform::InputSystem& input, const Platform::TimeState&) {
    for (const Pending& p : pending_) switch (p.kind) {
            case Kind::Down:
                input.TouchDown(kFinger, p.at);
                break;
            case Kind::Move:
                input.TouchMove(kFinger, p.at);
                break;
            case Kind::Up:
                input.TouchUp(kFinger, p.at);
                break;
        }
    pending_.clear();
    // A tap lifts in the frame after it landed, as a real one does.
    if (tapFrames_ > 0 && --tapFrames_ == 0) {
        input.TouchUp(kFinger, tapAt_);
        // Cleared only at the lift, so presses and taps are refused until then.
        down_ = false;
    }
}

}  // namespace View
