#pragma once
// How a daily reward's description names what it grants; shared by the grant, the panel's label
// and the content check, so that the three read a description the same way.
#include <string>
#include <string_view>

namespace DailyRewardText {

enum class Kind { None, Coin, Weapon, Skin };

struct Item {
    std::string gunName;   // empty when the description names none
    std::string skinName;  // skins only
};

// "coin" exactly; otherwise the text before the first "_": "weapon" or "skin".
Kind KindOf(std::string_view description);
// "weapon_<gunName>": the second "_"-separated part.
Item WeaponOf(std::string_view description);
// "skin_<gunName>_<skinName>": the second part, and the rest after it.
Item SkinOf(std::string_view description);

}  // namespace DailyRewardText
