/*
 * Checks an authored store screen: its panels, its source of entries, and the preview models it
 * links to entries by name. CheckStoreScreen tests the panels and the source, then hands over to
 * CheckPreviews, which first works out which lists the screen would sell from at run time.
 * Problems are reported and the walk continues, so one run can list several.
 */
#include "store/screen/store_screen_checks.hpp"

#include <set>
#include <string>
#include <vector>

#include "platform/content/content_checks.hpp"
#include "shooting/model/weapon.hpp"
#include "store/screen/store_ui_brain.hpp"

namespace {

using Platform::FieldProblems;

// Returns the first match as a pointer into the list, or null when no entry has the name.
const StoreAssets* FindEntry(const std::vector<StoreAssets>& list, const std::string& name) {
    for (const StoreAssets& e : list)
        if (e.assetName == name) return &e;
    return nullptr;
}

bool CarriesWeapon(const Platform::SceneObject& preview) {
    return preview.GetComponentInChildren<Weapon>(true) != nullptr;
}

constexpr const char* kNoWeapon = "has no Weapon: a weapon-skin entry's skin is shown on it";

// The previews the screen finds by name, checked against the lists it sells at run time: a child
// named after no entry (a typo) would never show, and a skin entry's model must take the skin.
void CheckPreviews(const StoreUIBrain& store, FieldProblems& p) {
    // Mirrors StoreUIBrain::Awake, which copies both catalogue lists only when its own StoreAssets
    // is empty. If StoreAssets has entries, the screen's own skin list is used, even an empty one.
    const bool copied = store.StoreAssets.empty() && store.catalogue;
    const std::vector<StoreAssets>& main = copied ? store.catalogue->storeAssets : store.StoreAssets;
    const std::vector<StoreAssets>& skins =
        copied ? store.catalogue->weaponSkinAssets : store.WeaponSkinAssets;

    // Covers models the skin entries name themselves; those found by name are tested in the walk
    // over the children below.
    for (std::size_t i = 0; i < skins.size(); ++i)
        if (const Platform::SceneObject* authored = skins[i].assetRenderer.get())
            if (skins[i].assetType == StoreAssetTypes::WeaponSkin && !CarriesWeapon(*authored))
                p.Fail(FieldProblems::Entry("WeaponSkinAssets", i) + "/assetRenderer",
                       "the preview '" + authored->name() + "' " + kNoWeapon);

    const Platform::SceneObject* holder = store.previewsParent.get();
    if (!holder) return;
    std::set<std::string, std::less<>> seen;
    for (int i = 0; i < holder->childCount(); ++i) {
        const Platform::SceneObject& preview = *holder->child(i);
        const std::string& name = preview.name();
        // StoreUIBrain::FindPreviews stops at the first child with a matching name, so a later
        // namesake is reported once and not examined further.
        if (!seen.insert(name).second) {
            p.Fail("previewsParent",
                   "the preview '" + name + "' is named like an earlier one; only the first shows");
            continue;
        }
        // The main list is searched first, so its entry decides the type when both lists hold the
        // name.
        const StoreAssets* entry = FindEntry(main, name);
        if (!entry) entry = FindEntry(skins, name);
        if (!entry) {
            p.Fail("previewsParent", "the preview '" + name + "' names no store entry; it would never show");
            continue;
        }
        // An entry with its own assetRenderer keeps that one and does not take this child as its
        // model, so the child needs no Weapon.
        if (entry->assetType == StoreAssetTypes::WeaponSkin && !entry->assetRenderer &&
            !CarriesWeapon(preview))
            p.Fail("previewsParent", "the preview '" + name + "' " + kNoWeapon);
    }
}

}  // namespace

void CheckStoreScreen(const StoreUIBrain& store, Platform::FieldProblems& p) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < store.storePanels.size(); ++i) {
        const StoreUIPanel& panel = store.storePanels[i];
        const std::string at = FieldProblems::Entry("storePanels", i);
        names.push_back(panel.panelName);
        p.RequireSet(at + "/panelScrollParent", panel.panelScrollParent);
        p.RequireSet(at + "/panelSwipe", panel.panelSwipe);
    }
    p.RequireUnique("storePanels", "panelName", names);
    // These names are used in code: StoreUIBrain::OpenAndGoCoins asks for "coins", and the tab
    // badges are looked up under the other three. The comparison is exact, so "Coins" would not
    // do.
    for (const char* wanted : {"weapons", "skins", "attachments", "coins"}) {
        bool found = false;
        for (const std::string& n : names) found = found || n == wanted;
        if (!found)
            p.Fail("storePanels", std::string("needs a panel named \"") + wanted + "\"; the game opens it");
    }
    // Either source is enough: entries on the screen itself or a catalogue to copy.
    if (store.StoreAssets.empty() && !store.catalogue)
        p.Fail("catalogue", "must be set when StoreAssets is empty; the store sells from it");
    p.RequireSet("parent", store.parent);
    CheckPreviews(store, p);
}

void RegisterStoreScreenChecks() {
    Platform::ContentChecks::ForType<StoreUIBrain>(&CheckStoreScreen);
}
