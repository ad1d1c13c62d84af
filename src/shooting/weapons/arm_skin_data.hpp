#pragma once
// One skin of the player's hands and arms.
#include <string>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/core/reflect.hpp"
#include "shooting/weapons/skin_material_matcher.hpp"

class ArmSkinData : public Platform::Asset {
  public:
    std::string skinName;
    std::string skinViewName;
    std::vector<SkinMaterialMatcher> materials;

    // skinName + "_isBuyed"
    std::string buyedKey() const;
    // Ownership counts by the key's presence, whatever its value.
    bool IsBuyed() const;

    void Reflect(Platform::FieldVisitor& v) override {
        Asset::Reflect(v);
        v("skinName", skinName);
        v("skinViewName", skinViewName);
        v("materials", materials);
    }
};
