/*
 * Tests a move-only holder for callables that keeps small ones inside itself and puts large ones
 * on the heap. The cases check calling, emptiness, the choice of storage, and that captures are
 * destroyed exactly once as ownership moves along.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "platform/tween/small_function.hpp"

using Platform::SmallFunction;

namespace {

using Fn = SmallFunction<int(int)>;

TEST(SmallFunction, CallsAndReportsEmptiness) {
    Fn empty;
    EXPECT_FALSE(empty);
    int base = 10;
    Fn add = [&base](int x) { return base + x; };
    ASSERT_TRUE(add);
    EXPECT_EQ(add(5), 15);
    add.Reset();
    EXPECT_FALSE(add);
}

TEST(SmallFunction, LambdasCapturingAFewPointersStayInline) {
    int a = 0, b = 0, c = 0;
    auto three = [&a, &b, &c](int) { return a + b + c; };
    auto big = [p = std::array<char, 100>{}](int) { return static_cast<int>(p[0]); };
    EXPECT_TRUE(Fn::StoredInline<decltype(three)>);
    EXPECT_FALSE(Fn::StoredInline<decltype(big)>);
    // Pins the object's size; enlarging the inline buffer would show up here.
    EXPECT_EQ(sizeof(Fn), 32u);
    // A heap-stored callable works the same.
    Fn f = big;
    EXPECT_EQ(f(1), 0);
}

TEST(SmallFunction, MoveTransfersOwnershipAndDestroysCapturesOnce) {
    auto counter = std::make_shared<int>(7);
    std::weak_ptr<int> watch = counter;
    // Runs the same moves for both kinds of storage; the 80-byte pad forces the heap.
    for (bool inlineStorage : {true, false}) {
        SCOPED_TRACE(inlineStorage);
        Fn a;
        if (inlineStorage)
            a = [counter](int x) { return *counter + x; };
        else
            a = [counter, pad = std::array<char, 80>{}](int x) { return *counter + x + pad[0]; };
        Fn b = std::move(a);
        // A moved-from function must be empty, not merely unspecified.
        EXPECT_FALSE(a);
        EXPECT_EQ(b(1), 8);
        Fn c;
        c = std::move(b);
        EXPECT_EQ(c(2), 9);
        // One owner is the local pointer and one is the capture now in c. A higher count would
        // mean a or b kept a copy.
        EXPECT_EQ(counter.use_count(), 2);
    }
    counter.reset();
    // The functions of both rounds are gone, so dropping the last owner must free the value.
    EXPECT_TRUE(watch.expired());
}

TEST(SmallFunction, MovableOnlyCapturesAndStringResults) {
    auto owned = std::make_unique<std::string>("abc");
    // A unique_ptr capture makes the lambda impossible to copy, which std::function would reject.
    SmallFunction<std::string()> f = [s = std::move(owned)] { return *s + "!"; };
    SmallFunction<std::string()> g = std::move(f);
    EXPECT_EQ(g(), "abc!");
}

}  // namespace
