#pragma once
// One weapon of the catalogue. Authored data; the game only reads it. Ownership, the chosen skin
// and the extra-bullet bonus live in the preference store under keys built from gunName.
#include <string>
#include <string_view>
#include <vector>

#include "framework/sounds/enum_sounds.hpp"
#include "platform/animation/clip_transition.hpp"
#include "platform/core/object.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "shooting/weapons/gun_skin_data.hpp"

class GunData : public Platform::Asset {
  public:
    std::string gunName;  // identifier; stem of the storage keys
    std::string gunViewName;
    Platform::Ref<Platform::SceneObject> gunPrefab;
    bool isAutoShot = false;
    Platform::Ref<Platform::SceneObject> bullet;
    Platform::Ref<Platform::SceneObject> gunPointsPrefab;

  private:
    int magazineSize = 0;  // before the extra-bullet bonus; read through MagazineSize()

  public:
    // The hands' clips.
    Platform::ClipTransition gunShootAnim;
    Platform::ClipTransition gunReloadAnim;
    Platform::ClipTransition gunWalkAnim;
    Platform::ClipTransition gunIdleAnim;
    Vantor::Core::Sounds::Enum_Sounds fireSound = Vantor::Core::Sounds::Enum_Sounds::Environment;
    Vantor::Core::Sounds::Enum_Sounds missSound = Vantor::Core::Sounds::Enum_Sounds::Environment;
    Platform::Ref<GunSkinData> defaultSkin;
    std::vector<Platform::Ref<GunSkinData>> skins;

    // gunName + "_isBuyed"
    std::string buyedKey() const;
    // Ownership counts by the key's presence, whatever its value.
    bool IsBuyed() const;
    // The chosen skin's name, "null" when none was chosen.
    std::string CurrentSkinName() const;
    void SetCurrentSkinName(std::string_view skinName);
    // Bullets per magazine, one more for every weapon once the extra bullet is owned.
    int MagazineSize() const;
    // The magazine as authored, without the bonus.
    int AuthoredMagazineSize() const { return magazineSize; }

    // The first skin with that name, or null.
    GunSkinData* GetSkinData(std::string_view skinName) const;
    // The first skin named by CurrentSkinName, else defaultSkin.
    GunSkinData* GetCurrentSkin() const;

    void Reflect(Platform::FieldVisitor& v) override {
        Asset::Reflect(v);
        v("gunName", gunName);
        v("gunViewName", gunViewName);
        v("gunPrefab", gunPrefab);
        v("isAutoShot", isAutoShot);
        v("bullet", bullet);
        v("gunPointsPrefab", gunPointsPrefab);
        v("magazineSize", magazineSize);
        v("gunShootAnim", gunShootAnim);
        v("gunReloadAnim", gunReloadAnim);
        v("gunWalkAnim", gunWalkAnim);
        v("gunIdleAnim", gunIdleAnim);
        v("fireSound", fireSound);
        v("missSound", missSound);
        v("defaultSkin", defaultSkin);
        v("skins", skins);
    }
};
