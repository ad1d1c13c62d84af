#pragma once
// What stops the program is said the same way by every command: one line on standard error,
//
//     ratshot: error: --level 16: the pack's list has 15 levels
//
// A run's own log (the report of a run that reached the game) stays on standard output.
#include <iosfwd>
#include <string>
#include <string_view>

namespace ratshot {

// `text` fit for one line of a terminal: line breaks become spaces, other control bytes (and NUL)
// are written as \xNN, so that nothing a user typed can end or garble the line.
std::string OneLine(std::string_view text);

// Writes "ratshot: error: " and the message as one line.
void PrintError(std::ostream& err, std::string_view message);

}  // namespace ratshot
