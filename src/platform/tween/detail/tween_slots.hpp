#pragma once
// Internal: the tween engine's slot layout, its table of live engines and the value traits. The
// public header includes it only so that handle calls compile inline; nothing else outside
// src/platform/tween should include it.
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
#include "platform/tween/ease.hpp"
#include "platform/tween/small_function.hpp"
#include "platform/tween/tween_types.hpp"

namespace Platform {

namespace detail {

enum class ValueKind : std::uint8_t { None, Float, Int, Vector2, Vector3, Quaternion, Color, Shake };

template <class T>
struct ValueTraits;
template <>
struct ValueTraits<float> {
    static constexpr ValueKind kind = ValueKind::Float;
    static TweenValue Pack(float v) {
        TweenValue r{};
        r.f[0] = v;
        return r;
    }
    static float Unpack(const TweenValue& v) { return v.f[0]; }
};
template <>
struct ValueTraits<int> {
    static constexpr ValueKind kind = ValueKind::Int;
    static TweenValue Pack(int v) {
        TweenValue r{};
        r.i = v;
        return r;
    }
    static int Unpack(const TweenValue& v) { return v.i; }
};
template <>
struct ValueTraits<Vector2> {
    static constexpr ValueKind kind = ValueKind::Vector2;
    static TweenValue Pack(Vector2 v) { return {{{v.x, v.y, 0.0f, 0.0f}}}; }
    static Vector2 Unpack(const TweenValue& v) { return {v.f[0], v.f[1]}; }
};
template <>
struct ValueTraits<Vector3> {
    static constexpr ValueKind kind = ValueKind::Vector3;
    static TweenValue Pack(Vector3 v) { return {{{v.x, v.y, v.z, 0.0f}}}; }
    static Vector3 Unpack(const TweenValue& v) { return {v.f[0], v.f[1], v.f[2]}; }
};
template <>
struct ValueTraits<Quaternion> {
    static constexpr ValueKind kind = ValueKind::Quaternion;
    static TweenValue Pack(Quaternion q) { return {{{q.x, q.y, q.z, q.w}}}; }
    static Quaternion Unpack(const TweenValue& v) { return {v.f[0], v.f[1], v.f[2], v.f[3]}; }
};
template <>
struct ValueTraits<Color> {
    static constexpr ValueKind kind = ValueKind::Color;
    static TweenValue Pack(Color c) { return {{{c.r, c.g, c.b, c.a}}}; }
    static Color Unpack(const TweenValue& v) { return {v.f[0], v.f[1], v.f[2], v.f[3]}; }
};

template <class G>
using GetterResult = std::decay_t<std::invoke_result_t<G&>>;

// The key a target is filed under. Engine objects are keyed by their Object part, so that the
// engine's destruction notice (which hands over an Object) finds the tweens of a transform or a
// component whatever its class layout.
template <class T>
const void* TargetKey(const T* target) {
    if constexpr (std::is_base_of_v<Object, T>)
        return static_cast<const Object*>(target);
    else
        return target;
}

// Live tween engines by serial number. A handle keeps its engine's serial, never a pointer, so a
// handle outliving its engine (one killed from an OnDestroy during the engine's teardown) does
// nothing instead of touching freed memory.
// The entry also holds the engine's slot chunk table, so that a handle reaches its slot in
// a few loads.
struct TweenSlot;
struct LiveTweenEngine {
    TweenEngine* engine = nullptr;
    TweenSlot* const* chunks = nullptr;
    std::uint32_t serial = 0;
};
inline constexpr std::uint32_t kMaxTweenEngines = 64;
// A free entry k holds serial k + 1, which belongs to another entry, so that no handle (not
// even a default one, serial 0) matches it: a matching entry always has an engine.
constexpr LiveTweenEngine FreeTweenEngineEntry(std::uint32_t k) {
    return {nullptr, nullptr, k + 1};
}
constexpr std::array<LiveTweenEngine, kMaxTweenEngines> FreeTweenEngineEntries() {
    std::array<LiveTweenEngine, kMaxTweenEngines> entries{};
    for (std::uint32_t k = 0; k < kMaxTweenEngines; ++k) entries[k] = FreeTweenEngineEntry(k);
    return entries;
}
inline constinit std::array<LiveTweenEngine, kMaxTweenEngines> g_liveTweenEngines = FreeTweenEngineEntries();
// The entry of a live engine with this serial, or null.
inline const LiveTweenEngine* FindTweenEngineEntry(std::uint32_t serial) {
    const LiveTweenEngine& e = g_liveTweenEngines[serial % kMaxTweenEngines];
    if (e.serial != serial) return nullptr;
    if (!e.engine) __builtin_unreachable();
    return &e;
}
inline TweenEngine* FindTweenEngine(std::uint32_t serial) {
    const LiveTweenEngine* e = FindTweenEngineEntry(serial);
    return e ? e->engine : nullptr;
}

inline double SanitizeSeconds(float seconds) {
    return seconds > 0.0f && seconds <= std::numeric_limits<float>::max() ? static_cast<double>(seconds)
                                                                          : 0.0;
}

// ---- engine internals, declared here so that handle calls compile inline ----

inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
// Slots live in chunks that never move. Large ones (1.5 MB): a step over thousands of tweens
// walks large contiguous runs of slots far faster than many small blocks.
inline constexpr std::uint32_t kSlotChunkBits = 12;
inline constexpr std::uint32_t kSlotChunkSize = 1u << kSlotChunkBits;

enum class SlotState : std::uint8_t { Free, Live, Dying };
enum class SlotKind : std::uint8_t { Tween, Sequence };

// One entry of a sequence's timeline, kept sorted by start.
struct SequenceItem {
    std::uint32_t index;
    std::uint32_t generation;
    double start;
    double length;
};

// A tween or sequence. The generation changes when it leaves the engine, so a handle whose
// generation matches its slot's names a live tween. The first two cache lines hold all that the
// step of a started tween reads; the rest is read when a tween starts, ends, waits out its delay
// or is a sequence. Free slots keep every callable empty.
struct alignas(64) TweenSlot {
    std::uint32_t generation = 1;
    SlotState state = SlotState::Free;
    SlotKind kind = SlotKind::Tween;
    ValueKind value = ValueKind::None;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool started = false;
    bool completed = false;
    bool delayDone = false;
    bool independent = false;
    bool nested = false;
    bool startSet = false;     // the start value was given, not read when the tween starts
    bool plain = false;        // a started one-loop value tween, stepped by the short path
    double position = 0.0;     // played time after the delay, loops included
    double invDuration = 0.0;  // 1 / duration from the start on, so that a step divides nothing
    TweenValue start{};
    TweenValue end{};  // shakes: the strength
    TweenSetter setter;
    TweenCallback onUpdate;
    // Cold.
    double duration = 0.0;  // one loop
    double delayElapsed = 0.0;
    double delay = 0.0;
    std::int32_t loops = 1;      // < 0: endless
    std::int32_t loopIndex = 0;  // sequences: the loop being played
    TweenCallback onComplete;
    TweenGetter getter;
    TweenCallback onStart;
    TweenCallback onKill;
    const void* target = nullptr;
    std::uint32_t targetPrev = kNoSlot;
    std::uint32_t targetNext = kNoSlot;
    std::uint32_t nextFree = kNoSlot;
    // Ending it takes more than forgetting trivially held callables: one may need destroying, or
    // it has a kill callback or storage to give back (a sequence or a shake).
    bool heavy = false;
    // Sequences.
    std::vector<SequenceItem> items;
    double lastInsert = 0.0;
    // Shakes.
    std::vector<Vector3> keys;
    float randomness = 0.0f;
    int vibrato = 0;
    bool fadeOut = false;
    ShakeRandomness shakeMode = ShakeRandomness::Full;

    template <class F>
    void SetCallback(TweenCallback& c, F&& callback);
};

template <class F>
void TweenSlot::SetCallback(TweenCallback& c, F&& callback) {
    using D = std::decay_t<F>;
    if constexpr (TweenCallback::TriviallyStored<F> && !std::is_same_v<D, TweenCallback> &&
                  !std::is_same_v<D, std::nullptr_t>) {
        // What a light slot holds needs no destroying: no call through its table.
        if (heavy)
            c.Reset();
        else
            c.Forget();
        c.EmplaceIntoEmpty(std::forward<F>(callback));
    } else {
        c.Emplace(std::forward<F>(callback));
        if constexpr (!TweenCallback::TriviallyStored<F>) heavy = true;
    }
}

// The live slot a handle names, or null. A handle holding a live engine's serial was made by
// that engine, so its index is in range.
inline TweenSlot* FindTweenSlot(const LiveTweenEngine& e, TweenId id) {
    TweenSlot& s = e.chunks[id.index >> kSlotChunkBits][id.index & (kSlotChunkSize - 1)];
    return s.generation == id.generation ? &s : nullptr;
}
inline TweenSlot* FindTweenSlot(std::uint32_t serial, TweenId id) {
    const LiveTweenEngine* e = FindTweenEngineEntry(serial);
    return e ? FindTweenSlot(*e, id) : nullptr;
}

}  // namespace detail

}  // namespace Platform
