#pragma once
// Parsing JSON text with errors a person can act on: the source, the line and column, the reason.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/errors.hpp"

namespace Platform {

// Objects keep the key order of the text, so that re-written values read as they were authored.
using JsonValue = nlohmann::ordered_json;

// Arrays and objects nest at most this deep. Code that walks a document recurses, so the bound
// keeps hostile text from exhausting the stack; real documents stay far below it.
inline constexpr std::size_t kMaxJsonDepth = 512;

// Text that is not a JSON document we accept. what() is
// "<source>: malformed JSON at line L, column C, in <pointer>: <reason>"; the source and the
// pointer parts are left out when empty.
class JsonTextError : public Error {
  public:
    JsonTextError(std::string source, std::size_t line, std::size_t column, std::string pointer,
                  std::string reason);
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }
    // The JSON pointer of the value being read ("/components/0/speed"); empty at the top level.
    const std::string& pointer() const { return pointer_; }
    // "malformed JSON at line L, column C: <reason>", for callers that report the source and the
    // pointer themselves.
    std::string Brief() const;

  private:
    std::size_t line_;
    std::size_t column_;
    std::string pointer_;
    std::string reason_;
};

// Parses one JSON document; every problem throws JsonTextError and no exception of the JSON
// library escapes. Besides syntax errors the reasons are a number
// too large for a double ("number overflow parsing '1e999'"), a key given twice in one object
// ("duplicate key 'speed'": the later value would silently win) and nesting deeper than
// kMaxJsonDepth.
JsonValue ParseJsonText(std::string_view text, std::string_view source = {});

// True when `d` converts to a finite float: every double below the midpoint between FLT_MAX and
// the next power of two rounds to FLT_MAX, so the text of the largest float (3.4028235e+38, a
// little above FLT_MAX as a double) reads back as that float rather than as out of range.
inline bool RoundsToFiniteFloat(double d) {
    return d > -0x1.ffffffp+127 && d < 0x1.ffffffp+127;
}

// "a/b" -> "a~1b", as a JSON pointer token.
std::string PointerToken(std::string_view key);

// Describes a value for an error message: the type for strings, objects, arrays, booleans and
// null ("string", "object", ...); numbers are shown as written (so "1.5" reads better than "number").
std::string DescribeJsonValue(const JsonValue& value);

}  // namespace Platform
