#pragma once
// Sound identifiers. A sound asset is matched by the identifier's name text, so the names below
// are data: renaming one orphans its asset.
#include <array>
#include <string_view>

#include "platform/core/reflect.hpp"

namespace Vantor::Core::Sounds {

enum class Enum_Sounds {
    Environment,
    RatSqueaks_1,
    RatSqueaks_2,
    RatSqueaks_3,
    ExplosiveBarrel,
    GunRifleFoley,
    MenuSuccess,
    ObjectFire,
    War_UI,
    Air_Fire_Data,
    Air_Miss_Data,
    Air_Reload_Data,
    Pistol_Fire_Data,
    Pistol_Miss_Data,
    Pistol_Reload_Data,
    Sniper_Fire_Data,
    Sniper_Miss_Data,
    Sniper_Reload_Data,
    Chest,
    Loot_Create,
    Win_Gold,
    Shotgun_Fire_Data,
    Shotgun_Miss_Data,
    Shotgun_Reload_Data,
    Headshoot,
};

}  // namespace Vantor::Core::Sounds

PLATFORM_ENUM_NAMES(Vantor::Core::Sounds::Enum_Sounds, "Environment", "RatSqueaks_1", "RatSqueaks_2",
                    "RatSqueaks_3", "ExplosiveBarrel", "GunRifleFoley", "MenuSuccess", "ObjectFire", "War_UI",
                    "Air_Fire_Data", "Air_Miss_Data", "Air_Reload_Data", "Pistol_Fire_Data",
                    "Pistol_Miss_Data", "Pistol_Reload_Data", "Sniper_Fire_Data", "Sniper_Miss_Data",
                    "Sniper_Reload_Data", "Chest", "Loot_Create", "Win_Gold", "Shotgun_Fire_Data",
                    "Shotgun_Miss_Data", "Shotgun_Reload_Data", "Headshoot");

namespace Vantor::Core::Sounds {

// The identifier's name text ("Win_Gold"); empty for a value outside the list.
inline std::string_view NameOf(Enum_Sounds sound) {
    const auto& names = Platform::EnumNames<Enum_Sounds>::names;
    const auto i = static_cast<std::size_t>(sound);
    return i < names.size() ? names[i] : std::string_view{};
}

}  // namespace Vantor::Core::Sounds
