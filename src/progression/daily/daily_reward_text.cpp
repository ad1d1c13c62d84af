/*
 * Cuts a description at its first two underscores and reads the kind and item names from the
 * pieces. "skin_AK_Red_Dot" gives "skin", "AK" and "Red_Dot", so a skin name may contain
 * underscores but a gun name may not.
 */
#include "progression/daily/daily_reward_text.hpp"

namespace DailyRewardText {
namespace {

// The text between the first and second "_" and the text after the second; empty when absent.
struct Parts {
    // Views into the caller's text, which is why WeaponOf() and SkinOf() copy them into strings.
    std::string_view head, second, rest;
};
Parts Split(std::string_view text) {
    Parts p;
    const std::size_t first = text.find('_');
    // Without an underscore the count is npos and the whole text becomes the head.
    p.head = text.substr(0, first);
    if (first == std::string_view::npos) return p;
    const std::string_view tail = text.substr(first + 1);
    const std::size_t second = tail.find('_');
    p.second = tail.substr(0, second);
    if (second != std::string_view::npos) p.rest = tail.substr(second + 1);
    return p;
}

}  // namespace

Kind KindOf(std::string_view description) {
    if (description == "coin") return Kind::Coin;
    const std::string_view head = Split(description).head;
    if (head == "weapon") return Kind::Weapon;
    if (head == "skin") return Kind::Skin;
    return Kind::None;
}

Item WeaponOf(std::string_view description) {
    return {std::string(Split(description).second), {}};
}

Item SkinOf(std::string_view description) {
    const Parts p = Split(description);
    return {std::string(p.second), std::string(p.rest)};
}

}  // namespace DailyRewardText
