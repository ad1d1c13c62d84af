#pragma once
// What a store entry grants.
#include "platform/core/reflect.hpp"

enum class StoreAssetTypes { Weapon, WeaponSkin, ArmSkin, Attachment, Coin };

PLATFORM_ENUM_NAMES(StoreAssetTypes, "Weapon", "WeaponSkin", "ArmSkin", "Attachment", "Coin");
