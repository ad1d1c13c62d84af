/*
 * Turns input events queued between frames into one state per frame. BeginFrame polls the source,
 * drops fingers that have reported their end, applies the queue in order, builds touches_ from
 * fingers_ and lets those touches drive mouse button 0. Queries read that result. Presses and
 * releases are stored as frame numbers and compared with frame_, so they lapse by themselves when
 * the frame advances.
 */
#include "platform/input/input_system.hpp"

#include <algorithm>

namespace Platform {

InputSystem::InputSystem(Engine& engine) : engine_(&engine) {
    queue_.reserve(32);
    applying_.reserve(32);
    fingers_.reserve(10);
    touches_.reserve(10);
    BindButton("Fire1", 0);
    BindButton("Fire2", 1);
    BindButton("Fire3", 2);
    EnterService(engine_->services().input, this, "InputSystem");
    engine_->AddSystem(this);
}

InputSystem::~InputSystem() {
    engine_->RemoveSystem(this);
    LeaveService(engine_->services().input, this);
}

InputSystem& InputSystem::Current() {
    return CurrentService(&EngineServices::input, "InputSystem");
}

// ---------------------------------------------------------------- driver side

void InputSystem::TouchDown(int fingerId, Vector2 position, TouchType type) {
    queue_.push_back({Kind::TouchDown, fingerId, position, type});
}
void InputSystem::TouchMove(int fingerId, Vector2 position) {
    // The type is a filler here and below: Apply reads it for TouchDown alone.
    queue_.push_back({Kind::TouchMove, fingerId, position, TouchType::Direct});
}
void InputSystem::TouchUp(int fingerId) {
    queue_.push_back({Kind::TouchUp, fingerId, {}, TouchType::Direct});
}
// Moves the finger and lifts it in one event; the overload without a position ends the touch where
// its last move left it.
void InputSystem::TouchUp(int fingerId, Vector2 position) {
    queue_.push_back({Kind::TouchUpAt, fingerId, position, TouchType::Direct});
}
void InputSystem::TouchCancel(int fingerId) {
    queue_.push_back({Kind::TouchCancel, fingerId, {}, TouchType::Direct});
}
void InputSystem::MouseMove(Vector2 position) {
    queue_.push_back({Kind::MouseMove, 0, position, TouchType::Direct});
}
void InputSystem::MouseDown(int button) {
    // Checked before queuing, because Apply indexes mouseButtons_ with the id unchecked.
    if (button < 0 || button >= kMouseButtons) return;
    queue_.push_back({Kind::MouseDown, button, {}, TouchType::Direct});
}
void InputSystem::MouseUp(int button) {
    if (button < 0 || button >= kMouseButtons) return;
    queue_.push_back({Kind::MouseUp, button, {}, TouchType::Direct});
}
void InputSystem::ButtonDown(std::string_view name) {
    // The name becomes an index now, so the queue holds no reference to the caller's string.
    // Entries are only ever appended, which keeps queued indices valid.
    queue_.push_back({Kind::ButtonDown, ButtonIndex(name, true), {}, TouchType::Direct});
}
void InputSystem::ButtonUp(std::string_view name) {
    queue_.push_back({Kind::ButtonUp, ButtonIndex(name, true), {}, TouchType::Direct});
}

void InputSystem::BindButton(std::string_view name, int mouseButton) {
    // A mouse button out of range unbinds the name: -1 fails the range check in the mouse queries
    // and reads as not pressed.
    buttons_[static_cast<std::size_t>(ButtonIndex(name, true))].mouseButton =
        mouseButton >= 0 && mouseButton < kMouseButtons ? mouseButton : -1;
}

int InputSystem::ButtonIndex(std::string_view name, bool create) {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].name == name) return static_cast<int>(i);
    if (!create) return -1;
    buttons_.push_back({std::string(name), {}, -1});
    return static_cast<int>(buttons_.size() - 1);
}

// Never adds a name, unlike the driver calls, so asking for an unknown button leaves the list
// alone.
const InputSystem::NamedButton* InputSystem::FindButton(std::string_view name) const {
    for (const auto& b : buttons_)
        if (b.name == name) return &b;
    return nullptr;
}

// ---------------------------------------------------------------- frame state

const Touch& InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= touchCount())
        throw IndexOutOfRangeError("touch index " + std::to_string(index) + " is out of range (touchCount " +
                                   std::to_string(touchCount()) + ")");
    return touches_[static_cast<std::size_t>(index)];
}

bool InputSystem::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && mouseButtons_[button].held;
}
bool InputSystem::GetMouseButtonDown(int button) const {
    // Before the first frame, frame_ and downFrame are both 0; built_ keeps an untouched button
    // from reading as pressed.
    return built_ && button >= 0 && button < kMouseButtons && mouseButtons_[button].downFrame == frame_;
}
bool InputSystem::GetMouseButtonUp(int button) const {
    return built_ && button >= 0 && button < kMouseButtons && mouseButtons_[button].upFrame == frame_;
}

bool InputSystem::GetButton(std::string_view name) const {
    const NamedButton* b = FindButton(name);
    return b && (b->key.held || GetMouseButton(b->mouseButton));
}
bool InputSystem::GetButtonDown(std::string_view name) const {
    const NamedButton* b = FindButton(name);
    return b && built_ && (b->key.downFrame == frame_ || GetMouseButtonDown(b->mouseButton));
}
bool InputSystem::GetButtonUp(std::string_view name) const {
    const NamedButton* b = FindButton(name);
    return b && built_ && (b->key.upFrame == frame_ || GetMouseButtonUp(b->mouseButton));
}

InputSystem::Finger* InputSystem::FindFinger(int id) {
    for (auto& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

bool InputSystem::IsIgnored(int id) const {
    return std::find(ignored_.begin(), ignored_.end(), id) != ignored_.end();
}

// The first lift decides: once ending has left Began, a cancel that follows an up changes nothing.
void InputSystem::Lift(Finger& f, TouchPhase how) {
    // A finger lifted in the frame it landed still reports Began first: the end shows next frame.
    if (f.ending == TouchPhase::Began) f.ending = how;
}

void InputSystem::Apply(const Pending& e, double now) {
    switch (e.kind) {
        case Kind::TouchDown: {
            if (FindFinger(e.id) || IsIgnored(e.id)) return;  // already down
            // An ignored id is remembered until its own up or cancel, so it does not turn into a
            // touch when the first finger lifts.
            if (!multiTouchEnabled() && !fingers_.empty()) {
                ignored_.push_back(e.id);
                return;
            }
            Finger f;
            f.id = e.id;
            f.position = f.reported = f.start = e.position;
            f.startTime = now;
            f.type = e.type;
            f.began = true;
            // With the default 0.5 s and 50 pixels, a first tap ending at 10.0 s at (100, 100) is
            // continued by a touch at 10.3 s at (130, 140), exactly 50 pixels away, which gets
            // count 2. At 10.6 s it would start again at 1.
            const bool continues = now - lastTapTime_ <= multiTapTime_ &&
                                   Vector2::Distance(e.position, lastTapPosition_) <= multiTapDistance_;
            f.tapCount = continues ? lastTapCount_ + 1 : 1;
            fingers_.push_back(f);
            return;
        }
        case Kind::TouchMove:
        case Kind::TouchUpAt: {
            Finger* f = FindFinger(e.id);
            if (!f) {
                if (e.kind == Kind::TouchUpAt) std::erase(ignored_, e.id);
                return;
            }
            if (f->ending != TouchPhase::Began) return;  // lifted: later moves are stale
            f->position = e.position;
            if (e.kind == Kind::TouchUpAt) Lift(*f, TouchPhase::Ended);
            return;
        }
        case Kind::TouchUp:
        case Kind::TouchCancel: {
            Finger* f = FindFinger(e.id);
            if (!f) {
                std::erase(ignored_, e.id);
                return;
            }
            Lift(*f, e.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled);
            return;
        }
        case Kind::MouseMove:
            mouse_ = e.position;
            return;
        case Kind::MouseDown:
            // Frame 7 with both a down and an up sets downFrame and upFrame to 7 and leaves held
            // false, so a click shorter than a frame still shows as pressed and released.
            mouseButtons_[e.id].Press(frame_);
            return;
        case Kind::MouseUp:
            mouseButtons_[e.id].Release(frame_);
            return;
        case Kind::ButtonDown:
            buttons_[static_cast<std::size_t>(e.id)].key.Press(frame_);
            return;
        case Kind::ButtonUp:
            buttons_[static_cast<std::size_t>(e.id)].key.Release(frame_);
            return;
    }
}

void InputSystem::BeginFrame(const TimeState& time) {
    // built_ lets the first call through even when the engine's frame number equals the initial 0.
    if (built_ && frame_ == time.frameCount) return;
    built_ = true;
    frame_ = time.frameCount;
    const double now = time.realtimeSinceStartup;
    const float dt = static_cast<float>(time.unscaledDeltaTime);

    // Must come before the swap below, so that what the source queues counts in this frame.
    if (source_) source_->Feed(*this, time);

    // Fingers that reported their end last frame are gone; the others start the frame unmoved.
    std::erase_if(fingers_, [](const Finger& f) { return f.retire; });
    for (auto& f : fingers_) {
        // Taken before the queue is applied, so the delta covers all of this frame's moves. Moves
        // made in the landing frame are already part of the Began position and appear in no delta.
        f.reported = f.position;
        f.began = false;
    }

    // Swapping hands the emptied buffer back to queue_, and both keep their capacity from frame to
    // frame.
    std::swap(queue_, applying_);
    for (const Pending& e : applying_) Apply(e, now);
    applying_.clear();

    if (!multiTouchEnabled() && fingers_.size() > 1) {
        // Switched off during a gesture: the first finger stays, the others are ignored.
        for (std::size_t i = 1; i < fingers_.size(); ++i)
            if (fingers_[i].ending == TouchPhase::Began) ignored_.push_back(fingers_[i].id);
        // Fingers are appended as they land and erasing keeps their order, so index 0 is the one
        // down longest. Those already lifted were not put in ignored_, since no further up would
        // take them out.
        fingers_.resize(1);
    }

    touches_.clear();
    for (auto& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = t.rawPosition = f.position;
        t.tapCount = f.tapCount;
        t.type = f.type;
        // Began wins over a lift in the same frame; ending stays set and is reported next frame.
        if (f.began) {
            t.phase = TouchPhase::Began;
        } else {
            // From (10, 10), moves to (14, 10) and (20, 10) in one frame give a delta of (10, 0)
            // and Moved. Going out and back to (10, 10) gives Stationary.
            t.deltaPosition = f.position - f.reported;
            t.deltaTime = dt;
            if (f.ending != TouchPhase::Began)
                t.phase = f.ending;
            else
                t.phase = f.position == f.reported ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Only marked here: the finger stays in fingers_ for the rest of this frame and is
            // erased when the next one begins.
            f.retire = true;
            // Compares landing with lift-off: down at 10.0 s, end reported at 10.4 s and 30 pixels
            // away is a tap under the defaults. Times are frame times, not those of the events.
            const bool tap = t.phase == TouchPhase::Ended && now - f.startTime <= multiTapTime_ &&
                             Vector2::Distance(f.position, f.start) <= multiTapDistance_;
            if (tap) {
                lastTapTime_ = now;
                lastTapPosition_ = f.position;
                lastTapCount_ = f.tapCount;
            } else {
                // A long press, a drag or a cancel breaks the chain: the distance from this time
                // exceeds any ordinary limit, so the next touch counts 1.
                lastTapTime_ = -1e300;
                lastTapCount_ = 0;
            }
        }
        touches_.push_back(t);
    }

    if (simulateMouse_) SimulateMouse();
}

void InputSystem::SimulateMouse() {
    for (const Touch& t : touches_) {
        // A held button 0 blocks adoption, so a finger cannot take over a press made with the real
        // mouse.
        if (mouseFinger_ < 0 && t.phase == TouchPhase::Began && !mouseButtons_[0].held)
            mouseFinger_ = t.fingerId;
        if (t.fingerId != mouseFinger_) continue;
        mouse_ = t.position;
        if (t.phase == TouchPhase::Began) {
            mouseButtons_[0].Press(frame_);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            mouseButtons_[0].Release(frame_);
            // A finger later in the list that landed this frame can take over at once; button 0
            // then reads as released and pressed in the same frame.
            mouseFinger_ = -1;
        }
    }
    if (mouseFinger_ >= 0 && !FindFinger(mouseFinger_)) mouseFinger_ = -1;
}

void InputSystem::OnPhase(EnginePhase phase, const TimeState& time) {
    if (phase == EnginePhase::FrameBegin) BeginFrame(time);
}

}  // namespace Platform
