/*
 * Checks that saturating addition, subtraction and multiplication give exact results where these
 * fit and the nearest limit where they don't, with one table for both integer widths.
 */
#include "platform/core/saturating.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Operands, then the expected a + b, a - b and a * b.
template <class T>
struct Row {
    T a, b, sum, difference, product;
};

template <class T>
void CheckRows() {
    constexpr T max = std::numeric_limits<T>::max(), min = std::numeric_limits<T>::min();
    // In the last row nothing is clamped: -1 - max is exactly min, and -max is min + 1.
    const Row<T> rows[] = {
        {2, 3, 5, -1, 6},
        {max, 1, max, max - 1, max},
        {max, max, max, 0, max},
        {min, -1, min, min + 1, max},  // the product of the smallest and -1 is one past the largest
        {min, 1, min + 1, min, min},
        {min, min, min, 0, max},
        {max, min, -1, max, min},
        {-2, max, max - 2, min, min},
        {0, min, min, max, 0},  // 0 - min is one past the largest
        {-1, max, max - 1, min, -max},
    };
    for (const Row<T>& r : rows) {
        SCOPED_TRACE(std::to_string(r.a) + ", " + std::to_string(r.b));
        EXPECT_EQ(Platform::SaturatingAdd(r.a, r.b), r.sum);
        EXPECT_EQ(Platform::SaturatingSub(r.a, r.b), r.difference);
        EXPECT_EQ(Platform::SaturatingMul(r.a, r.b), r.product);
    }
}

TEST(Saturating, StopsAtTheLimitsOfIntAndInt64) {
    CheckRows<int>();
    CheckRows<std::int64_t>();
}

}  // namespace
