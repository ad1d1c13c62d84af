#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/tween/tween.hpp"

namespace Platform {
namespace {

using detail::ValueKind;
using Slot = detail::TweenSlot;
using State = detail::SlotState;
using Kind = detail::SlotKind;
using Item = detail::SequenceItem;

constexpr std::uint32_t kNone = detail::kNoSlot;
constexpr std::uint32_t kChunkBits = detail::kSlotChunkBits;
constexpr std::uint32_t kChunkSize = detail::kSlotChunkSize;
constexpr std::size_t kSpareSequences = 8;
constexpr std::size_t kSpareSequenceItems = 16;
// A position this close to an end counts as on it, so that float frame times adding up to a
// duration complete on that frame and not one frame later.
constexpr double kTimeEpsilon = 1e-5;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr std::size_t kPrefetchAhead = 8;

// What a step of a plain tween reads.
constexpr std::size_t kHotBytes = offsetof(Slot, duration);
static_assert(kHotBytes <= 128, "the hot part of a slot spans two cache lines");

double Total(const Slot& s) {
    if (s.duration <= 0.0) return 0.0;
    if (s.loops < 0) return kInfinity;
    return s.duration * s.loops;
}

std::uint32_t NextGeneration(std::uint32_t g) {
    return g == 0xFFFFFFFFu ? 1u : g + 1u;
}

double Sanitize(float seconds) {
    return detail::SanitizeSeconds(seconds);
}

// Open-addressing map from a target to the newest tween of that target; the tweens of one target
// are chained through their slots. No allocation once the table has grown to the peak number of
// distinct targets.
class TargetIndex {
  public:
    TargetIndex() { buckets_.resize(64); }

    std::uint32_t Head(const void* key) const {
        if (!key) return kNone;
        const std::size_t i = Probe(key);
        return buckets_[i].key ? buckets_[i].head : kNone;
    }

    // Makes `head` the key's head in one probe; returns the head it replaces, or kNone.
    std::uint32_t Push(const void* key, std::uint32_t head) {
        std::size_t i = Probe(key);
        if (buckets_[i].key) {
            const std::uint32_t old = buckets_[i].head;
            buckets_[i].head = head;
            return old;
        }
        if ((count_ + 1) * 4 > buckets_.size() * 3) {
            Grow();
            i = Probe(key);
        }
        buckets_[i] = {key, head};
        ++count_;
        return kNone;
    }

    // kNone removes the key.
    void SetHead(const void* key, std::uint32_t head) {
        std::size_t i = Probe(key);
        if (buckets_[i].key) {
            if (head == kNone)
                Erase(i);
            else
                buckets_[i].head = head;
            return;
        }
        if (head == kNone) return;
        if ((count_ + 1) * 4 > buckets_.size() * 3) {
            Grow();
            i = Probe(key);
        }
        buckets_[i] = {key, head};
        ++count_;
    }

  private:
    struct Bucket {
        const void* key = nullptr;
        std::uint32_t head = kNone;
    };

    std::size_t Home(const void* key) const {
        const auto h =
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> 32) & (buckets_.size() - 1);
    }
    // The bucket holding `key`, or the empty bucket where it would go.
    std::size_t Probe(const void* key) const {
        const std::size_t mask = buckets_.size() - 1;
        std::size_t i = Home(key);
        while (buckets_[i].key && buckets_[i].key != key) i = (i + 1) & mask;
        return i;
    }
    // Backward-shift deletion keeps probe chains intact without tombstones.
    void Erase(std::size_t i) {
        const std::size_t mask = buckets_.size() - 1;
        std::size_t j = i;
        for (;;) {
            j = (j + 1) & mask;
            if (!buckets_[j].key) break;
            const std::size_t k = Home(buckets_[j].key);
            const bool stays = i <= j ? (i < k && k <= j) : (i < k || k <= j);
            if (!stays) {
                buckets_[i] = buckets_[j];
                i = j;
            }
        }
        buckets_[i] = {};
        --count_;
    }
    void Grow() {
        std::vector<Bucket> old(buckets_.size() * 2);
        old.swap(buckets_);
        for (const Bucket& b : old)
            if (b.key) buckets_[Probe(b.key)] = b;
    }

    std::vector<Bucket> buckets_;
    std::size_t count_ = 0;
};

TweenValue Lerp(ValueKind kind, const TweenValue& a, const TweenValue& b, float e) {
    TweenValue v{};
    switch (kind) {
        case ValueKind::Float:
            v.f[0] = a.f[0] + (b.f[0] - a.f[0]) * e;
            break;
        case ValueKind::Int:
            v.i = static_cast<int>(
                std::lround(static_cast<double>(a.i) + (static_cast<double>(b.i) - a.i) * e));
            break;
        case ValueKind::Vector2:
        case ValueKind::Vector3:
        case ValueKind::Color:
            for (int k = 0; k < 4; ++k) v.f[k] = a.f[k] + (b.f[k] - a.f[k]) * e;
            break;
        case ValueKind::Quaternion: {
            using Q = detail::ValueTraits<Quaternion>;
            v = Q::Pack(Quaternion::SlerpUnclamped(Q::Unpack(a), Q::Unpack(b), e));
            break;
        }
        case ValueKind::None:
        case ValueKind::Shake:
            break;
    }
    return v;
}

// Draws the swings of a shake: key 0 and the last key are the rest position.
void MakeShakeKeys(Slot& s) {
    const Vector3 strength = detail::ValueTraits<Vector3>::Unpack(s.end);
    const int n = std::max(2, static_cast<int>(std::lround(s.vibrato * s.duration)));
    s.keys.assign(static_cast<std::size_t>(n) + 1, Vector3{});
    RandomSource& random = Random::Shared();
    const float u = s.randomness / 180.0f;
    float sign[3];
    for (float& g : sign) g = random.Value() < 0.5f ? -1.0f : 1.0f;
    for (int k = 1; k < n; ++k) {
        const float amplitude = s.fadeOut ? static_cast<float>(n - k) / static_cast<float>(n) : 1.0f;
        const float alternate = (k & 1) ? 1.0f : -1.0f;
        float swing[3];
        for (int a = 0; a < 3; ++a) {
            const float r = s.shakeMode == ShakeRandomness::Harmonic
                                ? alternate * (1.0f - 0.5f * u * random.Value())
                                : (1.0f - u) * alternate + u * random.Range(-1.0f, 1.0f);
            swing[a] = sign[a] * r * amplitude;
        }
        s.keys[static_cast<std::size_t>(k)] = {strength.x * swing[0], strength.y * swing[1],
                                               strength.z * swing[2]};
    }
}

Quaternion SampleShake(const Slot& s, float e) {
    const int n = static_cast<int>(s.keys.size()) - 1;
    const float x = Mathf::Clamp01(e) * static_cast<float>(n);
    const int k = std::min(static_cast<int>(x), n - 1);
    float f = x - static_cast<float>(k);
    f = f * f * (3.0f - 2.0f * f);
    const Vector3 offset = Vector3::LerpUnclamped(s.keys[static_cast<std::size_t>(k)],
                                                  s.keys[static_cast<std::size_t>(k) + 1], f);
    return detail::ValueTraits<Quaternion>::Unpack(s.start) * Quaternion::Euler(offset);
}

}  // namespace

struct TweenEngine::Impl {
    std::uint32_t serial = 0;
    std::vector<std::unique_ptr<Slot[]>> chunks;
    // The engine's entry among the live engines points here, for the handles.
    std::vector<Slot*> chunkTable;
    std::uint32_t slotCount = 0;
    std::uint32_t freeHead = kNone;
    // Top-level tweens and sequences in creation order; entries of tweens that left go stale
    // and are compacted by the next step.
    std::vector<TweenId> active;
    std::size_t stale = 0;
    TargetIndex targets;
    // Slots whose callables are destroyed once no engine call is running, so that a callback
    // can kill its own tween (or its sequence) safely.
    std::vector<std::uint32_t> pendingFree;
    std::vector<std::vector<Item>> itemPool;
    std::vector<std::vector<Vector3>> keyPool;
    // Work lists of target and bulk operations, used as a stack so that they can nest.
    std::vector<TweenId> scratch;
    int busy = 0;
    bool stepping = false;
    int live = 0;

    struct Busy {
        Impl& im;
        explicit Busy(Impl& i) : im(i) { ++im.busy; }
        ~Busy() {
            if (--im.busy == 0) im.FlushFrees();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };

    Slot& S(std::uint32_t i) const { return chunkTable[i >> kChunkBits][i & (kChunkSize - 1)]; }

    // Ids come from handles of this engine or from its own lists, so the index is in range;
    // a slot's generation changes when it leaves, so a matching one is live.
    Slot* Find(TweenId id) {
        Slot& s = S(id.index);
        return s.generation == id.generation ? &s : nullptr;
    }
    const Slot* Find(TweenId id) const { return const_cast<Impl*>(this)->Find(id); }

    void Prefetch(std::uint32_t i) const {
        const char* p = reinterpret_cast<const char*>(&S(i));
        for (std::size_t b = 0; b < kHotBytes; b += 64) __builtin_prefetch(p + b);
    }

    bool IsTopLevel(TweenId e) {
        const Slot& s = S(e.index);
        return s.generation == e.generation && s.state == State::Live && !s.nested;
    }

    // ---- slots ----

    // A new chunk of free slots, the first of them on top of the free list.
    [[gnu::noinline]] void Grow() {
        chunks.push_back(std::make_unique<Slot[]>(kChunkSize));
        chunkTable.push_back(chunks.back().get());
        detail::g_liveTweenEngines[serial % detail::kMaxTweenEngines].chunks = chunkTable.data();
        const std::uint32_t base = slotCount;
        slotCount += kChunkSize;
        // Each slot is in these lists at most once: room for all of them now, none later.
        pendingFree.reserve(slotCount);
        itemPool.reserve(slotCount);
        keyPool.reserve(slotCount);
        for (std::uint32_t j = kChunkSize; j-- > 0;) {
            S(base + j).nextFree = freeHead;
            freeHead = base + j;
        }
    }

    // Sequence timelines and shake keys keep their storage in pools when their slot is freed, so
    // that a slot reused for another kind of tween costs no allocation.
    template <class T>
    static void Take(std::vector<std::vector<T>>& pool, std::vector<T>& v) {
        if (pool.empty() || v.capacity() > 0) return;
        v.swap(pool.back());
        pool.pop_back();
    }
    template <class T>
    static void GiveBack(std::vector<std::vector<T>>& pool, std::vector<T>& v) {
        if (v.capacity() == 0) return;
        v.clear();
        pool.push_back(std::move(v));
    }

    // Whether a tween can be created with no allocation.
    bool CreateIsPlain() const {
        return freeHead != kNone &&
               active.end() != active.begin() + static_cast<std::ptrdiff_t>(active.capacity());
    }
    [[gnu::noinline]] void PrepareCreate() {
        if (freeHead == kNone) Grow();
        if (active.size() == active.capacity())
            active.reserve(std::max<std::size_t>(64, active.capacity() * 2));
    }

    // A free slot holds empty callables, no target and no links (see Free and Unlink). Calls
    // nothing once prepared, so that creating a tween is a leaf function.
    NewTween Create(Kind kind, ValueKind value, double duration) {
        if (!CreateIsPlain()) [[unlikely]]
            PrepareCreate();
        return CreatePrepared(kind, value, duration);
    }
    [[gnu::always_inline]] NewTween CreatePrepared(Kind kind, ValueKind value, double duration) {
        const std::uint32_t i = freeHead;
        Slot& s = S(i);
        freeHead = s.nextFree;
        if (kind == Kind::Sequence) {
            TakeItems(s);
            s.heavy = true;
        }
        s.state = State::Live;
        s.kind = kind;
        s.value = value;
        s.ease = value == ValueKind::Shake ? Ease::Linear : kDefaultEase;
        s.loopType = LoopType::Restart;
        s.started = s.completed = s.delayDone = s.independent = s.nested = s.startSet = s.plain = false;
        s.position = 0.0;
        s.start = s.end = TweenValue{};
        s.duration = duration;
        s.delayElapsed = s.delay = 0.0;
        s.loops = 1;
        s.loopIndex = 0;
        if (kind == Kind::Sequence) s.lastInsert = 0.0;
        ++live;
        const TweenId id{i, s.generation};
        if (active.size() >= active.capacity()) __builtin_unreachable();
        active.push_back(id);
        return {&s, id};
    }

    [[gnu::noinline]] NewTween CreateTweenAfterPreparing(ValueKind value, TweenValue end, double duration) {
        PrepareCreate();
        return CreateTweenPrepared(value, end, duration);
    }
    [[gnu::always_inline]] NewTween CreateTweenPrepared(ValueKind value, TweenValue end, double duration) {
        const NewTween n = CreatePrepared(Kind::Tween, value, duration);
        n.slot->end = end;
        return n;
    }

    [[gnu::noinline]] void TakeItems(Slot& s) { Take(itemPool, s.items); }

    [[gnu::noinline]] void Compact() {
        std::size_t w = 0;
        for (std::size_t r = 0; r < active.size(); ++r)
            if (IsTopLevel(active[r])) active[w++] = active[r];
        active.resize(w);
        stale = 0;
    }

    // The slot no longer steps on its own (its state already says so). Outside a step, stale
    // entries at the end of the list go at once, so that creating and killing a tween costs no
    // list growth, and the list is compacted once it is mostly stale.
    void DropActive(std::uint32_t i) {
        // Usually the newest entry, popped without a look at its slot. (Should that entry be an
        // older stale one of the same slot, popping it and leaving this one stale evens out.)
        if (stepping || active.empty() || active.back().index != i) {
            ++stale;
            if (stepping) return;
            if (stale > 64 && stale * 2 > active.size()) [[unlikely]] {
                Compact();
                return;
            }
        } else {
            active.pop_back();
        }
        while (!active.empty() && !IsTopLevel(active.back())) {
            active.pop_back();
            --stale;
        }
    }

    void FlushFrees() {
        while (!pendingFree.empty()) {
            const std::uint32_t i = pendingFree.back();
            pendingFree.pop_back();
            Free(i);
        }
    }

    [[gnu::always_inline]] void ReleaseHeavy(Slot& s) {
        s.heavy = false;
        GiveBack(itemPool, s.items);
        GiveBack(keyPool, s.keys);
        s.setter.Reset();
        s.getter.Reset();
        s.onUpdate.Reset();
        s.onComplete.Reset();
        s.onStart.Reset();
        s.onKill.Reset();
    }

    // A slot that has left the engine goes back to the pool.
    [[gnu::always_inline]] void Free(std::uint32_t i) {
        Slot& s = S(i);
        if (s.heavy) [[unlikely]]
            ReleaseHeavy(s);
        else
            ForgetCallables(s);
        PushFree(s, i);
    }

    // A light slot's callables hold nothing that needs destroying.
    [[gnu::always_inline]] static void ForgetCallables(Slot& s) {
        s.setter.Forget();
        s.getter.Forget();
        s.onUpdate.Forget();
        s.onComplete.Forget();
        s.onStart.Forget();
        s.onKill.Forget();
    }

    [[gnu::always_inline]] void PushFree(Slot& s, std::uint32_t i) {
        s.state = State::Free;
        s.nextFree = freeHead;
        freeHead = i;
    }

    // ---- targets ----

    void Link(std::uint32_t i) {
        Slot& s = S(i);
        if (!s.target) return;
        const std::uint32_t head = targets.Push(s.target, i);
        s.targetPrev = kNone;
        s.targetNext = head;
        if (head != kNone) S(head).targetPrev = i;
    }

    [[gnu::always_inline]] void Unlink(std::uint32_t i) {
        Slot& s = S(i);
        if (!s.target) return;
        if (s.targetPrev != kNone)
            S(s.targetPrev).targetNext = s.targetNext;
        else
            targets.SetHead(s.target, s.targetNext);
        if (s.targetNext != kNone) S(s.targetNext).targetPrev = s.targetPrev;
        s.targetPrev = s.targetNext = kNone;
        s.target = nullptr;
    }

    // Pushes the tweens of `target`, oldest last; returns where they start.
    std::size_t Gather(const void* target) {
        const std::size_t base = scratch.size();
        for (std::uint32_t i = targets.Head(target); i != kNone; i = S(i).targetNext)
            scratch.push_back({i, S(i).generation});
        return base;
    }

    // ---- callbacks ----

    static void LogFailure(std::string_view what, const char* message) {
        std::string line = "Tween ";
        line += what;
        line += " failed: ";
        line += message;
        Log::Error(line);
    }

    template <class F>
    static bool Guarded(std::string_view what, F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            LogFailure(what, e.what());
        } catch (...) {
            LogFailure(what, "unknown exception");
        }
        return false;
    }

    static void Invoke(const TweenCallback& callback, std::string_view what) {
        Guarded(what, [&] { callback(); });
    }

    // A throwing setter or getter kills its tween: it would most likely throw again every frame.
    bool Write(std::uint32_t i, const TweenValue& v) {
        Slot& s = S(i);
        if (!s.setter) return true;
        if (Guarded("setter", [&] { s.setter(v); })) return true;
        KillSlot(i);
        return false;
    }

    bool Read(std::uint32_t i, TweenValue& out) {
        Slot& s = S(i);
        if (!s.getter) return true;
        if (Guarded("getter", [&] { out = s.getter(); })) return true;
        KillSlot(i);
        return false;
    }

    // ---- playing ----

    void Begin(std::uint32_t i, bool callbacks) {
        Slot& s = S(i);
        s.started = true;
        s.invDuration = s.duration > 0.0 ? 1.0 / s.duration : 0.0;
        if (s.kind == Kind::Tween && !s.startSet && !Read(i, s.start)) return;
        if (s.value == ValueKind::Shake) {
            Take(keyPool, s.keys);
            MakeShakeKeys(s);
        }
        if (callbacks && s.onStart) Invoke(s.onStart, "OnStart callback");
    }

    TweenValue FinalValue(const Slot& s) const {
        if (s.value == ValueKind::Shake) return s.start;
        if (s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0) return s.start;
        return s.end;
    }

    void Finish(std::uint32_t i, bool callbacks) {
        Slot& s = S(i);
        s.completed = true;
        if (s.value != ValueKind::None && !Write(i, FinalValue(s))) return;
        if (callbacks && s.onUpdate) {
            Invoke(s.onUpdate, "OnUpdate callback");
            if (s.state != State::Live) return;
        }
        if (callbacks && s.onComplete) Invoke(s.onComplete, "OnComplete callback");
    }

    // Moves a tween or sequence to `to` seconds of played time.
    void Advance(std::uint32_t i, double to, bool callbacks) {
        Slot& s = S(i);
        const double total = Total(s);
        if (to >= total - kTimeEpsilon) to = total;
        if (!s.started) {
            Begin(i, callbacks);
            if (s.state != State::Live) return;
        }
        if (s.kind == Kind::Sequence) {
            AdvanceSequence(i, to, total, callbacks);
            return;
        }
        s.position = to;
        if (to >= total) {
            Finish(i, callbacks);
            return;
        }
        float t;
        if (s.loops == 1) {
            t = static_cast<float>(to * s.invDuration);
        } else {
            const double loop = std::floor(to * s.invDuration);
            t = static_cast<float>((to - loop * s.duration) * s.invDuration);
            if (s.loopType == LoopType::Yoyo && static_cast<std::int64_t>(loop) % 2 == 1) t = 1.0f - t;
        }
        const float e = Evaluate(s.ease, t);
        if (s.value != ValueKind::None) {
            const TweenValue v = s.value == ValueKind::Shake
                                     ? detail::ValueTraits<Quaternion>::Pack(SampleShake(s, e))
                                     : Lerp(s.value, s.start, s.end, e);
            if (!Write(i, v)) return;
        }
        if (callbacks && s.onUpdate) Invoke(s.onUpdate, "OnUpdate callback");
    }

    void AdvanceSequence(std::uint32_t i, double to, double total, bool callbacks) {
        Slot& s = S(i);
        const double d = s.duration;
        double local = 0.0;
        if (d > 0.0) {
            std::int64_t loop;
            if (to >= total) {
                loop = s.loops - 1;
                local = d;
            } else {
                loop = static_cast<std::int64_t>(std::floor(to / d));
                local = to - static_cast<double>(loop) * d;
            }
            while (s.loopIndex < loop) {
                RunTimeline(i, d, callbacks);
                if (s.state != State::Live) return;
                ++s.loopIndex;
                Rewind(s);
            }
        }
        s.position = to;
        RunTimeline(i, local, callbacks);
        if (s.state != State::Live) return;
        if (to >= total) {
            FinishSequence(i, callbacks);
            return;
        }
        if (callbacks && s.onUpdate) Invoke(s.onUpdate, "OnUpdate callback");
    }

    void FinishSequence(std::uint32_t i, bool callbacks) {
        Slot& s = S(i);
        s.completed = true;
        if (callbacks && s.onUpdate) {
            Invoke(s.onUpdate, "OnUpdate callback");
            if (s.state != State::Live) return;
        }
        if (callbacks && s.onComplete) Invoke(s.onComplete, "OnComplete callback");
    }

    // Moves every item that has begun by `at` seconds into the sequence's loop, in start order,
    // so that an item reads its start value after the items before it have written theirs.
    void RunTimeline(std::uint32_t i, double at, bool callbacks) {
        Slot& s = S(i);
        for (std::size_t k = 0; k < s.items.size(); ++k) {
            const Item it = s.items[k];
            if (at + kTimeEpsilon < it.start) break;
            const Slot& c = S(it.index);
            if (c.generation != it.generation || c.state != State::Live || c.completed) continue;
            Advance(it.index, std::clamp(at - it.start, 0.0, it.length), callbacks);
            if (s.state != State::Live) return;
        }
    }

    // A new loop: items replay from the start values they read the first time.
    void Rewind(Slot& s) {
        for (const Item& it : s.items) {
            Slot& c = S(it.index);
            if (c.generation != it.generation || c.state != State::Live) continue;
            c.completed = false;
            c.position = 0.0;
            c.loopIndex = 0;
            if (c.kind == Kind::Sequence) Rewind(c);
        }
    }

    void StepTop(std::uint32_t i, double dt) {
        Slot& s = S(i);
        if (!s.delayDone) {
            s.delayElapsed += dt;
            if (s.delayElapsed + kTimeEpsilon < s.delay) return;
            s.delayDone = true;
            dt = std::max(0.0, s.delayElapsed - s.delay);
        }
        Advance(i, s.position + dt, true);
        if (s.state != State::Live) return;
        if (s.completed) {
            KillSlot(i);
            return;
        }
        s.plain = s.kind == Kind::Tween && s.loops == 1 && s.duration > 0.0 && s.value != ValueKind::None &&
                  s.value != ValueKind::Shake;
    }

    // The step of a plain tween that stays short of its end: what most tweens do on most frames.
    // Returns false when the general path must take the step.
    [[gnu::always_inline]] bool StepPlain(Slot& s, std::uint32_t i, double dt) {
        // to < duration - epsilon, in units of the duration.
        const double to = s.position + dt;
        const double t = to * s.invDuration;
        if (t + kTimeEpsilon * s.invDuration >= 1.0) return false;
        s.position = to;
        const float e = Evaluate(s.ease, static_cast<float>(t));
        TweenValue v;
        if (s.value == ValueKind::Float)
            v.f[0] = s.start.f[0] + (s.end.f[0] - s.start.f[0]) * e;
        else
            v = Lerp(s.value, s.start, s.end, e);
        if (Write(i, v) && s.onUpdate) Invoke(s.onUpdate, "OnUpdate callback");
        return true;
    }

    // ---- ending ----

    // A live slot leaves the engine: its handles go stale and it steps no more.
    [[gnu::always_inline]] void Retire(std::uint32_t i) {
        Slot& s = S(i);
        s.state = State::Dying;
        s.plain = false;
        s.generation = NextGeneration(s.generation);
        --live;
        if (s.target) Unlink(i);
        if (!s.nested) DropActive(i);
    }

    [[gnu::noinline]] void KillSlow(std::uint32_t index, bool complete);
    [[gnu::noinline]] void KillLightWithTarget(std::uint32_t index);
    // A top-level light tween leaves: a few stores, nothing called.
    [[gnu::always_inline]] void KillLight(Slot& s, std::uint32_t index) {
        s.generation = NextGeneration(s.generation);
        s.plain = false;
        --live;
        DropActive(index);
        ForgetCallables(s);
        PushFree(s, index);
    }

    void KillSlot(std::uint32_t i) {
        Slot& s = S(i);
        if (s.state != State::Live) return;
        Retire(i);
        for (std::size_t k = 0; k < s.items.size(); ++k) {
            const Item it = s.items[k];
            if (S(it.index).generation == it.generation) KillSlot(it.index);
        }
        if (s.onKill) Invoke(s.onKill, "OnKill callback");
        pendingFree.push_back(i);
    }

    void CompleteSlot(std::uint32_t i, bool callbacks) {
        Slot& s = S(i);
        if (s.state != State::Live || s.nested || s.completed) return;
        if (!s.started) {
            Begin(i, callbacks);
            if (s.state != State::Live) return;
        }
        if (s.kind == Kind::Tween) {
            Finish(i, callbacks);
        } else if (s.loops < 0 && s.duration > 0.0) {
            // Endless: play out the current loop and stop there.
            RunTimeline(i, s.duration, callbacks);
            if (s.state == State::Live) FinishSequence(i, callbacks);
        } else {
            const double total = Total(s);
            AdvanceSequence(i, total, total, callbacks);
        }
        if (s.state == State::Live) KillSlot(i);
    }

    // ---- sequences ----

    Slot* OpenSequence(TweenId id) {
        Slot* q = Find(id);
        if (!q || q->kind != Kind::Sequence) return nullptr;
        if (q->started || q->nested) {
            Log::Warning("Sequence: items cannot be added once it has started or joined another sequence");
            return nullptr;
        }
        return q;
    }

    void Place(Slot& q, Placement placement, double time, TweenId item) {
        Slot& c = S(item.index);
        c.nested = true;
        DropActive(item.index);
        if (c.loops < 0) c.loops = 1;
        const double at = placement == Placement::Append ? q.duration
                          : placement == Placement::Join ? q.lastInsert
                                                         : time;
        if (placement != Placement::Join) q.lastInsert = at;
        const double start = at + c.delay;
        c.delay = 0.0;
        c.delayDone = true;
        const Item entry{item.index, item.generation, start, Total(c)};
        std::size_t k = q.items.size();
        while (k > 0 && q.items[k - 1].start > start) --k;
        q.items.insert(q.items.begin() + static_cast<std::ptrdiff_t>(k), entry);
        q.duration = std::max(q.duration, start + entry.length);
    }
};

// ---- engine ----

void TweenEngine::ReserveSequences(std::size_t sequences, std::size_t items) {
    auto& pool = impl_->itemPool;
    if (pool.size() < sequences) pool.resize(sequences);
    for (auto& timeline : pool) timeline.reserve(items);
}

TweenEngine::TweenEngine() : impl_(std::make_unique<Impl>()) {
    static std::uint32_t lastSerial = 0;
    for (std::uint32_t tries = 0; tries < detail::kMaxTweenEngines; ++tries) {
        if (++lastSerial == 0) ++lastSerial;
        detail::LiveTweenEngine& entry = detail::g_liveTweenEngines[lastSerial % detail::kMaxTweenEngines];
        if (entry.engine) continue;
        entry = {this, nullptr, lastSerial};
        serial_ = lastSerial;
        impl_->serial = lastSerial;
        // Sequences are made during play (a move, a kick): the first few find a timeline ready.
        ReserveSequences(kSpareSequences, kSpareSequenceItems);
        return;
    }
    throw std::length_error("TweenEngine: too many tween engines alive at once");
}

TweenEngine::TweenEngine(Engine& engine) : TweenEngine() {
    Attach(engine);
}

TweenEngine::~TweenEngine() {
    Detach();
    detail::g_liveTweenEngines[serial_ % detail::kMaxTweenEngines] =
        detail::FreeTweenEngineEntry(serial_ % detail::kMaxTweenEngines);
}

void TweenEngine::Attach(Engine& engine) {
    if (attached_ == &engine) return;
    EnterService(engine.services().tweens, this, "TweenEngine");
    Detach();
    engine.AddSystem(this);
    attached_ = &engine;
}

void TweenEngine::Detach() {
    if (!attached_) return;
    attached_->RemoveSystem(this);
    LeaveService(attached_->services().tweens, this);
    attached_ = nullptr;
}

void TweenEngine::OnPhase(EnginePhase phase, const TimeState& time) {
    if (phase == EnginePhase::AfterUpdate)
        Step(static_cast<float>(time.frameDeltaTime), static_cast<float>(time.unscaledDeltaTime));
}

void TweenEngine::OnObjectDestroyed(Object& object) {
    // Most destroyed objects have no tweens: one probe of the target index.
    const void* key = static_cast<const Object*>(&object);
    if (IsTweeningKey(key)) KillTargetKey(key, false);
}

TweenEngine& TweenEngine::Current() {
    return CurrentService(&EngineServices::tweens, "TweenEngine");
}

void TweenEngine::Step(float scaledDelta, float unscaledDelta) {
    Impl& im = *impl_;
    if (im.stepping) {
        Log::Error("TweenEngine::Step called from a tween callback; ignored");
        return;
    }
    Impl::Busy busy(im);
    im.stepping = true;
    const double scaled = std::isfinite(scaledDelta) ? std::max(0.0f, scaledDelta) : 0.0;
    const double real = std::isfinite(unscaledDelta) ? std::max(0.0f, unscaledDelta) : 0.0;
    // Tweens created by callbacks during this step are appended and first move next step.
    const std::size_t n = im.active.size();
    std::size_t w = 0;
    for (std::size_t r = 0; r < n; ++r) {
        // Slots are visited in creation order, not memory order: fetch the hot part of a slot a
        // few iterations before it is needed.
        if (r + kPrefetchAhead < n) im.Prefetch(im.active[r + kPrefetchAhead].index);
        const TweenId e = im.active[r];
        Slot& s = im.S(e.index);
        if (s.generation != e.generation) continue;
        const double dt = s.independent ? real : scaled;
        if (s.plain) {  // live, top-level, started
            if (im.StepPlain(s, e.index, dt)) {
                if (s.generation == e.generation) im.active[w++] = e;
                continue;
            }
        } else if (s.state != State::Live || s.nested) {
            continue;
        }
        im.StepTop(e.index, dt);
        if (im.IsTopLevel(e)) im.active[w++] = e;
    }
    for (std::size_t r = n; r < im.active.size(); ++r)
        if (im.IsTopLevel(im.active[r])) im.active[w++] = im.active[r];
    im.active.resize(w);
    im.stale = 0;
    im.stepping = false;
}

TweenEngine::NewTween TweenEngine::CreateTween(detail::ValueKind kind, TweenValue end, float duration) {
    Impl& im = *impl_;
    if (!im.CreateIsPlain()) [[unlikely]]
        return im.CreateTweenAfterPreparing(kind, end, Sanitize(duration));
    return im.CreateTweenPrepared(kind, end, Sanitize(duration));
}

void TweenEngine::SetShake(TweenId id, int vibrato, float randomness, bool fadeOut, ShakeRandomness mode) {
    if (Slot* s = impl_->Find(id)) {
        s->heavy = true;  // its keys go back to the pool
        s->vibrato = std::max(0, vibrato);
        s->randomness = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 0.0f;
        s->fadeOut = fadeOut;
        s->shakeMode = mode;
    }
}

Tween TweenEngine::DelayedCall(float delay, TweenCallback callback, bool independentOfTimeScale) {
    Impl& im = *impl_;
    const TweenId id = im.Create(Kind::Tween, ValueKind::None, 0.0).id;
    Slot& s = im.S(id.index);
    s.delay = Sanitize(delay);
    s.independent = independentOfTimeScale;
    if (!callback.TriviallyHeld()) s.heavy = true;
    s.onComplete = std::move(callback);
    return Tween(serial_, id);
}

Sequence TweenEngine::NewSequenceFor(const void* target) {
    Impl& im = *impl_;
    const TweenId id = im.Create(Kind::Sequence, ValueKind::None, 0.0).id;
    if (target) {
        im.S(id.index).target = target;
        im.Link(id.index);
    }
    return Sequence(serial_, id);
}

void TweenEngine::KillTargetKey(const void* target, bool complete) {
    Impl& im = *impl_;
    if (!target) return;
    Impl::Busy busy(im);
    const std::size_t base = im.Gather(target);
    // The chain is newest first; end the oldest first. Callbacks may push more work above `end`.
    const std::size_t end = im.scratch.size();
    for (std::size_t k = end; k > base; --k) {
        const TweenId e = im.scratch[k - 1];
        Slot* s = im.Find(e);
        if (!s) continue;
        if (complete && !s->nested)
            im.CompleteSlot(e.index, true);
        else
            im.KillSlot(e.index);
    }
    im.scratch.resize(base);
}

void TweenEngine::CompleteTargetKey(const void* target, bool withCallbacks) {
    Impl& im = *impl_;
    if (!target) return;
    Impl::Busy busy(im);
    const std::size_t base = im.Gather(target);
    const std::size_t end = im.scratch.size();
    for (std::size_t k = end; k > base; --k) {
        const TweenId e = im.scratch[k - 1];
        if (im.Find(e)) im.CompleteSlot(e.index, withCallbacks);
    }
    im.scratch.resize(base);
}

bool TweenEngine::IsTweeningKey(const void* target) const {
    return impl_->targets.Head(target) != kNone;
}

int TweenEngine::KillAll(bool complete) {
    Impl& im = *impl_;
    Impl::Busy busy(im);
    const std::size_t base = im.scratch.size();
    for (const TweenId& e : im.active)
        if (im.IsTopLevel(e)) im.scratch.push_back(e);
    const std::size_t end = im.scratch.size();
    int killed = 0;
    for (std::size_t k = base; k < end; ++k) {
        const TweenId e = im.scratch[k];
        if (!im.Find(e)) continue;
        if (complete)
            im.CompleteSlot(e.index, true);
        else
            im.KillSlot(e.index);
        ++killed;
    }
    im.scratch.resize(base);
    return killed;
}

int TweenEngine::activeCount() const {
    return impl_->live;
}

// ---- handle calls ----

void TweenEngine::SetTarget(TweenId id, const void* target) {
    Slot* found = impl_->Find(id);
    if (!found) return;
    if (found->target) impl_->Unlink(id.index);
    Slot& s = *found;
    s.target = target;
    impl_->Link(id.index);
}

void TweenEngine::SetFrom(TweenId id) {
    Impl& im = *impl_;
    Slot* s = im.Find(id);
    if (!s || s->kind != Kind::Tween || s->started || s->value == ValueKind::None ||
        s->value == ValueKind::Shake)
        return;
    Impl::Busy busy(im);
    TweenValue current = s->start;
    if (!s->startSet && !im.Read(id.index, current)) return;
    s->start = s->end;
    s->end = current;
    s->startSet = true;
    im.Write(id.index, s->start);
}

void TweenEngine::Impl::KillLightWithTarget(std::uint32_t index) {
    Unlink(index);
    KillLight(S(index), index);
}

void TweenEngine::Kill(Slot& s, std::uint32_t index, bool complete) {
    Impl& im = *impl_;
    // The common case, a top-level light tween (nothing to call back, destroy or give back):
    // its slot is free at once, and this stays a leaf function.
    if (!complete && im.busy == 0 && !s.nested && !s.heavy) {
        if (s.target) [[unlikely]]
            return im.KillLightWithTarget(index);
        im.KillLight(s, index);
        return;
    }
    im.KillSlow(index, complete);
}

void TweenEngine::Impl::KillSlow(std::uint32_t index, bool complete) {
    Impl& im = *this;
    const Slot& s = im.S(index);
    if (complete && !s.nested) {
        Impl::Busy guard(im);
        im.CompleteSlot(index, true);
    } else if (im.busy == 0 && s.kind == Kind::Tween && !s.onKill) {
        // No callback runs, so nothing can still be using the slot: it is free at once.
        im.Retire(index);
        im.Free(index);
    } else {
        Impl::Busy guard(im);
        im.KillSlot(index);
    }
}

void TweenEngine::Complete(TweenId id, bool withCallbacks) {
    Impl& im = *impl_;
    if (!im.Find(id)) return;
    Impl::Busy busy(im);
    im.CompleteSlot(id.index, withCallbacks);
}

float TweenEngine::Duration(TweenId id, bool includeLoops) const {
    const Slot* s = impl_->Find(id);
    if (!s) return 0.0f;
    return static_cast<float>(includeLoops ? Total(*s) : s->duration);
}

void TweenEngine::Add(TweenId sequence, Placement placement, float time, std::uint32_t itemSerial,
                      TweenId item) {
    Impl& im = *impl_;
    Slot* q = im.OpenSequence(sequence);
    if (!q) return;
    Slot* c = itemSerial == serial_ ? im.Find(item) : nullptr;
    if (!c || item == sequence) {
        Log::Warning("Sequence: the item to add is not an active tween");
        return;
    }
    if (c->nested || c->started || c->delayElapsed > 0.0) {
        Log::Warning("Sequence: a tween that has started or is in a sequence cannot be added");
        return;
    }
    im.Place(*q, placement, Sanitize(time), item);
}

void TweenEngine::AddInterval(TweenId sequence, float seconds, bool prepend) {
    Slot* q = impl_->OpenSequence(sequence);
    if (!q) return;
    const double d = Sanitize(seconds);
    if (prepend) {
        for (Item& it : q->items) it.start += d;
        q->lastInsert = 0.0;
    } else {
        q->lastInsert = q->duration;
    }
    q->duration += d;
}

void TweenEngine::AddCallback(TweenId sequence, Placement placement, float time, TweenCallback callback) {
    Impl& im = *impl_;
    Slot* q = im.OpenSequence(sequence);
    if (!q) return;
    // Slots never move, so `q` survives the pool growing here.
    const TweenId id = im.Create(Kind::Tween, ValueKind::None, 0.0).id;
    Slot& s = im.S(id.index);
    if (!callback.TriviallyHeld()) s.heavy = true;
    s.onComplete = std::move(callback);
    im.Place(*q, placement, Sanitize(time), id);
}

}  // namespace Platform
