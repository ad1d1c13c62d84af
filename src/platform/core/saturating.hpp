#pragma once
// Integer arithmetic that stops at the type's limits instead of wrapping: counts and balances read
// from a save may hold any value the type can, and one more win must not turn them negative.
//
//   SaturatingAdd(INT_MAX, 1) == INT_MAX;  SaturatingSub(INT_MIN, 1) == INT_MIN
//   SaturatingMul(-2, INT_MAX) == INT_MIN
#include <concepts>
#include <limits>

namespace Platform {

template <std::signed_integral T>
constexpr T SaturatingAdd(T a, T b) {
    T result{};
    if (!__builtin_add_overflow(a, b, &result)) return result;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <std::signed_integral T>
constexpr T SaturatingSub(T a, T b) {
    T result{};
    if (!__builtin_sub_overflow(a, b, &result)) return result;
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <std::signed_integral T>
constexpr T SaturatingMul(T a, T b) {
    T result{};
    if (!__builtin_mul_overflow(a, b, &result)) return result;
    return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

}  // namespace Platform
