#pragma once
// One skin of one weapon: for each named renderer, the materials to put on it.
#include <string>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/core/reflect.hpp"
#include "shooting/weapons/skin_material_matcher.hpp"

class GunSkinData : public Platform::Asset {
  public:
    std::string gunName;  // the weapon it belongs to
    std::string skinName;
    std::string skinViewName;
    std::vector<SkinMaterialMatcher> materials;

    // gunName + "_" + skinName + "_isBuyed"
    std::string buyedKey() const;
    // Ownership counts by the key's presence, whatever its value.
    bool IsBuyed() const;

    void Reflect(Platform::FieldVisitor& v) override {
        Asset::Reflect(v);
        v("gunName", gunName);
        v("skinName", skinName);
        v("skinViewName", skinViewName);
        v("materials", materials);
    }
};
