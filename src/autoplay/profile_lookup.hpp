#pragma once
// The player profile a run asks for by name, from the pack's "Player Profiles". The perfect player
// needs no authoring: a pack that does not name it gets the built-in one.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/settings/player_profiles.hpp"

namespace Platform {
class Resources;
}

namespace Autoplay {

inline constexpr std::string_view kDefaultProfile = "perfect";

// The profile `name`, or a ProfileError saying which profiles the pack has.
Vantor::Core::PlayerProfile FindProfile(Platform::Resources& pack, std::string_view name);
// Every profile the pack names, the built-in perfect player first when the pack does not name it.
std::vector<std::string> ProfileNames(Platform::Resources& pack);

class ProfileError final : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace Autoplay
