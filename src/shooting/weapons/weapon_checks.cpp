/*
 * Rejects content that would break the arsenal at run time. Some rules look at one object by
 * itself; others need the whole pack, because they join a weapon to a bullet template or a bonus
 * level to a weapon. None of them runs until RegisterWeaponChecks has handed it to ContentChecks.
 * PackItemNames draws on the same pack to collect the item names that a grant can be compared
 * with.
 */
#include "shooting/weapons/weapon_checks.hpp"

#include <set>
#include <string>
#include <vector>

#include "framework/settings/level_data.hpp"
#include "platform/content/content_checks.hpp"
#include "shooting/bullets/lerp_example.hpp"
#include "shooting/weapons/arm_skin_data.hpp"
#include "shooting/weapons/attachment_data.hpp"
#include "shooting/weapons/gun_data.hpp"
#include "shooting/weapons/gun_skin_data.hpp"
#include "shooting/weapons/weapons_brain.hpp"

namespace {

using Platform::FieldProblems;
using Platform::PackProblems;

// A null entry yields an empty name instead of being dropped, so each name keeps the index of its
// entry in the list.
template <class T, class Name>
std::vector<std::string> NamesOf(const std::vector<Platform::Ref<T>>& list, Name name) {
    std::vector<std::string> out;
    for (const auto& entry : list) out.push_back(entry ? name(*entry) : std::string());
    return out;
}

// Start-up equips the first weapon and arm skin; lookups by name take the first match.
void CheckWeaponsBrain(const WeaponsBrain& brain, FieldProblems& p) {
    // WeaponsBrain::InitializeBrain throws when either list is empty or starts with a null entry.
    p.RequireNotEmpty("allGuns", brain.allGuns);
    p.RequireEntriesSet("allGuns", brain.allGuns);
    // Two weapons of one name would also share their saved keys, so buying one would mark both as
    // owned.
    p.RequireUnique("allGuns", "gunName", NamesOf(brain.allGuns, [](const GunData& g) { return g.gunName; }));
    p.RequireNotEmpty("armSkins", brain.armSkins);
    p.RequireEntriesSet("armSkins", brain.armSkins);
    p.RequireUnique("armSkins", "skinName",
                    NamesOf(brain.armSkins, [](const ArmSkinData& s) { return s.skinName; }));
}

void CheckGun(const GunData& gun, FieldProblems& p) {
    if (gun.gunName.empty()) p.Fail("gunName", "must not be empty; it names the weapon's saved keys");
    // Tests the authored size because MagazineSize() adds the player's saved bonus: an authored 0
    // would read as 1 for an owner of the extra bullet.
    p.RequireRange("magazineSize", std::int64_t{gun.AuthoredMagazineSize()}, 1, kMaxMagazineSize);
    p.RequireEntriesSet("skins", gun.skins);
    // Unique within one weapon is enough, as a skin's ownership key also contains gunName.
    p.RequireUnique("skins", "skinName", NamesOf(gun.skins, [](const GunSkinData& s) { return s.skinName; }));
    // A shot is the bullet's flight: without one no rat is ever hit.
    p.RequireSet("bullet", gun.bullet);
}

void CheckFlight(const LerpExample& bullet, FieldProblems& p) {
    p.RequireRange("lerpTime", double{bullet.lerpTime}, kMinBulletFlight, kMaxBulletFlight);
}

// The bullet template is another file, joined only once the whole pack is read.
void CheckBulletsFly(PackProblems& p) {
    // A weapon with no bullet at all is passed over here, since CheckGun already reports it.
    for (const auto& [name, gun] : p.AssetsUnder<GunData>(""))
        if (gun->bullet && !gun->bullet->GetComponent<LerpExample>())
            p.Fail(
                name, "/bullet",
                "GunData.bullet: bullet " + gun->bullet->name() + " has no LerpExample; it would never fly");
}

// A bonus level hands over a weapon by name; one that names no weapon leaves the player unarmed.
void CheckBonusWeapons(PackProblems& p) {
    std::set<std::string> guns;
    for (const auto& [name, gun] : p.AssetsUnder<GunData>("")) guns.insert(gun->gunName);
    for (const auto& [name, level] : p.AssetsUnder<Vantor::Core::Level::LevelData>("")) {
        // Other level types are skipped because the bonus swap reads bonusWeaponName for Bonus
        // levels only.
        if (level->levelType != Vantor::Core::Level::LevelType::Bonus || level->bonusWeaponName.empty())
            continue;
        if (!guns.contains(level->bonusWeaponName))
            p.Fail(name, "/bonusWeaponName",
                   "LevelData.bonusWeaponName: no weapon is named '" + level->bonusWeaponName + "'");
    }
}

}  // namespace

PackItemNames PackItemNames::Of(PackProblems& p) {
    PackItemNames items;
    for (const auto& [name, gun] : p.AssetsUnder<GunData>("")) items.guns.insert(gun->gunName);
    // Taken from the skin assets themselves, not from the skins lists of the weapons. Weapon and
    // skin are joined into one text, so "pistol" and "gold" are stored as "pistol_gold".
    for (const auto& [name, skin] : p.AssetsUnder<GunSkinData>(""))
        items.gunSkins.insert(skin->gunName + "_" + skin->skinName);
    for (const auto& [name, arm] : p.AssetsUnder<ArmSkinData>("")) items.armSkins.insert(arm->skinName);
    for (const auto& [name, a] : p.AssetsUnder<AttachmentData>(""))
        items.attachments.insert(a->attachmentName);
    return items;
}

// The names must be joined exactly as in Of, or no skin would be found.
bool PackItemNames::HasGunSkin(std::string_view gunName, std::string_view skinName) const {
    return gunSkins.contains(std::string(gunName) + "_" + std::string(skinName));
}

// A rule added above has no effect until it is listed here.
void RegisterWeaponChecks() {
    using Platform::ContentChecks;
    ContentChecks::ForType<WeaponsBrain>(&CheckWeaponsBrain);
    ContentChecks::ForType<GunData>(&CheckGun);
    ContentChecks::ForType<LerpExample>(&CheckFlight);
    ContentChecks::ForPack(&CheckBonusWeapons);
    ContentChecks::ForPack(&CheckBulletsFly);
}
