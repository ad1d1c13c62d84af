/*
 * Checks writing records as JSON text and reading them back. A record lists its members once, in a
 * Reflect template that serves both directions, so that list fixes the names and their order. The
 * first tests cover the written form, partial input, error messages and failed reads. The later
 * ones push floats and doubles to the edges of their ranges, where values must either survive
 * exactly or be refused. ErrorOf turns a failed read into its message for the table of bad inputs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/core/errors.hpp"
#include "platform/serial/record_json.hpp"

namespace {

struct Offer {
    std::string assetName;
    bool canBuyWithRewarded = false;
    // A default other than zero lets the tests tell an absent member, which keeps 1, from one that
    // was zeroed.
    int needRewardCount = 1;
    int minLevel = 0;
    int coinPrice = 0;

    template <class V>
    void Reflect(V& v) {
        // The string is the key in the text, separate from the C++ name; renaming it would make
        // existing text lose the member silently, as unknown keys are ignored.
        v("assetName", assetName);
        v("canBuyWithRewarded", canBuyWithRewarded);
        v("needRewardCount", needRewardCount);
        v("minLevel", minLevel);
        v("coinPrice", coinPrice);
    }
};

// Written as its number, so Coin becomes 2 and reordering the values would change the meaning of
// stored text.
enum class Kind { Weapon, Skin, Coin };

struct Bundle {
    std::string title;
    float discount = 0.5f;
    Kind kind = Kind::Weapon;
    Offer main;
    std::vector<Offer> extras;
    std::vector<int> levels;

    template <class V>
    void Reflect(V& v) {
        v("title", title);
        v("discount", discount);
        v("kind", kind);
        v("main", main);
        v("extras", extras);
        v("levels", levels);
    }
};

// Reads into a fresh Bundle, so cases can't affect each other. Only Platform::Error is caught; any
// other exception escapes and fails the test.
std::string ErrorOf(const std::string& text) {
    Bundle bundle;
    try {
        Platform::FromJson(text, bundle);
    } catch (const Platform::Error& e) {
        return e.what();
    }
    return "no error";
}

TEST(RecordJson, WritesMembersInDeclarationOrderWithoutWhitespace) {
    const Offer offer{"ak47", true, 3, 2, 100};
    EXPECT_EQ(
        Platform::ToJson(offer),
        R"({"assetName":"ak47","canBuyWithRewarded":true,"needRewardCount":3,"minLevel":2,"coinPrice":100})");

    Bundle bundle;
    // Quotes must come out escaped, while the two UTF-8 bytes of the last letter pass through
    // unchanged.
    bundle.title = "say \"hi\" \xC3\xBC";
    // Must be written as 0.1 and not as the longer decimal expansion of the stored float, yet read
    // back to the same bits.
    bundle.discount = 0.1f;
    bundle.kind = Kind::Coin;
    bundle.main.assetName = "m";
    bundle.extras = {Offer{"a", false, 1, 0, 5}};
    bundle.levels = {3, -1};
    const std::string text = Platform::ToJson(bundle);
    EXPECT_EQ(
        text,
        "{\"title\":\"say \\\"hi\\\" \xC3\xBC\",\"discount\":0.1,\"kind\":2,"
        R"("main":{"assetName":"m","canBuyWithRewarded":false,"needRewardCount":1,"minLevel":0,"coinPrice":0},)"
        R"("extras":[{"assetName":"a","canBuyWithRewarded":false,"needRewardCount":1,"minLevel":0,"coinPrice":5}],)"
        R"("levels":[3,-1]})");

    const auto back = Platform::FromJson<Bundle>(text);
    EXPECT_EQ(back.title, bundle.title);
    EXPECT_EQ(back.discount, 0.1f);  // exactly the same float
    EXPECT_EQ(back.kind, Kind::Coin);
    // Writing the result again also covers the members not compared one by one, such as extras and
    // levels.
    EXPECT_EQ(Platform::ToJson(back), text);
}

TEST(RecordJson, AbsentMembersKeepValuesAndUnknownOnesAreIgnored) {
    // The unknown members are skipped whatever their type, including a whole nested object.
    const auto fresh = Platform::FromJson<Offer>(R"({"coinPrice":7,"price":99,"nested":{"a":[1]}})");
    EXPECT_EQ(fresh.coinPrice, 7);
    EXPECT_EQ(fresh.needRewardCount, 1);
    EXPECT_FALSE(fresh.canBuyWithRewarded);

    Bundle bundle;
    bundle.main = Offer{"kept", true, 4, 5, 6};
    bundle.levels = {1, 2, 3};
    // A nested object is merged, not replaced: main.minLevel goes from 5 to 9 while the rest of
    // main keeps its values.
    Platform::FromJson(R"({"main":{"minLevel":9},"title":"t"})", bundle);
    EXPECT_EQ(bundle.title, "t");
    EXPECT_EQ(bundle.main.assetName, "kept");
    EXPECT_EQ(bundle.main.minLevel, 9);
    EXPECT_EQ(bundle.main.coinPrice, 6);
    EXPECT_EQ(bundle.levels, (std::vector<int>{1, 2, 3}));

    // A present array replaces the whole list; its elements start from their defaults.
    Platform::FromJson(R"({"levels":[],"extras":[{"coinPrice":2}]})", bundle);
    EXPECT_TRUE(bundle.levels.empty());
    ASSERT_EQ(bundle.extras.size(), 1u);
    EXPECT_EQ(bundle.extras[0].needRewardCount, 1);
    EXPECT_EQ(bundle.extras[0].coinPrice, 2);
}

TEST(RecordJson, BadTextNamesTheProblem) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The path in a message joins nested members with dots and adds the index of an element in
    // brackets. A wrong number is quoted by value, while a string, array, object or boolean is
    // named by type. An int ends at 2147483647 and -2147483648, so -2147483649 is the first value
    // too low.
    const Case cases[] = {
        {R"([1,2])", "expected a JSON object, got array"},
        {R"("text")", "expected a JSON object, got string"},
        {R"({"title":3})", "member 'title': expected a string, got 3"},
        {R"({"title":null})", "member 'title': expected a string, got null"},
        {R"({"discount":"0.5"})", "member 'discount': expected a number, got string"},
        {R"({"discount":1e40})", "member 'discount': 1e+40 is out of range"},
        {R"({"kind":1.5})", "member 'kind': expected an integer, got 1.5"},
        {R"({"main":[]})", "member 'main': expected an object, got array"},
        {R"({"main":{"canBuyWithRewarded":1}})",
         "member 'main.canBuyWithRewarded': expected true or false, got 1"},
        {R"({"main":{"coinPrice":3000000000}})", "member 'main.coinPrice': 3000000000 is out of range"},
        {R"({"main":{"coinPrice":-2147483649}})", "member 'main.coinPrice': -2147483649 is out of range"},
        {R"({"extras":{}})", "member 'extras': expected an array, got object"},
        {R"({"extras":[{},{"coinPrice":"x"}]})",
         "member 'extras[1].coinPrice': expected an integer, got string"},
        {R"({"levels":[1,true]})", "member 'levels[1]': expected an integer, got boolean"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;

    // Empty text, an unclosed object, a trailing comma, a missing colon and text after the end.
    for (const char* malformed : {"", "{", R"({"title":"t",})", R"({"title" "t"})", "{} x"}) {
        const std::string message = ErrorOf(malformed);
        // Searching backwards from position 0 can only match at the start, so this tests the
        // prefix; the column and the details after it differ by input.
        EXPECT_EQ(message.rfind("malformed JSON at line 1, column ", 0), 0u)
            << malformed << " -> " << message;
    }
}

TEST(RecordJson, FailedReadLeavesTheRecordAsItWas) {
    Offer offer{"before", true, 2, 3, 4};
    // The valid assetName comes before the bad coinPrice, so a reader that wrote straight into the
    // record would already have changed the name when it failed.
    EXPECT_THROW(Platform::FromJson(R"({"assetName":"after","coinPrice":"x"})", offer), Platform::Error);
    EXPECT_EQ(offer.assetName, "before");
    EXPECT_EQ(offer.coinPrice, 4);
}

// Covers a float, a double and floats inside an array, since the two widths have different limits.
struct Numbers {
    float f = 0;
    double d = 0;
    std::vector<float> fs;

    template <class V>
    void Reflect(V& v) {
        v("f", f);
        v("d", d);
        v("fs", fs);
    }
};

TEST(RecordJson, EveryFiniteNumberReadsBackExactly) {
    using FL = std::numeric_limits<float>;
    using DL = std::numeric_limits<double>;
    Numbers extremes;
    // The ends of the float range, subnormals and negative zero. 1e-38 is subnormal too, being
    // below FL::min() at about 1.18e-38, and 16777217 is stored as 16777216 because a float has 24
    // significant bits.
    extremes.fs = {FL::max(), -FL::max(),  FL::min(), FL::denorm_min(), -FL::denorm_min(), 0.1f,
                   -0.0f,     16777217.0f, 1e-38f};
    const std::pair<float, double> pairs[] = {{FL::max(), DL::max()},
                                              {-FL::max(), DL::lowest()},
                                              {FL::denorm_min(), DL::denorm_min()},
                                              {FL::min(), DL::min()},
                                              {0.1f, 0.1}};
    for (const auto& [f, d] : pairs) {
        extremes.f = f;
        extremes.d = d;
        const Numbers back = Platform::FromJson<Numbers>(Platform::ToJson(extremes));
        EXPECT_EQ(back.f, f) << Platform::ToJson(extremes);
        EXPECT_EQ(back.d, d) << Platform::ToJson(extremes);
        EXPECT_EQ(back.fs, extremes.fs) << Platform::ToJson(extremes);
    }
    // Negative zero equals zero, so the comparisons above would not notice a lost sign. Index 6 is
    // the -0.0f in the list.
    EXPECT_TRUE(std::signbit(Platform::FromJson<Numbers>(Platform::ToJson(extremes)).fs[6]));

    // Bit patterns spread over every exponent.
    std::mt19937 random(7);
    Numbers sweep;
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t bits = static_cast<std::uint32_t>(random());
        const std::uint64_t wide = (static_cast<std::uint64_t>(random()) << 32) | random();
        float f;
        double d;
        // Copies the bits as they are; a cast would convert the integer's value instead.
        std::memcpy(&f, &bits, sizeof f);
        std::memcpy(&d, &wide, sizeof d);
        // Patterns with all exponent bits set are infinities or NaN, which the writer refuses, so
        // they are left out.
        if (std::isfinite(f)) sweep.fs.push_back(f);
        if (std::isfinite(d)) sweep.d = d;
    }
    const Numbers back = Platform::FromJson<Numbers>(Platform::ToJson(sweep));
    // Compares bits and not values, so zeros of different sign count as different.
    EXPECT_EQ(std::memcmp(back.fs.data(), sweep.fs.data(), sweep.fs.size() * sizeof(float)), 0);
    EXPECT_EQ(back.d, sweep.d);
}

TEST(RecordJson, NumbersBeyondTheMemberTypeAreRefused) {
    // Just above the largest float's rounding range, and beyond a double.
    EXPECT_THROW(Platform::FromJson<Numbers>(R"({"f":3.4028236e38})"), Platform::Error);
    EXPECT_THROW(Platform::FromJson<Numbers>(R"({"fs":[0,-3.5e38]})"), Platform::Error);
    try {
        (void)Platform::FromJson<Numbers>(R"({"d":1e999})");
        FAIL() << "expected an error";
    } catch (const Platform::Error& e) {
        // 1e999 is too large even for a double, so parsing the text fails before any member is
        // read. That is why the message has a position and the pointer /d where other errors name
        // a member.
        EXPECT_STREQ(e.what(), "malformed JSON at line 1, column 10, in /d: number overflow parsing '1e999'");
    }
}

TEST(RecordJson, NonFiniteFloatCannotBeWritten) {
    for (const double bad :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        Numbers numbers;
        // The good value in front makes the expected index 1, which shows that the message names
        // the element at fault.
        numbers.fs = {1.0f, static_cast<float>(bad)};
        try {
            (void)Platform::ToJson(numbers);
            ADD_FAILURE() << "expected an error for " << bad;
        } catch (const Platform::Error& e) {
            EXPECT_STREQ(e.what(), "member 'fs[1]': a JSON number must be finite");
        }
        // With the list empty, d is the only member left that can cause the error.
        numbers.fs.clear();
        numbers.d = bad;
        EXPECT_THROW((void)Platform::ToJson(numbers), Platform::Error);
    }
}

TEST(RecordJson, NonFiniteMemberIsRefusedByName) {
    Bundle bundle;
    bundle.discount = std::numeric_limits<float>::infinity();
    try {
        (void)Platform::ToJson(bundle);
        FAIL() << "expected an error";
    } catch (const Platform::Error& e) {
        // A member of the record itself is named without an index, unlike the array element above.
        EXPECT_STREQ(e.what(), "member 'discount': a JSON number must be finite");
    }
}

}  // namespace
