#pragma once
// The shooting subsystem's keys in the preference store, and how a key is built from an authored
// name. Saves outlive releases, so these texts are an external interface: every reader and writer
// takes them from here.
#include <string>
#include <string_view>

namespace ShootingKeys {

inline constexpr std::string_view currentGun = "currentGun";          // string: the equipped weapon
inline constexpr std::string_view currentArmSkin = "currentArmSkin";  // string: the equipped arm skin
// Presence flags, int 1: night vision is unlocked; its hint was completed.
inline constexpr std::string_view nightVision = "nightVision";
inline constexpr std::string_view nightVisionTutorial = "nightVisionTutorial";

// Ownership flags, int 1.
inline std::string GunBought(std::string_view gun) {
    return std::string(gun) + "_isBuyed";
}
inline std::string GunSkinBought(std::string_view gun, std::string_view skin) {
    return std::string(gun) + "_" + std::string(skin) + "_isBuyed";
}
inline std::string ArmSkinBought(std::string_view arm) {
    return std::string(arm) + "_isBuyed";
}
inline std::string AttachmentBought(std::string_view attachment) {
    return std::string(attachment) + "_isBuyed";
}
// int 1 or 0: the attachment is switched on.
inline std::string AttachmentInUse(std::string_view attachment) {
    return std::string(attachment) + "_isUsing";
}
// string: the weapon's chosen skin.
inline std::string GunSkin(std::string_view gun) {
    return std::string(gun) + "_skin";
}

// The extra-bullet attachment's ownership key; its stored value is added to every magazine.
inline const std::string& ExtraBulletBought() {
    static const std::string key = AttachmentBought("extrabullet");
    return key;
}

}  // namespace ShootingKeys
