// The store's preview models: found by the entries' names under the screen's previews parent,
// hidden until their card is selected, one shown at a time, and all hidden when the store closes.
#include <gtest/gtest.h>

#include "store/screen/store_screen_fixture.hpp"

namespace StoreTest {
namespace {

using Vantor::Core::PrefsBrain;

struct PreviewsByName : ScreenFixture {
    PreviewsByName() : ScreenFixture(DefaultEntries(), DefaultSkins(), Previews::ByName) {
        PrefsBrain::SetLevelNumber(5);
        money->SetCurrentMoney(1000);
    }
    Platform::SceneObject* Model(const std::string& name) {
        for (StoreAssets& e : store->StoreAssets)
            if (e.assetName == name) return e.assetRenderer.get();
        for (StoreAssets& e : store->WeaponSkinAssets)
            if (e.assetName == name) return e.assetRenderer.get();
        return nullptr;
    }
    // The previews shown now, by entry name.
    std::vector<std::string> ShownModels() {
        std::vector<std::string> out;
        for (auto* list : {&store->StoreAssets, &store->WeaponSkinAssets})
            for (StoreAssets& e : *list)
                if (e.assetRenderer && e.assetRenderer->activeSelf()) out.push_back(e.assetName);
        return out;
    }
    using Names = std::vector<std::string>;
};

TEST_F(PreviewsByName, EveryEntryWithoutAModelTakesTheChildOfItsNameAndStartsHidden) {
    EXPECT_EQ(Model("pistol")->name(), "Own pistol") << "a model the entry names is kept";
    for (const char* name : {"sniper", "skins_gold", "winter", "lazer", "extrabullet", "coins_small",
                             "pistol_gold", "sniper_gold"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(Model(name), nullptr);
        EXPECT_EQ(Model(name)->transform().parent(), &store->previewsParent->transform());
        EXPECT_EQ(Model(name)->name(), name);
    }
    EXPECT_EQ(ShownModels(), Names{});
}

TEST_F(PreviewsByName, SelectingACardShowsItsPreviewAloneAndClosingHidesAll) {
    store->OpenStore(false);
    EXPECT_EQ(ShownModels(), Names{});
    store->ChangeAsset("sniper");
    EXPECT_EQ(ShownModels(), Names{"sniper"});
    store->ChangeAsset("winter");
    EXPECT_EQ(ShownModels(), Names{"winter"});
    store->ChangeAsset("skins_gold");  // a skin card shows the skin entry's model, not its own
    EXPECT_EQ(ShownModels(), Names{"pistol_gold"});
    store->SwipeSceneSlice(false);
    EXPECT_EQ(ShownModels(), Names{"sniper_gold"});
    store->ChangeAsset("pistol");
    EXPECT_EQ(ShownModels(), Names{"pistol"});
    store->CloseStore();
    EXPECT_EQ(ShownModels(), Names{});
}

// A purchase forgets the selection so that the swipe menu redraws the card; the model it leaves
// shown must still go when another card is selected or the store closes.
TEST_F(PreviewsByName, APreviewLeftByARefreshGoesWithTheNextCardOrTheClose) {
    store->OpenStore(false);
    store->ChangeAsset("sniper");
    store->BuyButtonClicked(false);
    ASSERT_EQ(store->lastAsset, nullptr);
    store->ChangeAsset("winter");
    EXPECT_EQ(ShownModels(), Names{"winter"});

    store->ChangeAsset("lazer");
    store->BuyButtonClicked(false);
    ASSERT_EQ(store->lastAsset, nullptr);
    store->CloseStore();
    EXPECT_EQ(ShownModels(), Names{});
}

}  // namespace
}  // namespace StoreTest
