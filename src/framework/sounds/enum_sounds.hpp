/*
 * Lists the game's sounds as an enum and pairs it with a table of the same names in the same
 * order. NameOf joins the two by position: an enumerator's value is its index into the table. The
 * compiler does not compare the two lists, so an entry added, removed or moved in one needs the
 * same change in the other.
 */
#pragma once
// Sound identifiers. A sound is matched to its asset by the identifier's name text.
#include <array>
#include <string_view>

#include "platform/core/reflect.hpp"

namespace Vantor::Core::Sounds {

// Values run from 0 without gaps because no enumerator sets its own: Environment is 0, Chest is
// 18, Headshoot is 24. An explicit value that breaks the run would break the lookup by index.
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

// A specialization must be declared in a namespace that encloses the template, so Vantor is closed
// above and reopened below for NameOf.
template <>
struct Platform::EnumNames<Vantor::Core::Sounds::Enum_Sounds> {
    static constexpr const char* typeName = "Enum_Sounds";
    // The array takes its length from this list, 25 names for 25 enumerators. Leaving one out
    // would shift those after it: without "Chest", index 18 would give "Loot_Create".
    static constexpr std::array names = std::to_array<std::string_view>({"Environment",
                                                                         "RatSqueaks_1",
                                                                         "RatSqueaks_2",
                                                                         "RatSqueaks_3",
                                                                         "ExplosiveBarrel",
                                                                         "GunRifleFoley",
                                                                         "MenuSuccess",
                                                                         "ObjectFire",
                                                                         "War_UI",
                                                                         "Air_Fire_Data",
                                                                         "Air_Miss_Data",
                                                                         "Air_Reload_Data",
                                                                         "Pistol_Fire_Data",
                                                                         "Pistol_Miss_Data",
                                                                         "Pistol_Reload_Data",
                                                                         "Sniper_Fire_Data",
                                                                         "Sniper_Miss_Data",
                                                                         "Sniper_Reload_Data",
                                                                         "Chest",
                                                                         "Loot_Create",
                                                                         "Win_Gold",
                                                                         "Shotgun_Fire_Data",
                                                                         "Shotgun_Miss_Data",
                                                                         "Shotgun_Reload_Data",
                                                                         "Headshoot"});
};

namespace Vantor::Core::Sounds {

// The identifier's name text ("Win_Gold"), which is how a sound asset is found; empty for a value
// outside the list.
inline std::string_view NameOf(Enum_Sounds sound) {
    const auto& names = Platform::EnumNames<Enum_Sounds>::names;
    // The unsigned cast turns a negative value into a huge index, so the one upper-bound test
    // rejects both ends. Win_Gold is 20 and gives names[20]; a value of 25 fails 25 < 25 and gives
    // the empty view.
    const auto i = static_cast<std::size_t>(sound);
    return i < names.size() ? names[i] : std::string_view{};
}

}  // namespace Vantor::Core::Sounds
