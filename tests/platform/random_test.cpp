/*
 * Checks a seeded random source: equal seeds replay the same numbers, an integer range stops short
 * of its upper bound, and a float range may reach it.
 */
#include <gtest/gtest.h>

#include "platform/core/random.hpp"

using Platform::RandomSource;

TEST(RandomSource, SameSeedGivesSameSequence) {
    RandomSource a(42), b(42), c(43);
    // Seeds 42 and 43 may agree on single draws, so one difference in 100 is enough.
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        differs |= x != c.NextU32();
    }
    EXPECT_TRUE(differs);
}

TEST(RandomSource, IntegerRangeExcludesUpperBound) {
    RandomSource r(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawLow |= v == 3;
        sawHigh |= v == 5;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(r.Range(4, 4), 4);
    // A reversed range yields its first argument, just as the empty one above does.
    EXPECT_EQ(r.Range(9, 2), 9);
}

TEST(RandomSource, FloatRangeIncludesBothEnds) {
    RandomSource r(9);
    for (int i = 0; i < 2000; ++i) {
        const float v = r.Range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}
