#pragma once
// The level content's keys in the preference store. Saves outlive releases, so these texts are an
// external interface: every reader and writer takes them from here.
#include <string_view>

namespace TargetsKeys {

inline constexpr std::string_view tutorial = "tutorial";  // int 1 once the teaching level's hints retired

}  // namespace TargetsKeys
