#pragma once
// Bytes shown in messages: a byte that would garble a line (a control byte, a quote in a quoted
// text) is written as \xNN, so that what a user or a damaged file supplied stays one readable line.
#include <string>

namespace Platform {

// Appends `byte` to `out` as \xNN (two lower-case hex digits).
inline void AppendHexEscape(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

// A control byte or DEL, which no message should print as it is.
inline bool IsControlByte(unsigned char byte) {
    return byte < 0x20 || byte == 0x7f;
}

}  // namespace Platform
