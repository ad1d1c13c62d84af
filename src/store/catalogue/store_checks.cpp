/*
 * Checks that the authored store can be sold and granted, and reports problems without stopping at
 * the first. Rules over a single catalogue or a single set of remote defaults go through
 * FieldProblems. Rules that compare assets with the rest of the pack run in CheckStoreGrants,
 * which needs the item names of the whole pack. Pricing bounds are shared by entries and remote
 * values, so a default cannot bring in a price the catalogue itself would refuse.
 * StoreCatalogueProblems reruns the catalogue rules against a live WeaponsBrain and returns the
 * findings as text.
 */
#include "store/catalogue/store_checks.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/content/content_checks.hpp"
#include "shooting/weapons/weapon_checks.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "store/catalogue/store_catalogue.hpp"
#include "store/catalogue/store_item_kinds.hpp"
#include "store/screen/store_screen_checks.hpp"

namespace {

using Platform::FieldProblems;

// Joins the entry's path and a field with "/". An empty field leaves a path that ends in "/",
// which callers use as a prefix for several fields of the same entry.
std::string Field(std::string_view list, std::size_t index, std::string_view field) {
    return FieldProblems::Entry(list, index) + "/" + std::string(field);
}

// Visits the main list before the skin list. Uniqueness depends on this order: a name used in both
// lists is reported at the skin entry, not at the card.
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
    // Keeps the message and returns, so one run gathers every failure in the order it was found.
    void Fail(std::string_view field, std::string_view message) override {
        lines.push_back(std::string(field) + ": " + std::string(message));
    }
};

// Whether the pack holds what an entry grants.
bool Has(const PackItemNames& items, const StoreAssets& e) {
    // The braces fill StoreItemNames by position: gun, gun skin, arm skin, attachment. They are
    // views into the entry and are needed only during the call.
    return StoreItemKindOf(e.assetType)
        .inPack(items, {e.gunName, e.gunSkinName, e.armSkinName, e.attachmentName});
}

// The pricing rules an entry and its remote-configuration value share; `at` leads every field.
template <class Pricing>
void CheckPricing(const Pricing& e, const std::string& at, FieldProblems& p) {
    if (e.coinPrice < 0) p.Fail(at + "coinPrice", "must not be negative");
    if (e.minLevel < 0) p.Fail(at + "minLevel", "must not be negative");
    // A price of 0 means not sold for coins, so views must then be allowed. A price of -5 without
    // views fails here as well as on the negative check.
    if (e.coinPrice <= 0 && !e.canBuyWithRewarded)
        p.Fail(at + "coinPrice", "an entry sold neither for coins nor for views cannot be obtained");
    // The count matters only where views are accepted; a coin-only entry may leave it at 0.
    if (e.canBuyWithRewarded && e.needRewardCount < 1) p.Fail(at + "needRewardCount", "must be at least 1");
}

// The store reads an entry's value by its name and takes the first: a second value of one name, or
// a value written for another entry, would silently reprice it.
void CheckRemoteDefaults(const RemoteConfigSettings& remote, FieldProblems& p) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < remote.defaultValues.size(); ++i) {
        const RemoteConfigPair& pair = remote.defaultValues[i];
        const std::string at = Field("defaultValues", i, "");
        // Recorded before the value is parsed, so a pair whose text does not read still takes part
        // in the uniqueness check at the end.
        names.push_back(pair.name);
        if (pair.name.empty()) p.Fail(at + "name", "must name the store entry it prices");
        StoreAssets::JsonSave value;
        try {
            value = StoreAssets::JsonSave::Deserialize(pair.value);
        } catch (const std::exception& error) {
            p.Fail(at + "value", std::string("does not read: ") + error.what());
            // Going on would check a record that still holds its defaults: price 0 and no views
            // would be reported as an entry that cannot be obtained, on top of the real error.
            continue;
        }
        // A text without assetName leaves the name empty, so it is reported here too unless the
        // pair is unnamed as well.
        if (value.assetName != pair.name)
            p.Fail(at + "value",
                   "names the entry '" + value.assetName + "', not its own '" + pair.name + "'");
        // The pricing fields sit inside the pair's text and have no path of their own. Their
        // messages are collected first and then reported on the value, for example as "minLevel:
        // must not be negative".
        LineProblems bounds;
        CheckPricing(value, "", bounds);
        for (const std::string& line : bounds.lines) p.Fail(at + "value", line);
    }
    p.RequireUnique("defaultValues", "name", names);
}

}  // namespace

void CheckStoreGrants(Platform::PackProblems& p) {
    const PackItemNames items = PackItemNames::Of(p);
    // Maps each settings asset to its file, so that a wrong pair found through a catalogue is
    // reported against the file that holds it.
    std::map<const RemoteConfigSettings*, std::string> remoteFiles;
    for (const auto& [name, remote] : p.AssetsUnder<RemoteConfigSettings>("")) remoteFiles[remote] = name;

    for (const auto& [file, catalogue] : p.AssetsUnder<StoreCatalogue>("")) {
        const auto& name = file;  // the lambdas below capture it; clang 14 cannot capture a binding
        // Coin entries pass this test, because the coin row's pack lookup answers true for them.
        ForEachEntry(*catalogue, [&](const StoreAssets& e, std::string_view list, std::size_t i) {
            if (!Has(items, e))
                p.Fail(name, "/" + FieldProblems::Entry(list, i),
                       "StoreAssets '" + e.assetName + "' grants an item the pack does not have");
        });
        const RemoteConfigSettings* remote = catalogue->remoteConfigs.get();
        // Remote defaults are optional; a catalogue without them is checked for its grants alone.
        if (!remote) continue;
        std::set<std::string, std::less<>> entries;
        ForEachEntry(*catalogue, [&](const StoreAssets& e, std::string_view, std::size_t) {
            entries.insert(e.assetName);
        });
        // From defaults to entries: a pair must price something in this catalogue. Settings shared
        // by two catalogues are compared with both, so their names must fit both. Unnamed pairs
        // are skipped because CheckRemoteDefaults reports them.
        for (std::size_t i = 0; i < remote->defaultValues.size(); ++i) {
            const std::string& pairName = remote->defaultValues[i].name;
            if (!pairName.empty() && !entries.contains(pairName))
                p.Fail(remoteFiles[remote], "/" + Field("defaultValues", i, "name"),
                       "RemoteConfigSettings.defaultValues[" + std::to_string(i) + "].name: '" + pairName +
                           "' names no entry of " + name);
        }
        // The opposite direction, from entries to defaults: an entry added to either list needs a
        // pair of its name.
        ForEachEntry(*catalogue, [&](const StoreAssets& e, std::string_view list, std::size_t i) {
            const auto pair = std::find_if(remote->defaultValues.begin(), remote->defaultValues.end(),
                                           [&](const RemoteConfigPair& d) { return d.name == e.assetName; });
            // A default that does not read is refused with its own file.
            if (pair == remote->defaultValues.end())
                p.Fail(name, "/" + FieldProblems::Entry(list, i),
                       "StoreAssets '" + e.assetName + "' has no remote-configuration default");
        });
    }
}

void CheckStoreCatalogue(const StoreCatalogue& catalogue, FieldProblems& p) {
    std::set<std::string, std::less<>> names;
    std::set<std::string, std::less<>> skinEntries;
    // Collected before the main pass because cards come first in it and refer to skin entries
    // visited later. Only entries of type WeaponSkin count as valid targets.
    for (const StoreAssets& e : catalogue.weaponSkinAssets)
        if (e.assetType == StoreAssetTypes::WeaponSkin) skinEntries.insert(e.assetName);
    ForEachEntry(catalogue, [&](const StoreAssets& e, std::string_view list, std::size_t i) {
        // An empty name is not inserted, so two unnamed entries are both reported as empty and
        // neither as a duplicate.
        if (e.assetName.empty())
            p.Fail(Field(list, i, "assetName"), "must not be empty; it names the entry's saved keys");
        else if (!names.insert(e.assetName).second)
            p.Fail(Field(list, i, "assetName"), "'" + e.assetName + "' is used by an earlier entry");
        CheckPricing(e, Field(list, i, ""), p);
        if (e.assetType == StoreAssetTypes::Coin && e.targetValue <= 0)
            p.Fail(Field(list, i, "targetValue"), "a coin entry must grant coins");
        // Applies to an entry of whatever type that lists skins; an empty list passes. The
        // reported path nests the position in this list under the entry's own path.
        for (std::size_t s = 0; s < e.weaponSkinAssets.size(); ++s)
            if (!skinEntries.contains(e.weaponSkinAssets[s]))
                p.Fail(Field(list, i, FieldProblems::Entry("weaponSkinAssets", s)),
                       "the skin list has no entry '" + e.weaponSkinAssets[s] + "'");
    });
}

std::vector<std::string> StoreCatalogueProblems(const StoreCatalogue& catalogue,
                                                const WeaponsBrain& weapons) {
    LineProblems problems;
    CheckStoreCatalogue(catalogue, problems);
    // Asks the live weapon catalogue where CheckStoreGrants asks the pack. These lines come after
    // those of the catalogue rules.
    ForEachEntry(catalogue, [&](const StoreAssets& e, std::string_view list, std::size_t i) {
        if (!e.GrantExists(weapons))
            problems.Fail(FieldProblems::Entry(list, i), "grants an item the weapon catalogue does not have");
    });
    return problems.lines;
}

void RegisterStoreChecks() {
    Platform::ContentChecks::ForType<StoreCatalogue>(&CheckStoreCatalogue);
    Platform::ContentChecks::ForType<RemoteConfigSettings>(&CheckRemoteDefaults);
    Platform::ContentChecks::ForPack(&CheckStoreGrants);
    RegisterStoreScreenChecks();
}
