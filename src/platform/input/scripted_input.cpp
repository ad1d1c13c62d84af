/*
 * Keeps a script as one list of actions sorted by time and plays it through the index next_. A
 * call to Feed first advances the moves already running and then fires the actions that have come
 * due, so a release sees the position its move has just reached. Pointer positions are remembered
 * here, since moves start from them and touch releases report them. Restart rewinds the play state
 * and keeps the actions.
 */
#include "platform/input/scripted_input.hpp"

#include <algorithm>

namespace Platform {

namespace {
constexpr double kTimeSlack =
    1e-9;  // frame times accumulate rounding; an action at 0.5 fires at 0.4999999999
}

ScriptedInput& ScriptedInput::Add(Action a) {
    // Stable by time: actions at the same time keep the order they were written in.
    auto it = std::upper_bound(actions_.begin(), actions_.end(), a.at,
                               [](double at, const Action& x) { return at < x.at; });
    // Taken before the insert, which may reallocate the list and invalidate the iterator.
    const auto index = static_cast<std::size_t>(it - actions_.begin());
    actions_.insert(it, a);
    if (index < next_) next_ = index;  // written into the past of a running script: fire it next
    return *this;
}

ScriptedInput& ScriptedInput::Press(double at, Vector2 position, int id) {
    return Add({Kind::Press, at, position, 0.0, id});
}
ScriptedInput& ScriptedInput::MoveTo(double at, Vector2 position, double duration, int id) {
    return Add({Kind::MoveTo, at, position, std::max(duration, 0.0), id});
}
ScriptedInput& ScriptedInput::Release(double at, int id) {
    return Add({Kind::Release, at, {}, 0.0, id});
}
ScriptedInput& ScriptedInput::Cancel(double at, int id) {
    return Add({Kind::Cancel, at, {}, 0.0, id});
}
ScriptedInput& ScriptedInput::Tap(double at, Vector2 position, double hold, int id) {
    Press(at, position, id);
    // With a hold of 0 both actions share one time and still fire press first, since Add keeps the
    // written order.
    return Release(at + std::max(hold, 0.0), id);
}
ScriptedInput& ScriptedInput::Drag(double at, Vector2 from, Vector2 to, double duration, int id) {
    Press(at, from, id);
    MoveTo(at, to, duration, id);
    return Release(at + std::max(duration, 0.0), id);
}

void ScriptedInput::Restart() {
    next_ = 0;
    moves_.clear();
    pointers_.clear();
    started_ = false;
    elapsed_ = 0.0;
    framesFed_ = 0;
}

// The reference points into pointers_ and holds until a call for an unknown pointer grows that
// vector.
Vector2& ScriptedInput::PositionOf(int id) {
    const int key = device_ == Device::Mouse ? 0 : id;  // one cursor for every mouse button
    for (auto& p : pointers_)
        if (p.id == key) return p.position;
    pointers_.push_back({key, {}});
    return pointers_.back().position;
}

bool ScriptedInput::Step(InputSystem& input, const Move& m, double t) {
    // A move starting at 0.1 for 0.5 is halfway, u = 0.5, at t = 0.35. A duration of 0 is finished
    // at once and avoids the division.
    const double u = m.duration > 0.0 ? std::clamp((t - m.start) / m.duration, 0.0, 1.0) : 1.0;
    const Vector2 p = u >= 1.0 ? m.to : Vector2::Lerp(m.from, m.to, static_cast<float>(u));
    Vector2& current = PositionOf(m.id);
    if (!(p == current)) {
        current = p;
        if (device_ == Device::Touch)
            input.TouchMove(m.id, p);
        else
            input.MouseMove(p);
    }
    return u >= 1.0;
}

void ScriptedInput::Fire(InputSystem& input, const Action& a, double t) {
    switch (a.kind) {
        case Kind::Press:
            PositionOf(a.id) = a.position;
            if (device_ == Device::Touch) {
                input.TouchDown(a.id, a.position);
            } else {
                input.MouseMove(a.position);
                input.MouseDown(a.id);
            }
            return;
        case Kind::MoveTo: {
            std::erase_if(moves_, [&](const Move& m) { return m.id == a.id; });
            // The move counts from the action's time rather than the frame's, so a late frame
            // lands partway along instead of delaying the whole move.
            const Move m{a.id, PositionOf(a.id), a.position, a.at, a.duration};
            if (!Step(input, m, t)) moves_.push_back(m);
            return;
        }
        case Kind::Release:
        case Kind::Cancel:
            std::erase_if(moves_, [&](const Move& m) { return m.id == a.id; });
            if (device_ == Device::Mouse)
                input.MouseUp(a.id);
            else if (a.kind == Kind::Release)
                input.TouchUp(a.id, PositionOf(a.id));
            else
                input.TouchCancel(a.id);
            return;
    }
}

void ScriptedInput::Feed(InputSystem& input, const TimeState& time) {
    if (!started_) {
        started_ = true;
        origin_ = time.realtimeSinceStartup;
    }
    // The counter is read before it is raised, which makes the first frame 0.
    const double t =
        clock_ == Clock::Frames ? static_cast<double>(framesFed_++) : time.realtimeSinceStartup - origin_;
    elapsed_ = t;
    for (std::size_t i = 0; i < moves_.size();) {
        if (Step(input, moves_[i], t))
            moves_.erase(moves_.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    while (next_ < actions_.size() && actions_[next_].at <= t + kTimeSlack) {
        // Copied and counted as played before it fires, so it stays valid even if actions_ grows
        // meanwhile.
        const Action a = actions_[next_++];
        Fire(input, a, t);
    }
}

}  // namespace Platform
