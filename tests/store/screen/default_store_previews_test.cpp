// The default pack's preview stage: a model for every entry the store can show, and the models a
// player sees while paging the cards and stepping through a skin card's weapons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/settings/prefs_brain.hpp"
#include "platform/content/resources.hpp"
#include "platform/render/renderer.hpp"
#include "shooting/model/weapon.hpp"
#include "shooting/weapons/arm_skin_data.hpp"
#include "shooting/weapons/gun_skin_data.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "store/screen/store_ui_brain.hpp"
#include "support/default_pack_game.hpp"

namespace {

using Names = std::vector<std::string>;

// Runs the store of the default pack and looks at its preview models from outside: which are
// shown, and which materials they wear.
struct DefaultStorePreviews : TestSupport::DefaultPackScene {
    StoreUIBrain* store = nullptr;

    DefaultStorePreviews() : DefaultPackScene(5) {
        // The frames run before the store is looked up.
        Frames(2);
        store = StoreUIBrain::Instance().get();
    }
    // The pointers lead into the store's own lists, main entries first and skin entries after
    // them. They hold only while those lists are not resized.
    std::vector<StoreAssets*> Entries() const {
        std::vector<StoreAssets*> out;
        for (auto* list : {&store->StoreAssets, &store->WeaponSkinAssets})
            for (StoreAssets& e : *list) out.push_back(&e);
        return out;
    }
    // Gives the names of all visible models, so comparing with a single name also proves that
    // nothing else is on stage. It asks for activeInHierarchy, so a model under a hidden parent
    // counts as hidden.
    Names ShownModels() const {
        Names out;
        for (const StoreAssets* e : Entries())
            if (e->assetRenderer && e->assetRenderer->activeInHierarchy()) out.push_back(e->assetName);
        return out;
    }
    // The materials of the model's renderer named `renderer`.
    static std::vector<const Platform::Material*> Wears(const Platform::SceneObject& model,
                                                        const std::string& renderer) {
        std::vector<const Platform::Material*> out;
        Platform::Transform* part = model.transform().Find(renderer);
        // A missing part gives an empty list, which the tests take as a model that lacks the
        // renderer. A part that is found must have a Renderer, as the result is used unchecked.
        if (!part) return out;
        for (const auto& m : part->gameObject().GetComponent<Platform::Renderer>()->materials())
            out.push_back(m.get());
        return out;
    }
    // The materials a skin asks for, in the same form as Wears() returns them. The two are
    // compared by address and order: a copy of a material would not match.
    static std::vector<const Platform::Material*> Of(const SkinMaterialMatcher& skin) {
        std::vector<const Platform::Material*> out;
        for (const auto& m : skin.materials) out.push_back(m.get());
        return out;
    }
    // Each swipe is followed by 12 frames before the next one, so that the cards and models can
    // follow.
    void Page(int times) {
        for (int i = 0; i < times; ++i) {
            store->SwipeSlide(false);  // a skin card hides the arrows: the cards are swiped
            Frames(12);
        }
    }
};

TEST_F(DefaultStorePreviews, EveryEntryTheStoreShowsHasAHiddenModelThatFitsIt) {
    ASSERT_NE(store, nullptr);
    WeaponsBrain& weapons = *WeaponsBrain::Instance();
    for (const StoreAssets* e : Entries()) {
        SCOPED_TRACE(e->assetName);
        // Only a card that gathers skins is passed over. A skin entry of its own has the same type
        // but an empty list, and it needs a model.
        const bool skinCard = e->assetType == StoreAssetTypes::WeaponSkin && !e->weaponSkinAssets.empty();
        if (skinCard) continue;  // it shows its skin entries' models
        ASSERT_NE(e->assetRenderer.get(), nullptr);
        // The model's own flag has to be off, not just that of a parent, since it would otherwise
        // appear as soon as the stage is shown.
        EXPECT_FALSE(e->assetRenderer->activeSelf());
        const Weapon* model = e->assetRenderer->GetComponent<Weapon>();
        switch (e->assetType) {
            case StoreAssetTypes::Weapon:
            case StoreAssetTypes::WeaponSkin:
                ASSERT_NE(model, nullptr);
                // A copy of the weapon's own model: every renderer its skins dress is there.
                for (const auto& skin : weapons.GetGunData(e->gunName)->skins)
                    for (const SkinMaterialMatcher& m : skin->materials)
                        EXPECT_FALSE(Wears(*e->assetRenderer, m.rendererName).empty()) << m.rendererName;
                break;
            case StoreAssetTypes::ArmSkin: {
                const ArmSkinData* arms = nullptr;
                for (const auto& a : weapons.armSkins)
                    if (a->skinName == e->armSkinName) arms = a.get();
                ASSERT_NE(arms, nullptr);
                // There is no shared model to dress here: the arm model must already wear exactly
                // its skin's materials while hidden.
                for (const SkinMaterialMatcher& m : arms->materials)
                    EXPECT_EQ(Wears(*e->assetRenderer, m.rendererName), Of(m)) << m.rendererName;
                break;
            }
            case StoreAssetTypes::Attachment:
            case StoreAssetTypes::Coin:
                // The model has just been seen to be inactive, so the search is told to include
                // inactive objects.
                EXPECT_NE(e->assetRenderer->GetComponentInChildren<Platform::Renderer>(true), nullptr);
                break;
        }
    }
}

// Walks the store as a player would, by swiping cards, pressing a tab and using the scene arrows.
// After each step exactly one model may be visible, and after closing none.
TEST_F(DefaultStorePreviews, PagingShowsTheCardsModelsAndASkinCardDressesEachWeaponInItsSkin) {
    ASSERT_NE(store, nullptr);
    store->OpenStore(true);
    Frames(2);
    EXPECT_EQ(ShownModels(), Names{"pistol"});
    Page(1);
    EXPECT_EQ(ShownModels(), Names{"airrifle"});

    Press("StoreCanvas/Screen/Panels/skins/Tab");
    Frames(2);
    EXPECT_EQ(ShownModels(), Names{"pistol_standard"});
    // Two swipes on from the standard pistol comes the card that holds several skins. It shows the
    // first of them, pistol_gold.
    Page(2);
    ASSERT_EQ(store->lastAsset->assetName, "skins_premium");
    EXPECT_EQ(ShownModels(), Names{"pistol_gold"});
    // The card gathers a gold pistol and an arctic air rifle: each model wears its entry's skin.
    Press("StoreCanvas/Screen/SceneArrows/Right");
    Frames(2);
    ASSERT_EQ(ShownModels(), Names{"airrifle_arctic"});
    const GunSkinData& arctic =
        *Platform::Resources::Current().Load<GunSkinData>("Weapons/Skins/airrifle arctic");
    // weaponSkinAsset is the skin entry now in view, while lastAsset is the card it belongs to.
    // The arrow moves only the former, so the materials are read from its model.
    for (const SkinMaterialMatcher& m : arctic.materials)
        EXPECT_EQ(Wears(*store->weaponSkinAsset->assetRenderer, m.rendererName), Of(m)) << m.rendererName;

    // Leaving the card also has to hide the model that the arrow brought up, not just the card's
    // first one.
    Page(1);
    EXPECT_EQ(ShownModels(), Names{"classic"});
    Press("StoreCanvas/Screen/Close");
    EXPECT_EQ(ShownModels(), Names{});
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(DefaultStorePreviews, ASkinInUseReadsSelectedOnACardOfMixedSkins) {
    ASSERT_NE(store, nullptr);
    WeaponsBrain& weapons = *WeaponsBrain::Instance();
    Vantor::Core::PrefsBrain::SetLevelNumber(6);
    // The skin is unlocked and put in use before the store opens, so the button must take its
    // state from the saved choice and not from a click in the store.
    weapons.UnlockWeapon("airrifle");
    weapons.UnlockSkin("airrifle", "arctic");
    weapons.SetCurrentWeaponSkin("airrifle", "arctic");
    store->OpenStore(true);
    store->ChangeAsset("skins_premium");
    // Steps from the card's first skin to its second, the one in use.
    store->SwipeSceneSlice(false);
    ASSERT_EQ(store->weaponSkinAsset->assetName, "airrifle_arctic");
    EXPECT_TRUE(store->skinsChoiceButton->gameObject().activeSelf());
    EXPECT_EQ(store->skinsChoiceButtonText->text(), "SELECTED");
    // The button stays visible to carry its label but takes no clicks, as there is nothing left to
    // choose.
    EXPECT_FALSE(store->skinsChoiceButton->interactable());
}

}  // namespace
