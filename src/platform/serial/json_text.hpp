#pragma once
// Parsing JSON text with errors a person can act on: the source, the line and column, the reason.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform {

// Objects keep the key order of the text, so that re-written values read as they were authored.
using JsonValue = nlohmann::ordered_json;

// Parses one JSON document. Malformed text throws Platform::Error with the message
// "<source>: malformed JSON at line L, column C: <reason>" ("malformed JSON at ..." without a source).
JsonValue ParseJsonText(std::string_view text, std::string_view source = {});

// Describes a value for an error message: the type for strings, objects, arrays, booleans and
// null ("string", "object", ...); numbers are shown as written (so "1.5" reads better than "number").
std::string DescribeJsonValue(const JsonValue& value);

}  // namespace Platform
