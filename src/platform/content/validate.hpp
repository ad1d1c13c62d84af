#pragma once
// Checks a content pack: loads every file (running the per-type checks), runs the pack checks, and
// prints every error, one a line
// ("file: /pointer: message"), then "ok: N files" or "N errors". Returns 0 when the pack is clean
// and 1 otherwise. The game's types and checks must be registered before the call.
#include <ostream>
#include <string>

namespace Platform {

int RunValidate(const std::string& dir, std::ostream& out);

}  // namespace Platform
