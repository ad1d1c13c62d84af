#pragma once
// The touch input the game reads. On a device with touch input it is the engine's touch state;
// elsewhere one touch is made out of mouse button 0, so that touch-driven aiming can be driven
// with a mouse (and by the headless bot).
#include <optional>
#include <span>
#include <string_view>

#include "platform/core/math.hpp"
#include "platform/input/touch.hpp"

namespace InputWrapper {

using Touch = Platform::Touch;
using TouchPhase = Platform::TouchPhase;

class SimulateTouchWithMouse {
  public:
    // The single instance, created on first use; it lives for the process.
    static SimulateTouchWithMouse& Instance();

    const std::optional<Touch>& FakeTouch() const { return fakeTouch; }
    // Brings the simulated touch up to the current game clock; a no-op when the clock has not
    // moved since the last update, so every query in one frame or step sees the same touch.
    void update();

    // The phase for a mouse move of `delta` this frame, or none when button 0 is neither held
    // nor released this frame.
    static std::optional<TouchPhase> getPhase(Platform::Vector3 delta);
    static std::optional<Touch> createTouch(std::optional<TouchPhase> phase, Platform::Vector3 delta);

    // The simulated touch as a list of zero or one touches.
    std::span<const Touch> AsSpan() const;

    // Forgets the touch and the clock: a new engine's clock starts again at 0.
    void Reset();

  private:
    SimulateTouchWithMouse() = default;

    // Below any clock value, so the first query always updates.
    float lastUpdateTime = -1.0f;
    Platform::Vector3 prevMousePos{};
    std::optional<Touch> fakeTouch;
};

class Input {
  public:
    static bool touchSupported();
    // Updates the simulation and returns its current touch.
    static std::optional<Touch> fakeTouch();

    static bool GetButton(std::string_view buttonName);
    static bool GetButtonDown(std::string_view buttonName);
    static bool GetButtonUp(std::string_view buttonName);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static int touchCount();
    // With touch support, the engine's touch at `index`; otherwise the simulated touch whatever
    // the index. Throws IndexOutOfRangeError when there is no touch to give.
    static Touch GetTouch(int index);
    // Valid until the next input query or frame.
    static std::span<const Touch> touches();
};

}  // namespace InputWrapper
