/*
 * Builds a canvas template in code, wires the panels, win screen, map, loot chest and multiplier
 * bar into its controller, and instantiates it over the managers that the level fixture creates.
 * Boot does this in one pass and calls Prepare just before the copy is made, so a test can extend
 * the tree. Afterwards the accessors and helpers work on the live copy, stepping frames, answering
 * advertisements and reporting shown panels or logged messages. Settings, clips and pool data are
 * fixture members, because the objects refer to them by address.
 */
#pragma once
// The game booted with a canvas holding the screen controller and its panels, over levels whose
// templates start themselves and carry a camera rig.
#include <string>
#include <vector>

#include "ads/ads_brain.hpp"
#include "framework/level_fixture.hpp"
#include "framework/pool/pool_object_data.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/settings/ui_settings.hpp"
#include "framework/ui/ui_brain.hpp"
#include "framework/ui/ui_template.hpp"
#include "game_types.hpp"
#include "platform/animation/animation_controller.hpp"
#include "platform/animation/animation_player.hpp"
#include "progression/coins/money_brain.hpp"
#include "progression/loot/loot_panel.hpp"
#include "progression/loot/multiply_bar.hpp"
#include "progression/map/map_brain.hpp"
#include "shooting/aim/camera_move.hpp"
#include "shooting/weapons/attachment_data.hpp"

namespace FrameworkTest {

class ScreensFixture : public LevelFixture {
  protected:
    using UITemplate = Vantor::Core::UI::UITemplate;
    using UIBrain = Vantor::Core::UI::UIBrain;

    Vantor::Core::UISettings uiSettings;
    AttachmentData laser;
    std::unique_ptr<Platform::SceneObject> coinPrefab = Platform::SceneObject::CreateTemplate("Coin");
    Vantor::Core::Pool::PoolObjectData coinPool;
    // These four pointers own nothing and are null until Boot has run; from then on they point
    // into the instantiated canvas.
    UITemplate* screens = nullptr;
    UIBrain* ui = nullptr;
    MoneyBrain* money = nullptr;
    Platform::SceneObject* canvas = nullptr;
    // The names ShownPanels looks up below the canvas. They must match the names given to the
    // objects in Boot and BuildWinScreen, since a name without an object is skipped there without
    // an error.
    std::vector<std::string> panelNames{"MainMenu", "Gameplay", "Pause", "Fail", "Success", "Map", "Loot"};

    ScreensFixture() {
        ratshot::RegisterGameTypes();
        // The table stores the member's address, so values a test sets in uiSettings belong to the
        // very asset that is served under this name.
        resources["UI Settings"] = &uiSettings;
        laser.attachmentName = "lazer";
    }

    // A level whose template holds a camera rig besides the starter.
    LevelData* AddRigLevel(const std::string& name, LevelType type = LevelType::Normal) {
        LevelData* data = AddLevel(name, type);
        // Relies on AddLevel having just appended this level's template, so that back() is the
        // right one; adding another level in between would put the rig in the wrong template.
        Platform::SceneObject::Create("Rig", templates.back().get())->AddComponent<CameraMove>();
        return data;
    }

    // Boots the managers, then creates the canvas before the first frame, as one scene would.
    void Boot() {
        // Has to come first, because the steps below reach into the managers object for the pool
        // brain.
        CreateManagers(true);
        // Start-up found no pools; the coin burst needs its coins.
        Platform::SceneObject* pools = managers->FindChild("PoolBrain");
        pools->SetActive(true);
        coinPrefab->AddComponent<Platform::Image>();
        coinPool.poolName = "CoinImage";
        coinPool.prefab = coinPrefab.get();
        coinPool.spawnCount = 10;
        // The pool goes in by address, so its name, prefab and count, and the prefab's Image, are
        // set before this call.
        pools->GetComponent<Vantor::Core::Pool::PoolBrain>()->InitializeBrain({&coinPool});
        WeaponsBrain::Instance()->attachments.emplace_back(&laser);
        auto tree = Platform::SceneObject::CreateTemplate("Canvas");
        auto* brain = tree->AddComponent<UIBrain>();
        tree->AddComponent<AdsBrain>();
        money = tree->AddComponent<MoneyBrain>();
        auto* t = tree->AddComponent<UITemplate>();
        // Panels made here start hidden, so one that ShownPanels reports later was switched on
        // after this point.
        auto panel = [&](const std::string& name) {
            auto* o = Platform::SceneObject::Create(name, tree.get());
            o->SetActive(false);
            return o;
        };
        t->mainMenuParent = panel("MainMenu");
        t->gameplayParent = panel("Gameplay");
        t->pauseParent = panel("Pause");
        t->failParent = panel("Fail");
        t->successParent = panel("Success");
        t->unlimitedAmmoOfferParent = panel("UnlimitedAmmoOffer");
        // Needs successParent to be set already: it builds below that panel and climbs from it to
        // the canvas.
        BuildWinScreen(*t);
        // One title sits directly under the canvas and one inside the hidden gameplay panel, so
        // levelTexts has two entries for the controller to keep up to date.
        for (Platform::SceneObject* under : {tree.get(), t->gameplayParent.get()}) {
            auto* o = Platform::SceneObject::Create("Title", under);
            t->levelTexts.emplace_back(o->AddComponent<Platform::Text>());
        }
        brain->gameplayStoreButton = panel("StoreButton");
        brain->laserPoint = &panel("LaserPoint")->transform();
        brain->currentTemplate = t;
        // Yields "Tutorial Tap" and "Tutorial Swerve", both hidden and directly under the canvas.
        for (auto type :
             {Vantor::Core::UI::Enum_Tutorials::TapToPlay, Vantor::Core::UI::Enum_Tutorials::Swerve})
            t->tutorialReferences.push_back(
                {type, panel(std::string("Tutorial ") +
                             (type == Vantor::Core::UI::Enum_Tutorials::Swerve ? "Swerve" : "Tap"))});
        // Last step on the template: the wiring is complete, and whatever is added here is still
        // part of the tree that gets copied.
        Prepare(*tree, *t);
        canvas = Platform::Instantiate(*tree);
        // The components are looked up again on the copy. Without this, money would still point
        // into the template tree, which is local to Boot.
        screens = canvas->GetComponent<UITemplate>();
        ui = canvas->GetComponent<UIBrain>();
        money = canvas->GetComponent<MoneyBrain>();
    }

    // The win screen's body, texts, buttons and clips.
    Platform::AnimationClip buttonClip;
    Platform::AnimationClip sweepClip;
    Platform::AnimationClip winClip;
    // Puts the win screen below the success panel, and the map and loot panels beside that panel
    // on the canvas. The clips are fixture members and not locals because the players and the bar
    // keep their addresses after this returns.
    void BuildWinScreen(UITemplate& t) {
        Platform::SceneObject* success = t.successParent.get();
        success->AddComponent<Platform::AnimationController>();
        success->AddComponent<Platform::AnimationPlayer>();
        Platform::SceneObject* body = Platform::SceneObject::Create("Body", success);
        t.successPanelParent = &body->transform();
        auto text = [&](const char* name) {
            return Platform::SceneObject::Create(name, body)->AddComponent<Platform::Text>();
        };
        t.earnedLevelCoinText = text("Earned");
        t.totalEarnedCoinText = text("Total");
        t.percentText = text("Percent");
        t.blackImage = Platform::SceneObject::Create("ChestCover", body)->AddComponent<Platform::Image>();
        // The three buttons get separate players that share one clip. The object is returned so
        // that the caller can add the component type each field expects.
        auto clipped = [&](const char* name) {
            Platform::SceneObject* o = Platform::SceneObject::Create(name, body);
            o->AddComponent<Platform::SingleClipPlayer>()->SetClip(&buttonClip);
            return o;
        };
        // This one gets an Image and no Button, unlike the two claim buttons below.
        t.continueButton = clipped("Continue")->AddComponent<Platform::Image>();
        t.claimButton = clipped("Claim")->AddComponent<Platform::Button>();
        t.claim2xButton = clipped("Claim2x")->AddComponent<Platform::Button>();
        t.blackScreen =
            Platform::SceneObject::Create("BlackScreen", success->parent())->AddComponent<Platform::Image>();

        // The map and the loot chest that follow it.
        Platform::SceneObject* canvasTree = success->parent();
        // The brain sits on an object of its own and the panel it controls is a sibling, so hiding
        // "Map" does not deactivate the brain's object. The loot chest below is laid out the same
        // way.
        auto* map = Platform::SceneObject::Create("MapBrain", canvasTree)->AddComponent<MapBrain>();
        map->mapParent = Platform::SceneObject::Create("Map", canvasTree);
        map->mapParent->SetActive(false);
        t.mapBrain = map;
        t.mapStoreButton = &Platform::SceneObject::Create("StoreButton", map->mapParent.get())->transform();
        auto* loot = Platform::SceneObject::Create("LootPanel", canvasTree)->AddComponent<LootPanel>();
        loot->parent = Platform::SceneObject::Create("Loot", canvasTree);
        loot->parent->SetActive(false);
        loot->prizeImage =
            Platform::SceneObject::Create("Prize", loot->parent.get())->AddComponent<Platform::Image>();
        loot->coinPrize.prizeName = "Coins";
        loot->coinPrize.prizeType = StoreAssetTypes::Coin;
        loot->coinPrize.targetValue = 500;
        t.lootPanel = loot;

        // The multiplier bar, whose sweep the win clip's first event starts.
        Platform::SceneObject* barObject = Platform::SceneObject::Create("Bar", body);
        Platform::SceneObject::Create("Visible", barObject);
        auto* bar = barObject->AddComponent<MultiplyBar>();
        bar->myAnimator = barObject->AddComponent<Platform::AnimationPlayer>();
        sweepClip.length = 2.0f;
        sweepClip.loop = true;
        bar->clip = &sweepClip;
        t.multiplyBar = bar;
        winClip.length = 1.0f;
        // Listed against time order: StartBar at 0.2 is second in the list but first in the clip.
        // Code that simply took the entry at index 0 would get Later at 0.5 instead.
        winClip.events = {{.time = 0.5f, .functionName = "Later"},
                          {.time = 0.2f, .functionName = "StartBar"}};
        t.successWinClip.clip = &winClip;
    }
    // These three accessors read through screens, so they can be used only after Boot.
    MapBrain* Map() const { return screens->mapBrain.get(); }
    LootPanel* Loot() const { return screens->lootPanel.get(); }
    MultiplyBar* Bar() const { return screens->multiplyBar.get(); }

    // Lets a test add to the canvas before it is created.
    virtual void Prepare(Platform::SceneObject& tree, UITemplate& t) {
        (void)tree;
        (void)t;
    }

    Platform::SceneObject* Child(const std::string& path) const { return canvas->FindChild(path); }

    // The top-level panels shown now.
    std::vector<std::string> ShownPanels() const {
        // Results follow the order of panelNames, not the order in which panels were opened, so an
        // expected list has to be written in that order.
        std::vector<std::string> shown;
        for (const auto& name : panelNames)
            if (Platform::SceneObject* o = Child(name); o && o->activeSelf()) shown.push_back(name);
        return shown;
    }

    // The screens' own log lines of a level.
    std::vector<std::string> Messages(Platform::LogLevel level) const {
        std::vector<std::string> out;
        // An entry must have exactly this level and start with the controller's tag. Errors from
        // other components do not appear in the result, so an empty list does not mean an empty
        // log.
        for (const auto& e : log.Entries())
            if (e.level == level && e.message.starts_with("[UITemplate]")) out.push_back(e.message);
        return out;
    }

    Vantor::Core::States::State* CurrentState() const { return gameBrain->CurrentState(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Completes the advertisements asked for so far.
    void DeliverAds() {
        // The frame after the tick gives the game one step to react to the answers before the test
        // looks at the screens.
        services.ads.Tick();
        Frame();
    }
};

}  // namespace FrameworkTest
