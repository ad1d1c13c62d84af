#pragma once
// The framework's keys in the preference store. Saves outlive releases, so these texts are an
// external interface: every reader and writer takes them from here.
#include <string_view>

namespace Vantor::Core::FrameworkKeys {

inline constexpr std::string_view levelIndex = "levelindex";        // int: position in the level list
inline constexpr std::string_view levelNumber = "levelnum";         // int: 1-based count of levels reached
inline constexpr std::string_view chestProgress = "chestProgress";  // float: loot chest fill in [0, 1]

}  // namespace Vantor::Core::FrameworkKeys
