// The store over a running level of the default pack: the level and its gameplay come back on
// closing, a weapon bought meanwhile is the one in the player's hands, and a level that ended
// while the store was open stays ended.
#include <gtest/gtest.h>

#include "framework/startup/game_brain.hpp"
#include "platform/content/resources.hpp"
#include "platform/services/rewarded_ads.hpp"
#include "progression/coins/money_brain.hpp"
#include "shooting/firing/hand_animation.hpp"
#include "shooting/firing/shoot_controller.hpp"
#include "shooting/model/weapon_spawner.hpp"
#include "store/screen/store_ui_brain.hpp"
#include "targets/rats/default_level_fixture.hpp"

namespace {

using Vantor::Core::GameBrain;
namespace States = Vantor::Core::States;

struct StoreInLevel : RatTest::DefaultLevel {
    StoreUIBrain* store = nullptr;

    // The pack's catalogue on a screen with a single tab.
    void AddStore() {
        // Needs a booted level, because the catalogue is loaded through the running game's
        // resources. The holder stays inactive while the component is added and filled in, and is
        // activated last, so the store does not become active with its catalogue, panel or parent
        // still unset.
        Platform::SceneObject* holder = Platform::SceneObject::Create("Store");
        holder->SetActive(false);
        store = holder->AddComponent<StoreUIBrain>();
        store->catalogue = runtime->resources().Load<StoreCatalogue>("Store/Catalogue");
        StoreUIPanel panel;
        panel.panelName = "weapons";
        panel.panelScrollParent = Platform::SceneObject::Create("Cards");
        // The vector keeps a copy, so the panel's name and scroll parent must be set before this
        // line.
        store->storePanels.push_back(panel);
        store->parent = Platform::SceneObject::Create("StoreRoot");
        holder->SetActive(true);
    }
    static States::State* State() { return GameBrain::Instance()->CurrentState(); }
};

TEST_F(StoreInLevel, ClosingRestoresGameplayAndRebuildsABoughtWeapon) {
    Boot(1);
    AddStore();
    ASSERT_EQ(State(), States::GamePlayState::Instance());
    MoneyBrain::Instance()->SetCurrentMoney(1000);
    // Kept only to compare addresses later. The weapon may be gone once the store closes, so the
    // pointer must not be followed after that.
    const Weapon* before = WeaponSpawner::Instance()->SpawnedWeapon();
    ASSERT_NE(before, nullptr);

    // Opening moves the game to the cutscene state and deactivates the level object; closing has
    // to undo both.
    store->OpenStore(true);
    EXPECT_EQ(State(), States::CutSceneState::Instance());
    EXPECT_FALSE(Level().currentLevelObject->activeSelf());
    Frames(30);  // nothing of the level plays on meanwhile
    EXPECT_EQ(State(), States::CutSceneState::Instance());

    // Selects the entry that the buy button acts on, so it must come before the click.
    store->ChangeAsset("airrifle");
    ASSERT_NE(store->lastAsset, nullptr);
    // Read from the pack, so a new price does not break the test as long as it lies between 1 and
    // 1000. At 0 the entry would not be sold for coins, and above 1000 the balance would not cover
    // it.
    const int price = store->lastAsset->coinPrice;
    ASSERT_GT(price, 0);
    ASSERT_LE(price, 1000);
    store->BuyButtonClicked(false);
    EXPECT_EQ(MoneyBrain::Instance()->CurrentMoney(), 1000 - price);
    store->CloseStore();
    EXPECT_EQ(State(), States::GamePlayState::Instance());
    EXPECT_TRUE(Level().currentLevelObject->activeSelf());
    EXPECT_FALSE(store->IsGamePlay());
    auto spawner = WeaponSpawner::Instance();
    EXPECT_EQ(spawner->currentGun->gunName, "airrifle");
    // A different object shows that the weapon in the player's hands was rebuilt, and not just
    // that the saved name changed.
    EXPECT_NE(spawner->SpawnedWeapon(), before);
    // Lets the rebuilt weapon run for a few frames, so that errors from its updates reach the log
    // before it is counted.
    Frames(10);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

// Unlimited ammunition belongs to the level, not to the weapon: another weapon taken in the store
// keeps it, with no magazine to reload.
TEST_F(StoreInLevel, UnlimitedAmmunitionOutlastsAWeaponChangedInTheStore) {
    Boot(1);
    AddStore();
    Camera().unlimitedAmmo = true;  // as the offer grants it
    // Refers to the controller of the weapon held now. After the purchase the controller is
    // fetched from the spawner again, because this one belongs to the weapon that was replaced.
    ShootController& shooter = *WeaponSpawner::Instance()->shootController;
    // Setting the flag on the camera does not fill the magazine by itself in this test; this call
    // applies it, and the next line makes sure the test starts from an unlimited one.
    shooter.CheckUnlimitedAmmo();
    ASSERT_GE(shooter.magazine, 999'999);
    MoneyBrain::Instance()->SetCurrentMoney(1000);

    store->OpenStore(true);
    store->ChangeAsset("airrifle");
    store->BuyButtonClicked(false);
    store->CloseStore();
    // Stops the test if the weapon did not change, since the ammunition checks below would then
    // prove nothing.
    ASSERT_EQ(WeaponSpawner::Instance()->currentGun->gunName, "airrifle");
    EXPECT_TRUE(Camera().unlimitedAmmo);
    EXPECT_GE(WeaponSpawner::Instance()->shootController->magazine, 999'999);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(StoreInLevel, ClosingWithNothingChangedKeepsTheWeapon) {
    // A fresh save names no skin: the weapon wears its default one and is still unchanged.
    Boot(1);
    AddStore();
    const Weapon* before = WeaponSpawner::Instance()->SpawnedWeapon();
    store->OpenStore(true);
    store->CloseStore();
    EXPECT_EQ(State(), States::GamePlayState::Instance());
    // The same object must still be there: with no other item chosen, closing must not rebuild the
    // weapon.
    EXPECT_EQ(WeaponSpawner::Instance()->SpawnedWeapon(), before);
}

TEST_F(StoreInLevel, ALevelThatEndedWhileTheStoreWasOpenDoesNotGoBackToGameplay) {
    Boot(1);
    AddStore();
    store->OpenStore(true);
    // Ends the level between opening and closing, when the state the store would normally restore
    // is no longer valid. Only the return to gameplay is ruled out; which state follows is left
    // open.
    Level().MarkLevelEnded();
    store->CloseStore();
    EXPECT_NE(State(), States::GamePlayState::Instance());
    EXPECT_FALSE(store->IsOpen());
}

}  // namespace

namespace {

// The pack's own store screen, reached through its authored buttons.
struct PackStore : RatTest::DefaultLevel {
    static States::State* State() { return GameBrain::Instance()->CurrentState(); }
    // Dereferences the running store, so the level must be booted before this or Click is used.
    static StoreUIBrain& Store() { return *StoreUIBrain::Instance(); }
    // Presses a button by its path in the store's scene, so the authored wiring is tested as well.
    // A failed assertion here leaves only this function, and the calling test continues.
    static void Click(const char* path) {
        Platform::SceneObject* o = Store().gameObject().scene()->FindObject(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->GetComponent<Platform::Button>()->Click()) << path;
    }
};

TEST_F(PackStore, EveryTabHasPagesOfCardsTheCatalogueSells) {
    Boot(1);
    ASSERT_EQ(Store().storePanels.size(), 4u);
    for (const StoreUIPanel& panel : Store().storePanels) {
        SCOPED_TRACE(panel.panelName);
        ASSERT_TRUE(panel.panelSwipe);
        const Platform::Transform& content = panel.panelSwipe->transform();
        // At least two children per tab, so that there is something to swipe between.
        EXPECT_GE(content.childCount(), 2);
        for (int i = 0; i < content.childCount(); ++i) {
            auto* setter = content.GetChild(i)->gameObject().GetComponent<StoreAssetSetter>();
            ASSERT_NE(setter, nullptr);
            bool sold = false;
            // A card is tied to its entry by name alone, so a card whose name matches no entry
            // would have nothing to sell.
            for (const StoreAssets& e : Store().StoreAssets) sold = sold || e.assetName == setter->assetName;
            EXPECT_TRUE(sold) << setter->assetName;
        }
    }
    for (const StoreAssets& e : Store().StoreAssets) EXPECT_TRUE(e.blackFillImage) << e.assetName;
}

TEST_F(PackStore, ACoinPackBoughtWithAViewOverALevel) {
    Boot(1);
    // Makes rewarded views end in a reward without queueing an outcome for each one.
    runtime->ads().SetPolicy(Platform::AdOutcome::Reward);
    const int before = MoneyBrain::Instance()->CurrentMoney();
    Store().OpenAndGoCoins();
    // Gives the store a frame to settle on the coins tab before the selected entry is read.
    Frames(1);
    ASSERT_NE(Store().lastAsset, nullptr);
    EXPECT_EQ(Store().lastAsset->assetType, StoreAssetTypes::Coin);
    // Read before the click, so the expected sum does not depend on what is selected afterwards.
    const int pack = Store().lastAsset->targetValue;
    Click("StoreCanvas/Screen/BuyButtons/Rewarded");
    // The reward is not paid within the click; these frames let the view finish and the coins
    // arrive. The sum below holds only if a single view completes the pack.
    Frames(3);
    EXPECT_EQ(MoneyBrain::Instance()->CurrentMoney(), before + pack);
    Click("StoreCanvas/Screen/Close");
    EXPECT_EQ(State(), States::GamePlayState::Instance());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

}  // namespace
