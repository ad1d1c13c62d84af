/*
 * Checks small helpers for score text, angles, random draws and enum parsing, mostly with tables
 * of input and expected output. The random tests share one global generator, so each test that
 * checks a series of draws seeds it first to make them repeatable.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/settings/level_data.hpp"
#include "framework/sounds/enum_sounds.hpp"
#include "framework/utilities/math_utility.hpp"
#include "framework/utilities/random_utility.hpp"
#include "framework/utilities/utilities.hpp"
#include "platform/core/random.hpp"

using Vantor::Scripts::Utilities::MathUtility;
using Vantor::Scripts::Utilities::RandomUtility;
using Vantor::Scripts::Utilities::Utilities;

TEST(FormatScore, Table) {
    // Negative scores stay plain whatever their size. From 1000 a dot separates the thousands, and
    // from a million two rounded decimals are kept, so 1235000 becomes 1.24 M. The lowest int is
    // written as a subtraction because 2147483648 does not fit an int literal.
    const struct {
        int score;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {-5000, "-5000"},
        {-2147483647 - 1, "-2147483648"},
        {1000, "1.000"},
        {1500, "1.500"},
        {999999, "999.999"},
        {1000000, "1.00 M"},
        {1234567, "1.23 M"},
        {1235000, "1.24 M"},
        {2000000000, "2.00 B"},
        {2147483647, "2.15 B"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utilities::FormatScore(c.score), c.text) << c.score;
}

TEST(CalculateEulerAngel, Table) {
    // Angles above 180 lose 360 exactly once: 181 gives -179 and 540 gives 180. Anything up to 180
    // is returned as it is, even -400.
    const struct {
        float in, out;
    } cases[] = {{181, -179}, {180, 180}, {359.5f, -0.5f}, {-90, -90}, {540, 180}, {0, 0}, {-400, -400}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(MathUtility::CalculateEulerAngel(c.in), c.out) << c.in;
    const Platform::Vector3 v = MathUtility::CalculateEulerAngel(Platform::Vector3{181, 180, 359.5f});
    EXPECT_FLOAT_EQ(v.x, -179);
    EXPECT_FLOAT_EQ(v.y, 180);
    EXPECT_FLOAT_EQ(v.z, -0.5f);
}

TEST(RandomUtility, RandomItemOnAnEmptyListFailsWithItsMessage) {
    // Caught by hand so that the message can be checked as well as the type; FAIL covers the case
    // where nothing is thrown.
    try {
        RandomUtility::RandomItem(std::vector<int>{});
        FAIL() << "expected an error";
    } catch (const Platform::IndexOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "Cannot select a random item from an empty list");
    }
}

TEST(RandomUtility, DrawsCoverTheirRangeAndNothingElse) {
    Platform::Random::InitState(3);
    std::set<int> items, signs;
    std::set<bool> bools;
    std::set<Vantor::Core::Level::LevelType> types;
    // With 400 draws from at most three values, missing one is practically impossible, so
    // comparing the sets tests coverage and limits together.
    for (int i = 0; i < 400; ++i) {
        items.insert(RandomUtility::RandomItem(std::vector<int>{10, 20, 30}));
        signs.insert(MathUtility::NegativeOrPositive());
        bools.insert(RandomUtility::RandomBool());
        types.insert(RandomUtility::RandomEnumValue<Vantor::Core::Level::LevelType>());
    }
    EXPECT_EQ(items, (std::set<int>{10, 20, 30}));
    EXPECT_EQ(signs, (std::set<int>{-1, 1}));
    EXPECT_EQ(bools.size(), 2u);
    EXPECT_EQ(types.size(), 3u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(RandomUtility::RandomItem(std::vector<int>{42}), 42);
}

TEST(RandomUtility, UniqueIntsNeverRepeatAndAreRemembered) {
    Platform::Random::InitState(11);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = RandomUtility::GetRandomUniqueInt();
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 10'000'000);
        EXPECT_TRUE(seen.insert(v).second);
        EXPECT_TRUE(RandomUtility::usedInts.count(v));
    }
    // The same seed again replays the same draws, which must all be skipped now.
    Platform::Random::InitState(11);
    // Reseeding does not clear usedInts, so numbers given out before stay excluded for later
    // callers too.
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(seen.count(RandomUtility::GetRandomUniqueInt()));
}

TEST(ParseEnum, IgnoresCaseAndFallsBackToZero) {
    using Vantor::Core::Sounds::Enum_Sounds;
    EXPECT_EQ(Utilities::ParseEnum<Enum_Sounds>("win_gold"), Enum_Sounds::Win_Gold);
    EXPECT_EQ(Utilities::ParseEnum<Enum_Sounds>("HEADSHOOT"), Enum_Sounds::Headshoot);
    // The trailing space is not trimmed, so the name matches nothing and the value zero,
    // Environment, comes back.
    EXPECT_EQ(Utilities::ParseEnum<Enum_Sounds>("Win_Gold "), Enum_Sounds::Environment);
    EXPECT_EQ(Utilities::ParseEnum<Enum_Sounds>(""), Enum_Sounds::Environment);
    EXPECT_EQ(Utilities::ParseEnum<Vantor::Core::Level::LevelType>("tutorial"),
              Vantor::Core::Level::LevelType::Tutorial);
}
