#pragma once
// Plays a timeline of pointer actions into an input system, frame by frame: for tests and bots.
//     ScriptedInput script;
//     script.Press(0.0, {100, 100}).MoveTo(0.1, {300, 100}, 0.5).Release(1.0);
//     input.SetSource(&script);
// Times are real seconds from the first frame the script is fed (that frame is time 0), or, on a
// frame clock, frames counted from that frame (durations too); an action happens in the first
// frame at or after its time. A move interpolates linearly from wherever the pointer is when it
// starts and reaches its target exactly in its last frame.
#include <cstdint>
#include <vector>

#include "platform/input/input_system.hpp"

namespace Platform {

class ScriptedInput final : public InputSource {
  public:
    // Touch scripts drive fingers (id = finger id); mouse scripts drive one cursor and its buttons
    // (id = mouse button).
    enum class Device { Touch, Mouse };
    // What the times of a script count: real seconds, or frames whatever their length.
    enum class Clock { Seconds, Frames };

    explicit ScriptedInput(Device device = Device::Touch, Clock clock = Clock::Seconds)
        : device_(device), clock_(clock) {}

    ScriptedInput& Press(double at, Vector2 position, int id = 0);
    ScriptedInput& MoveTo(double at, Vector2 position, double duration = 0.0, int id = 0);
    // A release stops any move of the same pointer that is still running.
    ScriptedInput& Release(double at, int id = 0);
    // Touch scripts only; on a mouse script it is a release.
    ScriptedInput& Cancel(double at, int id = 0);
    ScriptedInput& Tap(double at, Vector2 position, double hold = 0.0, int id = 0);
    // Press at `from`, move to `to` over `duration`, release there.
    ScriptedInput& Drag(double at, Vector2 from, Vector2 to, double duration, int id = 0);

    bool finished() const { return next_ >= actions_.size() && moves_.empty(); }
    // Script time of the last frame fed (seconds, or frames on a frame clock).
    double elapsed() const { return elapsed_; }
    // Plays again from the start at the next frame fed.
    void Restart();

    void Feed(InputSystem& input, const TimeState& time) override;

  private:
    enum class Kind { Press, MoveTo, Release, Cancel };
    struct Action {
        Kind kind;
        double at;
        Vector2 position;
        double duration;
        int id;
    };
    struct Move {
        int id;
        Vector2 from, to;
        double start, duration;
    };
    struct Pointer {
        int id;
        Vector2 position;
    };

    ScriptedInput& Add(Action a);
    Vector2& PositionOf(int id);
    void Fire(InputSystem& input, const Action& a, double t);
    bool Step(InputSystem& input, const Move& m, double t);

    Device device_;
    Clock clock_;
    std::uint64_t framesFed_ = 0;
    std::vector<Action> actions_;
    std::vector<Move> moves_;
    std::vector<Pointer> pointers_;
    std::size_t next_ = 0;
    bool started_ = false;
    double origin_ = 0.0;
    double elapsed_ = 0.0;
};

}  // namespace Platform
