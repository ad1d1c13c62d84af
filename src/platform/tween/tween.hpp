#pragma once
// Tweens: values animated over time through a getter and a setter, and sequences of them.
//
//     Engine engine;
//     TweenEngine tweens(engine);  // stepped every frame; the engine's TweenEngine::Current()
//     timer = TweenEngine::Current()
//                 .Value(1.0f, 0.5f, 8.0f, [this](float v) { bar->SetFillAmount(v); })
//                 .SetEase(Ease::Linear)
//                 .OnComplete([this] { OnAmmoOut(); });
//     TweenEngine::Current().NewSequence(&transform())  // destroying the transform kills it
//         .Append(MoveYTo(transform(), y + 0.2f, 0.12f))
//         .Join(ShakeRotation(transform(), 0.5f, Vector3{0, 0, 5}, 7))
//         .AppendInterval(0.1f)
//         .AppendCallback([this] { Done(); });
//     timer.Kill();  // harmless once the tween has ended
//
// Rules:
// - A tween starts on the first step after its delay: it reads its start value then (not at
//   creation), so tweens chained in a sequence start from where the previous one left off.
// - Progress is eased; the last step writes the exact end value. A tween of duration 0 completes
//   at its first step. A tween created during a step (from a callback) first moves at the next.
// - Callbacks: OnStart once, when the tween starts; OnUpdate after every step that wrote a value;
//   OnComplete when it reaches its end; OnKill exactly once, when it leaves the engine: after it
//   completed, when it is killed, or when the sequence holding it leaves. Kill never runs
//   OnComplete; Kill(true) and Complete() jump to the end value first.
// - KillTarget (called by the engine when an object is destroyed) kills the tweens and sequences
//   with that target: kill callbacks run, completion callbacks do not. A tween with that target
//   inside a sequence is detached: it never writes again and the sequence plays on without it.
// - A tween inside a sequence is driven by it: its own delay becomes its offset in the sequence,
//   Complete on it does nothing, Kill detaches it. Only a tween or sequence that has not started
//   and is not in another sequence can be added; a started sequence takes no more items.
// - Handles (engine serial, slot index, generation) stay safe: once a tween has left the engine,
//   or its engine is gone, its handle reads as not active and every call on it does nothing.
// - A callback, getter or setter that throws is logged as an error; a throwing getter or setter
//   kills its tween, a throwing callback does not. Other tweens keep stepping either way.
// - Callbacks may create and kill tweens, their own included (not replace their own callback).
//   Slots are recycled from a pool and callables up to SmallFunction's inline capacity (three
//   pointers) are built in place without allocating: once the pool has grown to the peak number
//   of tweens, creating, stepping and ending tweens and sequences allocates nothing.
// - Tweens step in creation order, so of two tweens writing one value the newer one wins.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/engine_loop.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/tween/detail/tween_slots.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/small_function.hpp"
#include "platform/tween/tween_types.hpp"

namespace Platform {

// Calls shared by tween and sequence handles; setters return the handle for chaining.
template <class Self>
class TweenControls {
  public:
    // True while the tween is in the engine (waiting, playing, or held by a running sequence).
    bool IsActive() const;
    TweenId id() const { return id_; }
    // The engine holding the tween, or null once that engine is gone.
    TweenEngine* engine() const { return detail::FindTweenEngine(engineSerial_); }

    // Waits this long before starting. Ignored once started or added to a sequence.
    Self& SetDelay(float seconds);
    // loops < 0 repeats forever (inside a sequence: once). Ignored once started or in a sequence.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: advances by real time, unaffected by the time scale.
    Self& SetUpdate(bool independentOfTimeScale);
    // The key for KillTarget, CompleteTarget and IsTweening. An engine object as target (a
    // transform, a component, a scene object) kills the tween when it is destroyed.
    template <class T>
    Self& SetTarget(const T* target);
    Self& SetTarget(std::nullptr_t);
    template <class F>
    Self& OnStart(F&& callback);
    template <class F>
    Self& OnUpdate(F&& callback);
    template <class F>
    Self& OnComplete(F&& callback);
    template <class F>
    Self& OnKill(F&& callback);

    // complete: jump to the end first, with callbacks.
    void Kill(bool complete = false);
    // Jumps to the end value; the tween then leaves the engine (its kill callback runs).
    void Complete(bool withCallbacks = true);
    // Seconds, after the delay; infinity for endless loops.
    float Duration(bool includeLoops = true) const;

    constexpr bool operator==(const TweenControls& o) const {
        return engineSerial_ == o.engineSerial_ && id_ == o.id_;
    }

  protected:
    TweenControls() = default;
    TweenControls(std::uint32_t engineSerial, TweenId id) : engineSerial_(engineSerial), id_(id) {}

    std::uint32_t engineSerial_ = 0;
    TweenId id_{};
};

class Tween : public TweenControls<Tween> {
  public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // Plays backwards: jumps to the given end value now and animates to the current value.
    Tween& From();

  private:
    friend class TweenEngine;
    friend class Sequence;
    Tween(std::uint32_t engineSerial, TweenId id) : TweenControls(engineSerial, id) {}
};

class Sequence : public TweenControls<Sequence> {
  public:
    Sequence() = default;

    // Adds at the end of the sequence.
    Sequence& Append(const Tween& tween);
    Sequence& Append(const Sequence& sequence);
    // Starts together with the item appended or inserted last.
    Sequence& Join(const Tween& tween);
    Sequence& Join(const Sequence& sequence);
    // Starts at `time` seconds into the sequence.
    Sequence& Insert(float time, const Tween& tween);
    Sequence& Insert(float time, const Sequence& sequence);
    Sequence& AppendInterval(float seconds);
    // Shifts everything added so far by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float time, TweenCallback callback);

    operator Tween() const { return Tween(engineSerial_, id_); }

  private:
    friend class TweenEngine;
    Sequence(std::uint32_t engineSerial, TweenId id) : TweenControls(engineSerial, id) {}
};

// Steps every tween once per frame (after routines, before LateUpdate) and kills the tweens of
// an engine object when it is destroyed. Install one per engine, in one call:
//     Engine engine;
//     TweenEngine tweens(engine);  // attached, and in the engine's record until it dies
// It must die before the engine. A TweenEngine made without an engine is stepped by hand (Step)
// and reached only through itself.
class TweenEngine final : public EngineSystem {
  public:
    TweenEngine();
    // Attaches to `engine`.
    explicit TweenEngine(Engine& engine);
    // Detaches, and frees every tween without running callbacks.
    ~TweenEngine() override;
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // The tween engine attached to the current engine; throws ServiceMissingError when none is
    // (tweens made on a stand-in would never move).
    static TweenEngine& Current();

    // Steps with the frame's scaled and real durations, and kills the tweens of destroyed
    // objects; enters the engine's record of services (one tween engine per engine). Attaching
    // again moves the tween engine to the new engine.
    void Attach(Engine& engine);
    void Detach();
    Engine* attachedEngine() const { return attached_; }

    // Keeps `sequences` spare timelines with room for `items` tweens each, so that sequences
    // made later, up to that many alive at once, allocate nothing for their timelines.
    void ReserveSequences(std::size_t sequences, std::size_t items);

    void OnPhase(EnginePhase phase, const TimeState& time) override;
    void OnObjectDestroyed(Object& object) override;

    // Advances every tween by the scaled delta, or the real one for tweens that ignore the time
    // scale. Negative deltas count as 0.
    void Step(float scaledDelta, float unscaledDelta);

    // A tween of the getter's value type (float, int, Vector2, Vector3, Quaternion, Color) from
    // the value the getter gives when the tween starts to `end`. Quaternions take the shortest
    // path; ints are rounded to nearest.
    template <class G, class S>
    Tween To(G getter, S setter, detail::GetterResult<G> end, float duration);

    // A tween between two given values, handing each value to `setter`.
    template <class T, class S>
    Tween Value(T from, T to, float duration, S setter);

    // Calls `callback` after `delay` seconds.
    Tween DelayedCall(float delay, TweenCallback callback, bool independentOfTimeScale = false);

    // Shakes a rotation about its start value and ends exactly on it. strength: the largest
    // swing on each axis in degrees; vibrato: swings per second; randomness: 0 (regular) to 180
    // degrees; fadeOut: the swings shrink to nothing. Linear easing unless set otherwise; the
    // random draws come from the shared random source when the shake starts.
    template <class G, class S>
    Tween ShakeRotation(G getter, S setter, float duration, Vector3 strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true,
                        ShakeRandomness mode = ShakeRandomness::Full);

    Sequence NewSequence() { return NewSequenceFor(nullptr); }
    template <class T>
    Sequence NewSequence(const T* target) {
        return NewSequenceFor(detail::TargetKey(target));
    }

    // Kills the tweens and sequences with this target (complete: jumping to their end first).
    // Costs time in the number of tweens of that target, not of all tweens.
    template <class T>
    void KillTarget(const T* target, bool complete = false) {
        KillTargetKey(detail::TargetKey(target), complete);
    }
    void KillTarget(std::nullptr_t, bool = false) {}
    template <class T>
    void CompleteTarget(const T* target, bool withCallbacks = true) {
        CompleteTargetKey(detail::TargetKey(target), withCallbacks);
    }
    template <class T>
    bool IsTweening(const T* target) const {
        return IsTweeningKey(detail::TargetKey(target));
    }
    // Kills everything; returns how many tweens and sequences were killed.
    int KillAll(bool complete = false);

    // Tweens and sequences in the engine, those held by sequences included.
    int activeCount() const;

  private:
    template <class>
    friend class TweenControls;
    friend class Tween;
    friend class Sequence;
    struct Impl;

    Sequence NewSequenceFor(const void* target);
    void KillTargetKey(const void* target, bool complete);
    void CompleteTargetKey(const void* target, bool withCallbacks);
    bool IsTweeningKey(const void* target) const;

    // A new tween; the caller builds its getter and setter in place (the slot's are empty).
    // Sixteen bytes, so that it comes back in registers.
    struct NewTween {
        detail::TweenSlot* slot;
        TweenId id;
    };
    NewTween CreateTween(detail::ValueKind kind, TweenValue end, float duration);
    void SetShake(TweenId id, int vibrato, float randomness, bool fadeOut, ShakeRandomness mode);

    enum class Placement : std::uint8_t { Append, Join, Insert };
    // `itemSerial`: the engine of the item, which must be this one.
    void Add(TweenId sequence, Placement placement, float time, std::uint32_t itemSerial, TweenId item);
    void AddInterval(TweenId sequence, float seconds, bool prepend);
    void AddCallback(TweenId sequence, Placement placement, float time, TweenCallback callback);

    void SetTarget(TweenId id, const void* target);
    void SetFrom(TweenId id);
    // `slot`: the live slot at `index`.
    void Kill(detail::TweenSlot& slot, std::uint32_t index, bool complete);
    void Complete(TweenId id, bool withCallbacks);
    float Duration(TweenId id, bool includeLoops) const;

    std::unique_ptr<Impl> impl_;
    Engine* attached_ = nullptr;
    std::uint32_t serial_ = 0;
};

// ---- inline definitions ----

template <class G, class S>
Tween TweenEngine::To(G getter, S setter, detail::GetterResult<G> end, float duration) {
    using T = detail::GetterResult<G>;
    using Traits = detail::ValueTraits<T>;
    static_assert(std::is_invocable_v<S&, T>, "the setter must take the getter's value type");
    const NewTween n = CreateTween(Traits::kind, Traits::Pack(end), duration);
    n.slot->getter.EmplaceIntoEmpty([g = std::move(getter)]() mutable { return Traits::Pack(g()); });
    n.slot->setter.EmplaceIntoEmpty(
        [s = std::move(setter)](const TweenValue& v) mutable { s(Traits::Unpack(v)); });
    if constexpr (!TweenGetter::TriviallyStored<G> || !TweenSetter::TriviallyStored<S>) n.slot->heavy = true;
    return Tween(serial_, n.id);
}

template <class T, class S>
Tween TweenEngine::Value(T from, T to, float duration, S setter) {
    using Traits = detail::ValueTraits<T>;
    static_assert(std::is_invocable_v<S&, T>, "the setter must take the value type");
    const NewTween n = CreateTween(Traits::kind, Traits::Pack(to), duration);
    n.slot->start = Traits::Pack(from);
    n.slot->startSet = true;
    n.slot->setter.EmplaceIntoEmpty(
        [s = std::move(setter)](const TweenValue& v) mutable { s(Traits::Unpack(v)); });
    if constexpr (!TweenSetter::TriviallyStored<S>) n.slot->heavy = true;
    return Tween(serial_, n.id);
}

template <class G, class S>
Tween TweenEngine::ShakeRotation(G getter, S setter, float duration, Vector3 strength, int vibrato,
                                 float randomness, bool fadeOut, ShakeRandomness mode) {
    using Traits = detail::ValueTraits<Quaternion>;
    static_assert(std::is_same_v<detail::GetterResult<G>, Quaternion>, "a rotation shake reads a Quaternion");
    const NewTween n =
        CreateTween(detail::ValueKind::Shake, detail::ValueTraits<Vector3>::Pack(strength), duration);
    n.slot->getter.EmplaceIntoEmpty([g = std::move(getter)]() mutable { return Traits::Pack(g()); });
    n.slot->setter.EmplaceIntoEmpty(
        [s = std::move(setter)](const TweenValue& v) mutable { s(Traits::Unpack(v)); });
    if constexpr (!TweenGetter::TriviallyStored<G> || !TweenSetter::TriviallyStored<S>) n.slot->heavy = true;
    SetShake(n.id, vibrato, randomness, fadeOut, mode);
    return Tween(serial_, n.id);
}

template <class Self>
bool TweenControls<Self>::IsActive() const {
    return detail::FindTweenSlot(engineSerial_, id_) != nullptr;
}
template <class Self>
Self& TweenControls<Self>::SetDelay(float seconds) {
    if (detail::TweenSlot* s = detail::FindTweenSlot(engineSerial_, id_);
        s && !s->nested && !s->started && !(s->delayElapsed > 0.0))
        s->delay = detail::SanitizeSeconds(seconds);
    return static_cast<Self&>(*this);
}
template <class Self>
Self& TweenControls<Self>::SetLoops(int loops, LoopType type) {
    if (detail::TweenSlot* s = detail::FindTweenSlot(engineSerial_, id_); s && !s->nested && !s->started) {
        s->loops = loops < 0 ? -1 : loops < 1 ? 1 : loops;
        s->loopType = type;
    }
    return static_cast<Self&>(*this);
}
template <class Self>
Self& TweenControls<Self>::SetUpdate(bool independentOfTimeScale) {
    if (detail::TweenSlot* s = detail::FindTweenSlot(engineSerial_, id_))
        s->independent = independentOfTimeScale;
    return static_cast<Self&>(*this);
}
template <class Self>
template <class T>
Self& TweenControls<Self>::SetTarget(const T* target) {
    if (TweenEngine* e = engine()) e->SetTarget(id_, detail::TargetKey(target));
    return static_cast<Self&>(*this);
}
template <class Self>
Self& TweenControls<Self>::SetTarget(std::nullptr_t) {
    if (TweenEngine* e = engine()) e->SetTarget(id_, nullptr);
    return static_cast<Self&>(*this);
}
template <class Self>
template <class F>
Self& TweenControls<Self>::OnStart(F&& callback) {
    if (detail::TweenSlot* s = detail::FindTweenSlot(engineSerial_, id_))
        s->SetCallback(s->onStart, std::forward<F>(callback));
    return static_cast<Self&>(*this);
}
template <class Self>
template <class F>
Self& TweenControls<Self>::OnUpdate(F&& callback) {
    if (detail::TweenSlot* s = detail::FindTweenSlot(engineSerial_, id_))
        s->SetCallback(s->onUpdate, std::forward<F>(callback));
    return static_cast<Self&>(*this);
}
template <class Self>
template <class F>
Self& TweenControls<Self>::OnComplete(F&& callback) {
    if (detail::TweenSlot* s = detail::FindTweenSlot(engineSerial_, id_))
        s->SetCallback(s->onComplete, std::forward<F>(callback));
    return static_cast<Self&>(*this);
}
template <class Self>
template <class F>
Self& TweenControls<Self>::OnKill(F&& callback) {
    if (detail::TweenSlot* s = detail::FindTweenSlot(engineSerial_, id_)) {
        s->SetCallback(s->onKill, std::forward<F>(callback));
        s->heavy = true;
    }
    return static_cast<Self&>(*this);
}
template <class Self>
void TweenControls<Self>::Kill(bool complete) {
    const detail::LiveTweenEngine* e = detail::FindTweenEngineEntry(engineSerial_);
    if (detail::TweenSlot* s = e ? detail::FindTweenSlot(*e, id_) : nullptr)
        e->engine->Kill(*s, id_.index, complete);
}
template <class Self>
void TweenControls<Self>::Complete(bool withCallbacks) {
    if (TweenEngine* e = engine()) e->Complete(id_, withCallbacks);
}
template <class Self>
float TweenControls<Self>::Duration(bool includeLoops) const {
    const TweenEngine* e = engine();
    return e ? e->Duration(id_, includeLoops) : 0.0f;
}

inline Tween& Tween::SetEase(Ease ease) {
    if (detail::TweenSlot* s = detail::FindTweenSlot(engineSerial_, id_);
        s && s->kind == detail::SlotKind::Tween)
        s->ease = ease;
    return *this;
}
inline Tween& Tween::From() {
    if (TweenEngine* e = engine()) e->SetFrom(id_);
    return *this;
}

inline Sequence& Sequence::Append(const Tween& t) {
    if (TweenEngine* e = engine()) e->Add(id_, TweenEngine::Placement::Append, 0.0f, t.engineSerial_, t.id());
    return *this;
}
inline Sequence& Sequence::Append(const Sequence& s) {
    if (TweenEngine* e = engine()) e->Add(id_, TweenEngine::Placement::Append, 0.0f, s.engineSerial_, s.id());
    return *this;
}
inline Sequence& Sequence::Join(const Tween& t) {
    if (TweenEngine* e = engine()) e->Add(id_, TweenEngine::Placement::Join, 0.0f, t.engineSerial_, t.id());
    return *this;
}
inline Sequence& Sequence::Join(const Sequence& s) {
    if (TweenEngine* e = engine()) e->Add(id_, TweenEngine::Placement::Join, 0.0f, s.engineSerial_, s.id());
    return *this;
}
inline Sequence& Sequence::Insert(float time, const Tween& t) {
    if (TweenEngine* e = engine()) e->Add(id_, TweenEngine::Placement::Insert, time, t.engineSerial_, t.id());
    return *this;
}
inline Sequence& Sequence::Insert(float time, const Sequence& s) {
    if (TweenEngine* e = engine()) e->Add(id_, TweenEngine::Placement::Insert, time, s.engineSerial_, s.id());
    return *this;
}
inline Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenEngine* e = engine()) e->AddInterval(id_, seconds, false);
    return *this;
}
inline Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenEngine* e = engine()) e->AddInterval(id_, seconds, true);
    return *this;
}
inline Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (TweenEngine* e = engine())
        e->AddCallback(id_, TweenEngine::Placement::Append, 0.0f, std::move(callback));
    return *this;
}
inline Sequence& Sequence::InsertCallback(float time, TweenCallback callback) {
    if (TweenEngine* e = engine())
        e->AddCallback(id_, TweenEngine::Placement::Insert, time, std::move(callback));
    return *this;
}

}  // namespace Platform
