#pragma once
// The progression subsystem's keys in the preference store. Saves outlive releases, so these
// texts are an external interface: every reader and writer takes them from here.
#include <string_view>

namespace ProgressionKeys {

inline constexpr std::string_view money = "money";  // int: the coin balance

}  // namespace ProgressionKeys
