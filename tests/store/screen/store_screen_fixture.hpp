/*
 * Builds a complete store screen from scene objects and catalogue entries and hands it to the
 * tests through `store`. The constructor wires everything while the component's holder is
 * inactive: entries first get their cards and models, then move into the component, and the holder
 * is switched on last. A test can pass its own entries and skins and choose how models are
 * attached. Afterwards tests drive the screen through `store` and read the result back with the
 * small lookup helpers, some of which rely on the order in which card children were created.
 */
#pragma once
// A store screen over the small weapon catalogue of the store fixture: the four tabs, the button
// sets, preview models and cards with a lock fill, a name text and an in-use marker. The previews
// are the entries' own, or children of the screen's previewsParent found by the entries' names.
#include <string>
#include <vector>

#include "framework/settings/prefs_brain.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "progression/map/map_brain.hpp"
#include "store/catalogue/store_fixture.hpp"
#include "store/screen/store_ui_brain.hpp"

namespace StoreTest {

// Authored gives each entry a reference to its own hidden model. ByName leaves the references
// unset, except for the first entry, and only creates children with matching names.
enum class Previews { Authored, ByName };

struct ScreenFixture : Fixture {
    // Set before the constructor body runs, because Child falls back to it as the parent for each
    // object created without one.
    Platform::SceneObject* root = Platform::SceneObject::Create("Store");
    StoreUIBrain* store = nullptr;

    Platform::SceneObject* Child(const std::string& name, Platform::SceneObject* under = nullptr) {
        return Platform::SceneObject::Create(name, under ? under : root);
    }
    // The label goes out through `text`, and a null pointer makes a button without one. Buttons
    // hang under the root and not under the button-set parents, so a test has to check the parent
    // and the button separately.
    Platform::Button* NewButton(const std::string& name, Platform::Ref<Platform::Text>* text) {
        Platform::SceneObject* o = Child(name);
        o->AddComponent<Platform::Image>();
        if (text) *text = Child(name + " Text", o)->AddComponent<Platform::Text>();
        return o->AddComponent<Platform::Button>();
    }
    // A card under the panel's scroll parent: lock fill, name text and, last, the in-use marker.
    void Card(StoreAssets& entry, Platform::SceneObject* scroll) {
        // The entry keeps references to the fill and the name only. The marker is found again by
        // its position, so a child added after "Image" would be mistaken for it.
        Platform::SceneObject* card = Child("Card " + entry.assetName, scroll);
        entry.blackFillImage = Child("Fill", card)->AddComponent<Platform::Image>();
        entry.assetNameText = Child("Name", card)->AddComponent<Platform::Text>();
        Child("Image", card)->SetActive(false);
    }
    // A hidden model of its own, or a child of previewsParent named like the entry and left shown,
    // as careless authoring would.
    void Preview(StoreAssets& entry, Previews previews) {
        // Needs previewsParent to be set already, since a null parent would silently put the model
        // under the root.
        if (previews == Previews::ByName) {
            Child(entry.assetName, store->previewsParent.get());
            return;
        }
        entry.assetRenderer = Child("Model " + entry.assetName);
        entry.assetRenderer->SetActive(false);
    }
    // Climbs from the fill to the card and takes the last child: with Fill 0, Name 1 and Image 2,
    // childCount is 3 and index 2 is the marker. It works only for entries that went through Card,
    // so not for the weapon skins.
    Platform::SceneObject* Marker(const StoreAssets& e) const {
        Platform::Transform* card = e.blackFillImage->transform().parent();
        return &card->GetChild(card->childCount() - 1)->gameObject();
    }

    // The lists are taken by value because the constructor writes references into them and then
    // moves them into the component.
    explicit ScreenFixture(std::vector<StoreAssets> entries = DefaultEntries(),
                           std::vector<StoreAssets> skins = DefaultSkins(),
                           Previews previews = Previews::Authored) {
        Platform::SceneObject* holder = Child("StoreUIBrain");
        holder->SetActive(false);  // fields first, then creation, as a loaded scene does
        store = holder->AddComponent<StoreUIBrain>();
        store->parent = Child("Parent");
        store->parent->SetActive(false);
        store->vantorCanvas = Child("Canvas");
        store->storeBadge = Child("StoreBadge");
        store->activeNameBackgroundSprite = "active";
        store->passiveNameBackgroundSprite = "passive";
        // This order fixes the indexes the tests use: storePanels[0] is weapons, [2] attachments
        // and [3] coins.
        for (const char* name : {"weapons", "skins", "attachments", "coins"}) {
            StoreUIPanel panel;
            panel.panelName = name;
            panel.panelSwitchImage = Child(std::string(name) + " Tab")->AddComponent<Platform::Image>();
            panel.panelNameImage = Child(std::string(name) + " Name")->AddComponent<Platform::Image>();
            panel.panelScrollParent = Child(std::string(name) + " Scroll");
            // Scroll parents and badges start hidden, so a panel seen shown later was shown by the
            // store.
            panel.panelScrollParent->SetActive(false);
            panel.panelBadgeObject = Child(std::string(name) + " Badge");
            panel.panelBadgeObject->SetActive(false);
            store->storePanels.push_back(panel);
        }
        // Has to come before the loops, as Preview creates its children under this object.
        if (previews == Previews::ByName) store->previewsParent = Child("Previews");
        for (StoreAssets& e : entries) {
            // Cards of every type share the first tab's scroll parent. The tests select cards by
            // name and check each object's own active flag, so the tab a card lies under makes no
            // difference to them.
            Card(e, store->storePanels.front().panelScrollParent.get());
            Preview(e, previews);
        }
        // By name, the first entry still names a model of its own, which it keeps.
        if (previews == Previews::ByName && !entries.empty())
            entries.front().assetRenderer = Child("Own " + entries.front().assetName);
        // Skins get a model but no card, so their fill image and name text stay unset.
        for (StoreAssets& e : skins) Preview(e, previews);
        store->StoreAssets = std::move(entries);
        store->WeaponSkinAssets = std::move(skins);
        store->buyButtonsParent = Child("BuyButtons");
        store->buyWithCoinButton = NewButton("Coin", &store->buyWithCoinButtonText);
        store->buyWithRewardedButton = NewButton("Rewarded", &store->buyWithRewardedButtonText);
        store->choiceButton = NewButton("Choice", &store->choiceButtonText);
        store->soloBuyButton = NewButton("Solo", &store->soloBuyButtonText);
        store->downPanelArrows = Child("DownArrows");
        store->scenePanelArrows = Child("SceneArrows");
        store->skinsBuyButtonsParent = Child("SkinBuyButtons");
        store->skinsBuyWithCoinButton = NewButton("SkinCoin", &store->skinsBuyWithCoinButtonText);
        store->skinsBuyWithRewardedButton = NewButton("SkinRewarded", &store->skinsBuyWithRewardedButtonText);
        store->skinsChoiceButton = NewButton("SkinChoice", &store->skinsChoiceButtonText);
        store->skinsSoloBuyButton = NewButton("SkinSolo", &store->skinsSoloBuyButtonText);
        holder->SetActive(true);
    }

    // Tests rely on these values and on the order. The sniper costs 500 coins or 3 views and needs
    // level 3; winter can be bought with coins only; the skin card sits at index 2 and lists one
    // skin for the pistol and one for the sniper.
    static std::vector<StoreAssets> DefaultEntries() {
        StoreAssets pistol = Weapon("pistol");
        StoreAssets sniper = Weapon("sniper", 500);
        sniper.assetViewName = "Sniper";
        sniper.minLevel = 3;
        sniper.needRewardCount = 3;
        StoreAssets skins = Entry(StoreAssetTypes::WeaponSkin, "skins_gold");
        skins.gunName = "pistol";
        skins.gunSkinName = "gold";
        skins.weaponSkinAssets = {"pistol_gold", "sniper_gold"};
        StoreAssets winter = Entry(StoreAssetTypes::ArmSkin, "winter", 200);
        winter.armSkinName = "winter";
        winter.canBuyWithRewarded = false;
        StoreAssets lazer = Entry(StoreAssetTypes::Attachment, "lazer", 100);
        lazer.attachmentName = "lazer";
        StoreAssets extra = Entry(StoreAssetTypes::Attachment, "extrabullet", 100);
        extra.attachmentName = "extrabullet";
        StoreAssets coins = Entry(StoreAssetTypes::Coin, "coins_small");
        coins.targetValue = 300;
        return {pistol, sniper, skins, winter, lazer, extra, coins};
    }
    // Same order as the names in the skin card's list, so index 0 is the pistol's skin and index 1
    // the sniper's, both at 150 coins.
    static std::vector<StoreAssets> DefaultSkins() {
        StoreAssets a = Entry(StoreAssetTypes::WeaponSkin, "pistol_gold", 150);
        a.gunName = "pistol";
        a.gunSkinName = "gold";
        StoreAssets b = Entry(StoreAssetTypes::WeaponSkin, "sniper_gold", 150);
        b.gunName = "sniper";
        b.gunSkinName = "gold";
        return {a, b};
    }

    // Returns the entry inside the store's own list and not a copy, so its address can be compared
    // with store->lastAsset. An unknown name throws, which ends the test at the bad name.
    StoreAssets& At(const std::string& name) {
        for (StoreAssets& e : store->StoreAssets)
            if (e.assetName == name) return e;
        throw std::runtime_error("no entry " + name);
    }
    // Reads the object's own flag and ignores inactive parents: a button counts as shown even if
    // something above it is hidden.
    static bool Shown(const Platform::Component* c) { return c->gameObject().activeSelf(); }
    static bool Shown(const Platform::SceneObject* o) { return o->activeSelf(); }
    static Platform::Color ColorOf(const Platform::Button* b) { return b->targetGraphic()->color(); }
};

}  // namespace StoreTest
