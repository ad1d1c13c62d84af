#pragma once
// The player's arsenal: the weapon catalogue with its skins, the arm skins and the attachments,
// what the player owns and what is equipped. The only writer of ownership and equipment, all of
// which lives in the preference store. During a bonus level it swaps the equipped weapon for the
// level's bonus weapon, without saving the swap.
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/singleton.hpp"
#include "platform/core/object.hpp"
#include "platform/core/reflect.hpp"
#include "shooting/saved_keys.hpp"
#include "shooting/weapons/arm_skin_data.hpp"
#include "shooting/weapons/attachment_data.hpp"
#include "shooting/weapons/gun_data.hpp"

class WeaponsBrain : public Vantor::Helpers::Singleton<WeaponsBrain> {
  public:
    std::vector<Platform::Ref<GunData>> allGuns;       // the first entry is the starter weapon
    std::vector<Platform::Ref<ArmSkinData>> armSkins;  // the first entry is the default
    std::vector<Platform::Ref<AttachmentData>> attachments;
    Platform::Ref<GunData> currentGun;  // during a bonus level: the bonus weapon
    Platform::Ref<ArmSkinData> currentArmSkin;
    static inline const std::string currentGunKey{ShootingKeys::currentGun};
    static inline const std::string currentArmSkinKey{ShootingKeys::currentArmSkin};

    // Start-up: owns the starting look (the starter weapon, its default skin and the default arm
    // skin) and the default skin of every weapon owned, and equips the saved weapon and arm skin.
    void InitializeBrain();

    // Owns the weapon and its default skin. Throws MissingMemberError when the weapon is not in
    // the catalogue; nothing is stored then.
    void UnlockWeapon(std::string_view weaponName);
    void UnlockSkin(std::string_view gunname, std::string_view skinName);
    void UnlockArmSkin(std::string_view skinName);
    void UnlockAttachment(std::string_view attachmentName);

    // Equips and saves a catalogue weapon; an unknown name is ignored. Ownership is not checked.
    void SetCurrentWeapon(std::string_view gunName);
    void SetCurrentWeaponSkin(std::string_view gunName, std::string_view skinName);
    // Saves the name, then equips the first arm skin of that name (none when there is none).
    void SetCurrentArmSkin(std::string_view skinName);

    // The first catalogue weapon of that exact name, or null.
    GunData* GetGunData(std::string_view gunName) const;

    // The saved arm skin name, "null" when none was saved.
    std::string CurrentArmSkinName() const;
    void SetCurrentArmSkinName(std::string_view skinName);

    // Level events: the bonus-weapon swap and its restore.
    void OnLevelBeforeInitialized();
    void OnLevelBeforeDestroy();

    void Awake() override;
    void Reflect(Platform::FieldVisitor& v) override {
        Singleton::Reflect(v);
        v("allGuns", allGuns);
        v("armSkins", armSkins);
        v("attachments", attachments);
    }

  private:
    void UnlockDefaultSkin(const GunData& gun);

    Platform::Ref<GunData> _lastGunData;  // the weapon to restore after a bonus level
};
