#pragma once
// A move-only function object that keeps callables of up to `Capacity` bytes inline, so that
// storing a lambda capturing a few pointers costs no heap allocation. Larger (or over-aligned, or
// throwing-move) callables go to the heap.
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace Platform {

template <class Signature, std::size_t Capacity = 48>
class SmallFunction;

template <class R, class... Args, std::size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
  public:
    static constexpr std::size_t kCapacity = Capacity;
    static constexpr std::size_t kAlignment = alignof(std::max_align_t);

    // True when a callable of type F is stored without a heap allocation.
    template <class F>
    static constexpr bool StoredInline = sizeof(F) <= Capacity &&
                                         alignof(F) <= kAlignment&& std::is_nothrow_move_constructible_v<F>;

    SmallFunction() noexcept = default;
    SmallFunction(std::nullptr_t) noexcept {}

    template <
        class F, class D = std::decay_t<F>,
        class = std::enable_if_t<!std::is_same_v<D, SmallFunction> && !std::is_same_v<D, std::nullptr_t> &&
                                 std::is_invocable_r_v<R, D&, Args...>>>
    SmallFunction(F&& f) {
        Assign<D>(std::forward<F>(f));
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

    explicit operator bool() const noexcept { return invoke_ != nullptr; }

    R operator()(Args... args) const { return invoke_(buffer_, std::forward<Args>(args)...); }

    void Reset() noexcept {
        if (manage_) manage_(Op::Destroy, buffer_, nullptr);
        invoke_ = nullptr;
        manage_ = nullptr;
    }

  private:
    enum class Op { Move, Destroy };
    using Invoker = R (*)(void*, Args&&...);
    using Manager = void (*)(Op, void* self, void* from) noexcept;

    template <class D, class F>
    void Assign(F&& f) {
        if constexpr (StoredInline<D>) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
            invoke_ = [](void* b, Args&&... a) -> R {
                return static_cast<R>((*std::launder(static_cast<D*>(b)))(std::forward<Args>(a)...));
            };
            if constexpr (std::is_trivially_copyable_v<D> && std::is_trivially_destructible_v<D>) {
                manage_ = nullptr;  // relocated by copying the bytes
            } else {
                manage_ = [](Op op, void* self, void* from) noexcept {
                    if (op == Op::Move) {
                        D* src = std::launder(static_cast<D*>(from));
                        ::new (self) D(std::move(*src));
                        src->~D();
                    } else {
                        std::launder(static_cast<D*>(self))->~D();
                    }
                };
            }
        } else {
            D* p = new D(std::forward<F>(f));
            ::new (static_cast<void*>(buffer_)) D*(p);
            invoke_ = [](void* b, Args&&... a) -> R {
                return static_cast<R>((**static_cast<D**>(b))(std::forward<Args>(a)...));
            };
            manage_ = [](Op op, void* self, void* from) noexcept {
                if (op == Op::Move)
                    *static_cast<D**>(self) = *static_cast<D**>(from);
                else
                    delete *static_cast<D**>(self);
            };
        }
    }

    void MoveFrom(SmallFunction& o) noexcept {
        if (!o.invoke_) return;
        if (o.manage_)
            o.manage_(Op::Move, buffer_, o.buffer_);
        else
            std::memcpy(buffer_, o.buffer_, Capacity);
        invoke_ = o.invoke_;
        manage_ = o.manage_;
        o.invoke_ = nullptr;
        o.manage_ = nullptr;
    }

    Invoker invoke_ = nullptr;
    Manager manage_ = nullptr;
    alignas(kAlignment) mutable unsigned char buffer_[Capacity];
};

}  // namespace Platform
