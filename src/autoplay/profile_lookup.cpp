/*
 * Looks up player profiles by name in a resource pack, treating a missing asset like one that
 * lacks the name and filling in a built-in default profile.
 */
#include "autoplay/profile_lookup.hpp"

#include "platform/content/resources.hpp"

namespace Autoplay {

using Vantor::Core::PlayerProfile;
using Vantor::Core::PlayerProfiles;

std::vector<std::string> ProfileNames(Platform::Resources& pack) {
    std::vector<std::string> names;
    const auto* asset = pack.Load<PlayerProfiles>(PlayerProfiles::kResourceName);
    if (!asset || !asset->Find(kDefaultProfile)) names.emplace_back(kDefaultProfile);
    if (asset)
        for (const PlayerProfile& p : asset->profiles) names.push_back(p.name);
    return names;
}

PlayerProfile FindProfile(Platform::Resources& pack, std::string_view name) {
    const auto* asset = pack.Load<PlayerProfiles>(PlayerProfiles::kResourceName);
    // Checked before the built-in, so a pack can replace the default profile by naming its own.
    if (const PlayerProfile* found = asset ? asset->Find(name) : nullptr) return *found;
    if (name == kDefaultProfile) {
        // Apart from its name, this profile is whatever PlayerProfile's default values say, so
        // changing them changes the built-in player.
        PlayerProfile perfect;
        perfect.name = std::string(kDefaultProfile);
        return perfect;
    }
    std::string known;
    for (const std::string& n : ProfileNames(pack)) known += (known.empty() ? "" : ", ") + n;
    throw ProfileError("--profile " + std::string(name) + ": the pack has no such player profile (it has " +
                       known + ")");
}

}  // namespace Autoplay
