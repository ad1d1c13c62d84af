/*
 * Checks a JSON parser that reports bad text with the file name, line, column and, inside a value,
 * a pointer to it. ErrorOf turns the outcome into a string, so a table can compare complete
 * messages. The other tests cover repeated keys and the limit on nesting.
 */
#include "platform/serial/json_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ErrorOf(const std::string& text) {
    try {
        (void)Platform::ParseJsonText(text, "f.json");
    } catch (const Platform::JsonTextError& e) {
        return e.what();
    } catch (const std::exception& e) {
        // Marks any other exception type, so one that slips through from underneath fails the
        // comparison even if its text matches.
        return std::string("foreign exception: ") + e.what();
    }
    return "no error";
}

TEST(JsonText, EveryProblemIsOurErrorWithPositionAndPointer) {
    struct Case {
        std::string text;
        std::string message;
    };
    // For a number the column is that of its last character: 1e999 is five long, hence column 5.
    // Pointers count elements from 0 and write ~ as ~0 and / as ~1, so the key x~/y appears as
    // x~0~1y.
    const Case cases[] = {
        {"1e999", "f.json: malformed JSON at line 1, column 5: number overflow parsing '1e999'"},
        {"{\"a\": {\"speed\": -1e999}}",
         "f.json: malformed JSON at line 1, column 22, in /a/speed: number overflow parsing '-1e999'"},
        {"{\"v\": [1,\n 2, 1e400]}",
         "f.json: malformed JSON at line 2, column 9, in /v/2: number overflow parsing '1e400'"},
        {"{\"a\": 1,\n \"a\": 2}", "f.json: malformed JSON at line 2, column 4, in /a: duplicate key 'a'"},
        {"{\"o\": {\"x~/y\": 1, \"x~/y\": 1}}",
         "f.json: malformed JSON at line 1, column 24, in /o/x~0~1y: duplicate key 'x~/y'"},
        {"{\"a\": tru}",
         "f.json: malformed JSON at line 1, column 10, in /a: syntax error while parsing value - invalid "
         "literal; last read: '\"a\": tru}'"},
        {"\"\xff\"",
         "f.json: malformed JSON at line 1, column 2: syntax error while parsing value - invalid "
         "string: ill-formed UTF-8 byte; last read: '\"\xff'"},
        {"",
         "f.json: malformed JSON at line 1, column 0: syntax error while parsing value - unexpected "
         "end of input; expected '[', '{', or a literal"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

TEST(JsonText, SameKeyInDifferentObjectsIsFine) {
    // Keys are compared within one object only, so "a" may return in a nested object and in
    // separate array elements.
    const Platform::JsonValue v = Platform::ParseJsonText(R"({"a": {"a": 1}, "b": [{"a": 2}, {"a": 3}]})");
    EXPECT_EQ(v.dump(), R"({"a":{"a":1},"b":[{"a":2},{"a":3}]})");
}

TEST(JsonText, NestingIsBoundedBelowWhatTheStackCanTake) {
    const std::size_t limit = Platform::kMaxJsonDepth;
    // Exactly at the limit, which must still parse.
    const std::string deepest = std::string(limit, '[') + std::string(limit, ']');
    EXPECT_EQ(Platform::ParseJsonText(deepest).dump(), deepest);

    // Far deeper than any reader could recurse through: refused without building it.
    const std::string hostile = std::string(1000000, '[');
    EXPECT_EQ(
        ErrorOf(hostile), "f.json: malformed JSON at line 1, column 513, in /0/0/0" + [&] {
            std::string more;
            // The literal already holds three steps, so counting from 3 brings the pointer to 512.
            // Column 513 is the first bracket beyond the limit.
            for (std::size_t i = 3; i < limit; ++i) more += "/0";
            return more;
        }() + ": arrays and objects nest deeper than 512 levels");
}

}  // namespace
