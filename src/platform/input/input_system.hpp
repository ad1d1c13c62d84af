#pragma once
// The input state of one engine. The driver (tests, bots, a desktop window) queues raw events
// between frames; at the start of each frame they are turned into that frame's state: touches with
// phases, deltas and tap counts, mouse buttons held / pressed / released this frame, and named
// buttons. Pressed and released flags last exactly the frame they happened in.
//
// Rules worth knowing:
// - A finger that goes down and up before a frame runs is reported Began in that frame and Ended
//   in the next, so that every press is seen and every release follows it.
// - With multi-touch off (Engine::settings().multiTouchEnabled) only the first finger is
//   reported; fingers that land while it is down are ignored until they lift.
// - With mouse simulation on (the default), the finger that lands while mouse button 0 is up
//   drives button 0 and the mouse position until it lifts.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_loop.hpp"
#include "platform/input/touch.hpp"

namespace Platform {

class InputSystem;

// Something that queues events at the start of every frame (a scripted player, a bot).
class InputSource {
  public:
    virtual ~InputSource() = default;
    virtual void Feed(InputSystem& input, const TimeState& time) = 0;
};

class InputSystem final : public EngineSystem {
  public:
    static constexpr int kMouseButtons = 7;

    // Hooks itself into `engine` and enters its record of services (one per engine) until
    // destroyed.
    explicit InputSystem(Engine& engine);
    InputSystem() : InputSystem(Engine::Current()) {}
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The input the game reads: the current engine's; throws ServiceMissingError when none is
    // installed.
    static InputSystem& Current();

    // ---- driver side: applied at the start of the next frame, in the order queued
    void TouchDown(int fingerId, Vector2 position, TouchType type = TouchType::Direct);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId);
    void TouchUp(int fingerId, Vector2 position);
    void TouchCancel(int fingerId);
    void MouseMove(Vector2 position);
    void MouseDown(int button);
    void MouseUp(int button);
    void ButtonDown(std::string_view name);
    void ButtonUp(std::string_view name);
    // A named button that is also held while `mouseButton` is. "Fire1", "Fire2" and "Fire3" follow
    // mouse buttons 0, 1 and 2 from the start.
    void BindButton(std::string_view name, int mouseButton);

    // Polled at the start of every frame, before the queue is applied. Not owned; null for none.
    void SetSource(InputSource* source) { source_ = source; }
    InputSource* source() const { return source_; }

    bool touchSupported() const { return touchSupported_; }
    void SetTouchSupported(bool supported) { touchSupported_ = supported; }
    bool simulateMouseWithTouches() const { return simulateMouse_; }
    void SetSimulateMouseWithTouches(bool on) { simulateMouse_ = on; }
    bool multiTouchEnabled() const { return engine_->settings().multiTouchEnabled; }
    void SetMultiTouchEnabled(bool on) { engine_->settings().multiTouchEnabled = on; }
    // A new touch continues the tap count of the previous tap when it lands within `seconds` of
    // that tap's end and within `pixels` of its position. A tap is a touch no longer than
    // `seconds` that stayed within `pixels` of where it landed.
    void SetMultiTap(double seconds, float pixels) {
        multiTapTime_ = seconds;
        multiTapDistance_ = pixels;
    }

    // ---- this frame's state
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Throws IndexOutOfRangeError outside [0, touchCount()).
    const Touch& GetTouch(int index) const;
    std::span<const Touch> touches() const { return touches_; }

    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector3 mousePosition() const { return {mouse_.x, mouse_.y, 0.0f}; }

    // Unknown names read as not pressed.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    // Builds this frame's state; runs once per engine frame, whoever calls it first (this system
    // at FrameBegin, or a system that reads input in the same phase).
    void BeginFrame(const TimeState& time);
    void OnPhase(EnginePhase phase, const TimeState& time) override;

  private:
    enum class Kind : std::uint8_t {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchUpAt,
        TouchCancel,
        MouseMove,
        MouseDown,
        MouseUp,
        ButtonDown,
        ButtonUp
    };
    struct Pending {
        Kind kind;
        int id;  // finger, mouse button or named-button index
        Vector2 position;
        TouchType type;
    };
    struct Finger {
        int id = 0;
        Vector2 position{};
        Vector2 reported{};  // position reported in the previous frame
        Vector2 start{};
        double startTime = 0.0;
        int tapCount = 1;
        TouchType type = TouchType::Direct;
        bool began = false;                     // landed this frame
        TouchPhase ending = TouchPhase::Began;  // Ended or Canceled once lifted
        bool retire = false;                    // reported its end last frame
    };
    struct Key {
        bool held = false;
        std::uint32_t downFrame = 0;
        std::uint32_t upFrame = 0;
        void Press(std::uint32_t frame) {
            if (held) return;
            held = true;
            downFrame = frame;
        }
        void Release(std::uint32_t frame) {
            if (!held) return;
            held = false;
            upFrame = frame;
        }
    };
    struct NamedButton {
        std::string name;
        Key key;
        int mouseButton = -1;
    };

    int ButtonIndex(std::string_view name, bool create);
    const NamedButton* FindButton(std::string_view name) const;
    Finger* FindFinger(int id);
    bool IsIgnored(int id) const;
    static void Lift(Finger& f, TouchPhase how);
    void Apply(const Pending& e, double now);
    void SimulateMouse();

    Engine* engine_;
    InputSource* source_ = nullptr;
    bool touchSupported_ = true;
    bool simulateMouse_ = true;
    double multiTapTime_ = 0.5;
    float multiTapDistance_ = 50.0f;

    std::uint32_t frame_ = 0;  // engine frame whose state this is
    bool built_ = false;
    std::vector<Pending> queue_;
    std::vector<Pending> applying_;
    std::vector<Finger> fingers_;
    std::vector<int> ignored_;
    std::vector<Touch> touches_;
    Key mouseButtons_[kMouseButtons];
    Vector2 mouse_{};
    int mouseFinger_ = -1;  // the finger that drives simulated button 0, or -1
    std::vector<NamedButton> buttons_;
    double lastTapTime_ = -1e300;
    Vector2 lastTapPosition_{};
    int lastTapCount_ = 0;
};

}  // namespace Platform
