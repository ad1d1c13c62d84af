/*
 * Holds a constant table that tells the store how to handle each kind of item, so callers look up
 * a row instead of switching on the type. A row combines plain flags with captureless lambdas
 * stored as function pointers; they receive the weapon catalogue or pack and the item's names, and
 * keep no state. StoreItemKindOf uses the enum value as the row index, which is why compile-time
 * checks tie the row order to StoreAssetTypes. Lookups accept missing items: the tests answer
 * false for them.
 */
#include "store/catalogue/store_item_kinds.hpp"

#include <algorithm>
#include <cstddef>

#include "shooting/saved_keys.hpp"
#include "shooting/weapons/weapon_checks.hpp"
#include "shooting/weapons/weapons_brain.hpp"

namespace {

using Names = StoreItemNames;

// Takes the first attachment with this name and skips empty slots. The result can be modified even
// though the catalogue is const, which lets one helper serve both the tests and the row's
// putInUse.
AttachmentData* FindAttachment(const WeaponsBrain& weapons, std::string_view name) {
    for (const auto& a : weapons.attachments)
        if (a && a->attachmentName == name) return a.get();
    return nullptr;
}

// Rows are filled by position, so their values must follow the member order of StoreItemKind. The
// lambdas must stay captureless, or they would no longer convert to function pointers.
constexpr StoreItemKind kKinds[] = {
    {
        StoreAssetTypes::Weapon,
        "weapons",
        "gunName",
        [](const Names& n) { return ShootingKeys::GunBought(n.gunName); },
        [](const WeaponsBrain& w, const Names& n) { return w.GetGunData(n.gunName) != nullptr; },
        [](const PackItemNames& p, const Names& n) { return p.guns.contains(n.gunName); },
        [](WeaponsBrain& w, const Names& n) { w.UnlockWeapon(n.gunName); },
        [](WeaponsBrain& w, const Names& n) { w.SetCurrentWeapon(n.gunName); },
        [](const WeaponsBrain& w, const Names& n) {
            // With no current gun the answer is false, so nothing counts as selected.
            return w.currentGun && w.currentGun->gunName == n.gunName;
        },
        /*boughtWithCoins=*/true,
        /*owned=*/true,
        /*cosmetic=*/false,
        /*boughtFirst=*/true,
        /*skinOfWeapon=*/false,
    },
    {
        StoreAssetTypes::WeaponSkin,
        "skins",
        "gunSkinName",
        [](const Names& n) { return ShootingKeys::GunSkinBought(n.gunName, n.gunSkinName); },
        [](const WeaponsBrain& w, const Names& n) {
            // A skin exists only together with its weapon; an unknown gun name ends the search
            // here.
            const GunData* gun = w.GetGunData(n.gunName);
            if (!gun) return false;
            if (gun->GetSkinData(n.gunSkinName)) return true;
            // The default skin is compared separately, so it can be granted even when the lookup
            // above does not return it.
            return gun->defaultSkin && gun->defaultSkin->skinName == n.gunSkinName;
        },
        [](const PackItemNames& p, const Names& n) { return p.HasGunSkin(n.gunName, n.gunSkinName); },
        [](WeaponsBrain& w, const Names& n) { w.UnlockSkin(n.gunName, n.gunSkinName); },
        [](WeaponsBrain& w, const Names& n) { w.SetCurrentWeaponSkin(n.gunName, n.gunSkinName); },
        // What the weapon wears: the chosen skin, or its default one while none is chosen.
        [](const WeaponsBrain& w, const Names& n) {
            // An unknown gun and a gun without a current skin both end up as a null `worn`, which
            // the return reads as not in use.
            const GunData* gun = w.GetGunData(n.gunName);
            const GunSkinData* worn = gun ? gun->GetCurrentSkin() : nullptr;
            return worn && worn->skinName == n.gunSkinName;
        },
        /*boughtWithCoins=*/true,
        /*owned=*/true,
        /*cosmetic=*/true,
        /*boughtFirst=*/false,
        /*skinOfWeapon=*/true,
    },
    {
        StoreAssetTypes::ArmSkin,
        "skins",
        "armSkinName",
        [](const Names& n) { return ShootingKeys::ArmSkinBought(n.armSkinName); },
        [](const WeaponsBrain& w, const Names& n) {
            // Empty slots in the list are skipped before the name is read.
            return std::any_of(w.armSkins.begin(), w.armSkins.end(),
                               [&](const auto& s) { return s && s->skinName == n.armSkinName; });
        },
        [](const PackItemNames& p, const Names& n) { return p.armSkins.contains(n.armSkinName); },
        [](WeaponsBrain& w, const Names& n) { w.UnlockArmSkin(n.armSkinName); },
        [](WeaponsBrain& w, const Names& n) { w.SetCurrentArmSkin(n.armSkinName); },
        [](const WeaponsBrain& w, const Names& n) {
            return w.currentArmSkin && w.currentArmSkin->skinName == n.armSkinName;
        },
        /*boughtWithCoins=*/true,
        /*owned=*/true,
        /*cosmetic=*/true,
        /*boughtFirst=*/false,
        /*skinOfWeapon=*/false,
    },
    {
        StoreAssetTypes::Attachment,
        "attachments",
        "attachmentName",
        [](const Names& n) { return ShootingKeys::AttachmentBought(n.attachmentName); },
        [](const WeaponsBrain& w, const Names& n) { return FindAttachment(w, n.attachmentName) != nullptr; },
        [](const PackItemNames& p, const Names& n) { return p.attachments.contains(n.attachmentName); },
        [](WeaponsBrain& w, const Names& n) { w.UnlockAttachment(n.attachmentName); },
        [](WeaponsBrain& w, const Names& n) {
            // Only ever switches on; switching off is left to the store screen's choice button. An
            // unknown name changes nothing.
            if (AttachmentData* a = FindAttachment(w, n.attachmentName)) a->SetIsUsing(true);
        },
        [](const WeaponsBrain& w, const Names& n) {
            const AttachmentData* a = FindAttachment(w, n.attachmentName);
            return a && a->IsUsing();
        },
        /*boughtWithCoins=*/true,
        /*owned=*/true,
        /*cosmetic=*/false,
        /*boughtFirst=*/false,
        /*skinOfWeapon=*/false,
    },
    {
        StoreAssetTypes::Coin,
        "",
        "",
        [](const Names&) { return std::string(); },
        [](const WeaponsBrain&, const Names&) { return true; },
        [](const PackItemNames&, const Names&) { return true; },
        [](WeaponsBrain&, const Names&) {},
        [](WeaponsBrain&, const Names&) {},
        [](const WeaponsBrain&, const Names&) { return false; },
        /*boughtWithCoins=*/false,
        /*owned=*/false,
        /*cosmetic=*/false,
        /*boughtFirst=*/false,
        /*skinOfWeapon=*/false,
    },
};

// Compares each row's type with its position during compilation. Swapping the first two rows, for
// instance, would put WeaponSkin at 0, where its value is 1, and stop the build.
constexpr bool InEnumOrder() {
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
        if (static_cast<std::size_t>(kKinds[i].type) != i) return false;
    return true;
}
static_assert(InEnumOrder(), "one row per StoreAssetTypes value, in its order");
// The order check alone would accept a table cut short at the end. This one requires Coin + 1
// rows, with Coin as the last, so a new kind belongs before Coin in both the enum and the table.
static_assert(std::size(kKinds) == static_cast<std::size_t>(StoreAssetTypes::Coin) + 1);

}  // namespace

// The span refers to static storage, so callers may keep it for the whole run.
std::span<const StoreItemKind> StoreItemKinds() {
    return kKinds;
}

const StoreItemKind& StoreItemKindOf(StoreAssetTypes type) {
    // A value beyond the enum (never read from content) grants nothing, as a coin row owns nothing.
    const auto i = static_cast<std::size_t>(type);
    // A single comparison covers both ends, since a negative value becomes a huge index once
    // unsigned. With five rows, a value of 7 selects row 4, the coin row.
    return kKinds[i < std::size(kKinds) ? i : std::size(kKinds) - 1];
}
