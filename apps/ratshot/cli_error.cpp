/*
 * Error text of any shape is folded into a single terminal line before it goes out behind the
 * program's prefix.
 */
#include "cli_error.hpp"

#include <ostream>

#include "platform/core/text_escape.hpp"

namespace ratshot {

std::string OneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A run of breaks gives one space, and leading ones give none: "a\r\n\tb" comes out as "a
        // b".
        if (c == '\n' || c == '\r' || c == '\t') {
            if (!line.empty() && line.back() != ' ') line += ' ';
        } else if (Platform::IsControlByte(byte)) {
            Platform::AppendHexEscape(line, byte);
        } else {
            line += c;
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

void PrintError(std::ostream& err, std::string_view message) {
    err << "ratshot: error: " << OneLine(message) << '\n';
}

}  // namespace ratshot
