#pragma once
// Timed routines as C++20 coroutines, started on a component:
//     Routine Blink() { while (true) { co_await WaitForSeconds(0.5f); Toggle(); } }
//     StartCoroutine(Blink());
// A routine stops when its handle is stopped, its component is destroyed, or its object is
// deactivated. Coroutine frames come from a recycling pool.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/component.hpp"

namespace Platform {

enum class WaitKind : std::uint8_t { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, Routine };

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct NextFrame {};
struct WaitForEndOfFrame {};
// Waits until another routine has ended.
struct WaitForRoutine {
    RoutineHandle handle;
};

namespace detail {
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* p, std::size_t size);
// Makes `count` spare frames for small routines, and room in the free lists for every frame.
void ReserveRoutineFrames(std::size_t count);
double RoutineClock(WaitKind kind);
}  // namespace detail

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;
        std::uint32_t waitFrame = 0;
        RoutineHandle waitFor{};
        std::exception_ptr error;

        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* p, std::size_t size) { detail::FreeRoutineFrame(p, size); }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForEndOfFrame);
        std::suspend_always await_transform(WaitForRoutine w);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_{};
};

}  // namespace Platform
