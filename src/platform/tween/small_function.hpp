#pragma once
// A move-only function object that keeps callables of up to `Capacity` bytes inline, so that
// storing a lambda capturing a few pointers costs no heap allocation. Larger (or over-aligned, or
// throwing-move) callables go to the heap.
//
// It is one pointer to a per-type table plus the buffer: 32 bytes with the default capacity, so
// that a tween's setter and update callback share one cache line. Trivially copyable callables
// (the usual lambda capturing pointers and numbers) move by copying bytes and need no
// destruction.
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace Platform {

template <class Signature, std::size_t Capacity = 24>
class SmallFunction;

template <class R, class... Args, std::size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
  public:
    static constexpr std::size_t kCapacity = Capacity;
    static constexpr std::size_t kAlignment = alignof(void*);

    // True when a callable of type F is stored without a heap allocation.
    template <class F>
    static constexpr bool StoredInline = sizeof(F) <= Capacity &&
                                         alignof(F) <= kAlignment&& std::is_nothrow_move_constructible_v<F>;

    // True when a callable of type F needs no destruction once stored (see Forget).
    template <class F>
    static constexpr bool TriviallyStored =
        StoredInline<std::decay_t<F>>&& std::is_trivially_destructible_v<std::decay_t<F>>;

    SmallFunction() noexcept = default;
    SmallFunction(std::nullptr_t) noexcept {}

    template <
        class F, class D = std::decay_t<F>,
        class = std::enable_if_t<!std::is_same_v<D, SmallFunction> && !std::is_same_v<D, std::nullptr_t> &&
                                 std::is_invocable_r_v<R, D&, Args...>>>
    SmallFunction(F&& f) {
        Construct<D>(std::forward<F>(f));
    }

    // Builds the callable in an empty function, in place. Precondition: empty.
    template <class F>
    void EmplaceIntoEmpty(F&& f) {
        Construct<std::decay_t<F>>(std::forward<F>(f));
    }

    // Replaces the callable, building the new one in place (no intermediate move).
    template <class F>
    void Emplace(F&& f) {
        using D = std::decay_t<F>;
        if constexpr (std::is_same_v<D, SmallFunction>) {
            *this = std::move(f);
        } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
            Reset();
        } else {
            static_assert(std::is_invocable_r_v<R, D&, Args...>, "the callable does not fit the signature");
            Reset();
            Construct<D>(std::forward<F>(f));
        }
    }

    SmallFunction(SmallFunction&& o) noexcept { MoveFrom(o); }
    SmallFunction& operator=(SmallFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    R operator()(Args... args) const { return ops_->invoke(buffer_, std::forward<Args>(args)...); }

    void Reset() noexcept {
        if (ops_ && ops_->destroy) ops_->destroy(buffer_);
        ops_ = nullptr;
    }

    // True when Forget may drop the callable: it is empty or needs no destruction.
    bool TriviallyHeld() const noexcept { return !ops_ || !ops_->destroy; }
    // Empties without destroying: for a function known to be TriviallyHeld, so that an owner
    // clearing many functions skips a look-up in each one's table.
    void Forget() noexcept { ops_ = nullptr; }

  private:
    template <class D, class F>
    void Construct(F&& f) {
        if constexpr (StoredInline<D>) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
            ops_ = &kInlineOps<D>;
        } else {
            D* p = new D(std::forward<F>(f));
            std::memcpy(buffer_, &p, sizeof p);
            ops_ = &kHeapOps<D>;
        }
    }

    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* to, void* from) noexcept;  // null: copy the bytes
        void (*destroy)(void*) noexcept;              // null: nothing to do
    };

    template <class D>
    static constexpr Ops kInlineOps = {
        [](void* b, Args&&... a) -> R {
            return static_cast<R>((*std::launder(static_cast<D*>(b)))(std::forward<Args>(a)...));
        },
        std::is_trivially_copyable_v<D> ? nullptr
                                        : +[](void* to, void* from) noexcept {
                                              D* src = std::launder(static_cast<D*>(from));
                                              ::new (to) D(std::move(*src));
                                              src->~D();
                                          },
        std::is_trivially_destructible_v<D> ? nullptr
                                            : +[](void* b) noexcept { std::launder(static_cast<D*>(b))->~D(); },
    };

    template <class D>
    static D* HeapPointer(void* b) {
        D* p;
        std::memcpy(&p, b, sizeof p);
        return p;
    }
    template <class D>
    static constexpr Ops kHeapOps = {
        [](void* b, Args&&... a) -> R {
            return static_cast<R>((*HeapPointer<D>(b))(std::forward<Args>(a)...));
        },
        nullptr,
        [](void* b) noexcept { delete HeapPointer<D>(b); },
    };

    void MoveFrom(SmallFunction& o) noexcept {
        if (!o.ops_) return;
        if (o.ops_->move) {
            o.ops_->move(buffer_, o.buffer_);
        } else {
            // Bytes past the callable are indeterminate; copying them as unsigned char is fine.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
            std::memcpy(buffer_, o.buffer_, Capacity);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        }
        ops_ = o.ops_;
        o.ops_ = nullptr;
    }

    const Ops* ops_ = nullptr;
    alignas(kAlignment) mutable unsigned char buffer_[Capacity];
};

}  // namespace Platform
