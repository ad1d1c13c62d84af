#include "platform/serial/json_text.hpp"

#include "platform/core/errors.hpp"

namespace Platform {

JsonValue ParseJsonText(std::string_view text, std::string_view source) {
    try {
        return JsonValue::parse(text.begin(), text.end());
    } catch (const JsonValue::parse_error& e) {
        // The library's text reads "[json.exception.parse_error.101] parse error at line 1, column 5: ...";
        // keep the position and the reason, drop the library's own tag.
        std::string reason = e.what();
        const std::string_view marker = "parse error ";
        if (const auto at = reason.find(marker); at != std::string::npos) reason.erase(0, at + marker.size());
        std::string message;
        if (!source.empty()) message.append(source).append(": ");
        message.append("malformed JSON ").append(reason);
        throw Error(message);
    }
}

std::string DescribeJsonValue(const JsonValue& value) {
    if (value.is_number()) return value.dump();
    return value.type_name();
}

}  // namespace Platform
