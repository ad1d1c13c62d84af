#pragma once
// What each kind of store item is to the game, one row per StoreAssetTypes value: the saved key
// that says it is owned, whether the weapon catalogue (or a content pack) has it, how it is unlocked, put in
// use and found in use, and the store tab that shows it. The rows change the arsenal only through
// WeaponsBrain, its only writer. Coins are a row too: never owned, always granted, on no tab.
#include <span>
#include <string>
#include <string_view>

#include "store/catalogue/store_asset_types.hpp"

class WeaponsBrain;
struct PackItemNames;

// The names that say what an item is (the fields of a store entry or of a loot prize).
struct StoreItemNames {
    std::string_view gunName;
    std::string_view gunSkinName;
    std::string_view armSkinName;
    std::string_view attachmentName;
};

struct StoreItemKind {
    StoreAssetTypes type;
    std::string_view tab;         // the store tab that shows it; empty for coins
    std::string_view grantField;  // the field that names the item a pack must hold; empty for coins
    // The weapon catalogue's ownership key; empty for coins.
    std::string (*ownershipKey)(const StoreItemNames& item);
    bool (*grantExists)(const WeaponsBrain& weapons, const StoreItemNames& item);
    bool (*inPack)(const PackItemNames& pack, const StoreItemNames& item);  // the content checks' view
    // Unlock and put in use do nothing for coins, which the coin balance grants.
    void (*unlock)(WeaponsBrain& weapons, const StoreItemNames& item);
    void (*putInUse)(WeaponsBrain& weapons, const StoreItemNames& item);
    bool (*inUse)(const WeaponsBrain& weapons, const StoreItemNames& item);
    // What a player (and the bot, and the economy report) makes of it in the store:
    bool boughtWithCoins;  // sold for a coin price; a coin pack is only watched for
    bool owned;            // kept once got; a coin pack pays each time instead
    bool cosmetic;         // changes only the look
    bool boughtFirst;      // worth more than anything else the coins could buy
    // A skin of one weapon: listed by that weapon's skin card and offered only with the weapon,
    // which comes with one of them.
    bool skinOfWeapon;
};

// Every kind, in the order of StoreAssetTypes.
std::span<const StoreItemKind> StoreItemKinds();
const StoreItemKind& StoreItemKindOf(StoreAssetTypes type);
