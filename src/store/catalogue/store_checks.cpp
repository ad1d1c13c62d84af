/*
 * Checks authored store catalogues at two scopes. CheckStoreCatalogue judges one catalogue by
 * itself: names, prices, ways to obtain an entry and references between its lists.
 * CheckStoreGrants looks across a pack, matching entries with the items it holds and with their
 * remote-configuration defaults. StoreCatalogueProblems runs the first check, adds a grant test
 * against a WeaponsBrain, and returns text lines instead of reporting to the pack. All walks over
 * entries go through ForEachEntry, so both lists are treated alike and a problem carries its list
 * and index.
 */
#include "store/catalogue/store_checks.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "platform/content/content_checks.hpp"
#include "shooting/weapons/arm_skin_data.hpp"
#include "shooting/weapons/attachment_data.hpp"
#include "shooting/weapons/gun_data.hpp"
#include "shooting/weapons/gun_skin_data.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "store/catalogue/store_catalogue.hpp"
#include "store/screen/store_screen_checks.hpp"

namespace {

using Platform::FieldProblems;

// Joins the entry's path and the field name with a slash, so a problem points at one value and not
// just at the entry.
std::string Field(std::string_view list, std::size_t index, std::string_view field) {
    return FieldProblems::Entry(list, index) + "/" + std::string(field);
}

// Visits the main list and then the skin list, with an index that restarts at 0 for the second.
// The duplicate check leans on this order: when a name occurs in both lists, the skin entry is the
// one reported.
template <class Visit>
void ForEachEntry(const StoreCatalogue& catalogue, Visit visit) {
    for (std::size_t i = 0; i < catalogue.storeAssets.size(); ++i)
        visit(catalogue.storeAssets[i], std::string_view("storeAssets"), i);
    for (std::size_t i = 0; i < catalogue.weaponSkinAssets.size(); ++i)
        visit(catalogue.weaponSkinAssets[i], std::string_view("weaponSkinAssets"), i);
}

// Collects "field: message" lines.
class LineProblems final : public FieldProblems {
  public:
    std::vector<std::string> lines;
    // Keeps the lines in the order the checks raise them; an empty vector afterwards means nothing
    // failed.
    void Fail(std::string_view field, std::string_view message) override {
        lines.push_back(std::string(field) + ": " + std::string(message));
    }
};

// What the pack holds, by the names entries grant.
struct PackItems {
    // A skin is keyed by gun and skin name joined with an underscore, so equal skin names on
    // different guns stay apart: gun "a" with skin "b" is held as "a_b". Has must build its key
    // the same way.
    std::set<std::string, std::less<>> guns, skins, arms, attachments;
    bool Has(const StoreAssets& e) const {
        switch (e.assetType) {
            case StoreAssetTypes::Weapon:
                return guns.contains(e.gunName);
            case StoreAssetTypes::WeaponSkin:
                return skins.contains(e.gunName + "_" + e.gunSkinName);
            case StoreAssetTypes::ArmSkin:
                return arms.contains(e.armSkinName);
            case StoreAssetTypes::Attachment:
                return attachments.contains(e.attachmentName);
            // Coins are no pack item, so a coin entry leaves the switch and counts as present.
            case StoreAssetTypes::Coin:
                break;
        }
        return true;
    }
};

}  // namespace

// Gathers the item names of the whole pack first, then tests each catalogue against them. The
// grant test and the default test are independent, so one entry can be reported by both.
void CheckStoreGrants(Platform::PackProblems& p) {
    PackItems items;
    for (const auto& [name, gun] : p.AssetsUnder<GunData>("")) items.guns.insert(gun->gunName);
    for (const auto& [name, skin] : p.AssetsUnder<GunSkinData>(""))
        items.skins.insert(skin->gunName + "_" + skin->skinName);
    for (const auto& [name, arm] : p.AssetsUnder<ArmSkinData>("")) items.arms.insert(arm->skinName);
    for (const auto& [name, a] : p.AssetsUnder<AttachmentData>(""))
        items.attachments.insert(a->attachmentName);

    for (const auto& [file, catalogue] : p.AssetsUnder<StoreCatalogue>("")) {
        const auto& name = file;  // the lambdas below capture it; clang 14 cannot capture a binding
        ForEachEntry(*catalogue, [&](const StoreAssets& e, std::string_view list, std::size_t i) {
            if (!items.Has(e))
                p.Fail(name, "/" + FieldProblems::Entry(list, i),
                       "StoreAssets '" + e.assetName + "' grants an item the pack does not have");
        });
        const RemoteConfigSettings* remote = catalogue->remoteConfigs.get();
        // A catalogue without a settings asset has no defaults to test; its grants were tested
        // above.
        if (!remote) continue;
        ForEachEntry(*catalogue, [&](const StoreAssets& e, std::string_view list, std::size_t i) {
            // Takes the first pair of that name, so a later pair with the same name is not read
            // here.
            const auto pair = std::find_if(remote->defaultValues.begin(), remote->defaultValues.end(),
                                           [&](const RemoteConfigPair& d) { return d.name == e.assetName; });
            if (pair == remote->defaultValues.end()) {
                p.Fail(name, "/" + FieldProblems::Entry(list, i),
                       "StoreAssets '" + e.assetName + "' has no remote-configuration default");
                // Leaves the lambda, not the function: the walk goes on with the next entry.
                return;
            }
            // Parsing is itself the test and its result is dropped. A thrown std::exception
            // becomes a problem, so one unreadable text does not end the walk.
            try {
                StoreAssets::JsonSave::Deserialize(pair->value);
            } catch (const std::exception& error) {
                p.Fail(name, "/remoteConfigs",
                       "the remote-configuration default of '" + e.assetName +
                           "' does not read: " + error.what());
            }
        });
    }
}

void CheckStoreCatalogue(const StoreCatalogue& catalogue, FieldProblems& p) {
    std::set<std::string, std::less<>> names;
    // Filled before the walk, because main-list entries are visited first and refer to skin
    // entries. Entries of another type are left out, so a card naming one is told the skin list
    // has no such entry.
    std::set<std::string, std::less<>> skinEntries;
    for (const StoreAssets& e : catalogue.weaponSkinAssets)
        if (e.assetType == StoreAssetTypes::WeaponSkin) skinEntries.insert(e.assetName);
    ForEachEntry(catalogue, [&](const StoreAssets& e, std::string_view list, std::size_t i) {
        // An empty name is reported as empty and never enters the set, so two empty names are not
        // reported as duplicates too.
        if (e.assetName.empty())
            p.Fail(Field(list, i, "assetName"), "must not be empty; it names the entry's saved keys");
        else if (!names.insert(e.assetName).second)
            p.Fail(Field(list, i, "assetName"), "'" + e.assetName + "' is used by an earlier entry");
        if (e.coinPrice < 0) p.Fail(Field(list, i, "coinPrice"), "must not be negative");
        if (e.minLevel < 0) p.Fail(Field(list, i, "minLevel"), "must not be negative");
        // A price of 0 or less counts as not sold for coins. With no rewarded views either, a
        // price of -5 gives two problems: the sign above and this one.
        if (e.coinPrice <= 0 && !e.canBuyWithRewarded)
            p.Fail(Field(list, i, "coinPrice"),
                   "an entry sold neither for coins nor for views cannot be obtained");
        // The count is judged only where views are offered; elsewhere a 0 passes.
        if (e.canBuyWithRewarded && e.needRewardCount < 1)
            p.Fail(Field(list, i, "needRewardCount"), "must be at least 1");
        if (e.assetType == StoreAssetTypes::Coin && e.targetValue <= 0)
            p.Fail(Field(list, i, "targetValue"), "a coin entry must grant coins");
        for (std::size_t s = 0; s < e.weaponSkinAssets.size(); ++s)
            if (!skinEntries.contains(e.weaponSkinAssets[s]))
                p.Fail(Field(list, i, FieldProblems::Entry("weaponSkinAssets", s)),
                       "the skin list has no entry '" + e.weaponSkinAssets[s] + "'");
    });
}

// Both passes write to the same collector, so the catalogue's own problems come first and the
// missing grants follow.
std::vector<std::string> StoreCatalogueProblems(const StoreCatalogue& catalogue,
                                                const WeaponsBrain& weapons) {
    LineProblems problems;
    CheckStoreCatalogue(catalogue, problems);
    ForEachEntry(catalogue, [&](const StoreAssets& e, std::string_view list, std::size_t i) {
        if (!e.GrantExists(weapons))
            problems.Fail(FieldProblems::Entry(list, i), "grants an item the weapon catalogue does not have");
    });
    return problems.lines;
}

void RegisterStoreChecks() {
    Platform::ContentChecks::ForType<StoreCatalogue>(&CheckStoreCatalogue);
    Platform::ContentChecks::ForPack(&CheckStoreGrants);
    // Registers the screen's rules as well, so one call covers both catalogue and screen.
    RegisterStoreScreenChecks();
}
