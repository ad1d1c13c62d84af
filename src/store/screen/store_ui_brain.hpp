#pragma once
// The store screen: tabbed panels of cards over the map or over a running level, a preview of the
// selected card's item, and the buttons that buy, select or toggle it. Buying is the catalogue
// entry's; equipping is the weapon catalogue's. While open, the game sits in the cut-scene state
// with the level and the main canvas hidden; closing restores them and has the weapon rebuilt if
// the equipment changed.
//
// Opening an open store and closing a closed one do nothing. A level that ended while the store
// was open stays ended: closing does not take it back to gameplay.
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/singleton.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "store/catalogue/store_assets.hpp"
#include "store/catalogue/store_catalogue.hpp"
#include "store/swipe/swipe_menu.hpp"

namespace Vantor::Core::States {
class State;
}

class StoreUIBrain : public Vantor::Helpers::Singleton<StoreUIBrain> {
  public:
    Platform::Ref<Platform::SceneObject> parent;
    Platform::Ref<Platform::SceneObject> vantorCanvas;
    Platform::Ref<Platform::SceneObject> storeBadge;
    std::string activeNameBackgroundSprite;
    std::string passiveNameBackgroundSprite;
    std::vector<StoreUIPanel> storePanels;
    // Authored lists; when the main one is empty they are copied from `catalogue`.
    std::vector<::StoreAssets> StoreAssets;
    std::vector<::StoreAssets> WeaponSkinAssets;
    Platform::Ref<StoreCatalogue> catalogue;
    // Holds the preview models of entries that name none: the child named like an entry's
    // assetName is its preview.
    Platform::Ref<Platform::SceneObject> previewsParent;

    Platform::Ref<Platform::SceneObject> buyButtonsParent;
    Platform::Ref<Platform::Button> buyWithCoinButton;
    Platform::Ref<Platform::Text> buyWithCoinButtonText;
    Platform::Ref<Platform::Text> buyWithRewardedButtonText;
    Platform::Ref<Platform::Button> buyWithRewardedButton;
    Platform::Ref<Platform::Text> choiceButtonText;
    Platform::Ref<Platform::Button> choiceButton;
    Platform::Ref<Platform::Text> soloBuyButtonText;
    Platform::Ref<Platform::Button> soloBuyButton;
    Platform::Ref<Platform::SceneObject> downPanelArrows;
    Platform::Ref<Platform::SceneObject> scenePanelArrows;

    Platform::Ref<Platform::SceneObject> skinsBuyButtonsParent;
    Platform::Ref<Platform::Button> skinsBuyWithCoinButton;
    Platform::Ref<Platform::Text> skinsBuyWithCoinButtonText;
    Platform::Ref<Platform::Text> skinsBuyWithRewardedButtonText;
    Platform::Ref<Platform::Button> skinsBuyWithRewardedButton;
    Platform::Ref<Platform::Text> skinsChoiceButtonText;
    Platform::Ref<Platform::Button> skinsChoiceButton;
    Platform::Ref<Platform::Text> skinsSoloBuyButtonText;
    Platform::Ref<Platform::Button> skinsSoloBuyButton;

    // Entries and panels are held by index into the lists above, none as nullptr.
    StoreUIPanel* lastPanel = nullptr;
    ::StoreAssets* lastAsset = nullptr;
    ::StoreAssets* targetBuyAsset = nullptr;
    Vantor::Core::States::State* lastState = nullptr;
    ::StoreAssets* weaponSkinAsset = nullptr;
    int currentWeaponSkinIndex = 0;
    int oldWeaponSkinIndex = -1;
    Platform::Ref<RemoteConfigSettings> remoteConfigs;

  private:
    bool _isGamePlay = false;

  public:
    static constexpr Platform::Color kBuyColor{0, 1, 0, 1};
    static constexpr Platform::Color kInUseColor{1, 1, 1, 1};
    static constexpr Platform::Color kNotInUseColor{1, 0.92156863f, 0.015686275f, 1};

    void OpenStore(bool isGamePlaye);
    void OpenAndGoCoins();
    void CloseStore();
    void ChangePanel(std::string_view targetPanelName);
    void ChangeAsset(std::string_view targetAsset);
    void ChangeWeaponSkinAsset(std::string_view targetAsset);
    void SwipeSlide(bool isLeft);
    void SwipeSceneSlice(bool isLeft);
    void BuyButtonClicked(bool withRewarded);
    void ChoiceButtonClicked();
    void OnBuyComplete();
    void OnVideoCompleted();

    // Badges: the store button's and the tabs' of every entry that can be bought now.
    void CanBuyAnything();
    bool CheckBuyAnything() const;

    bool IsOpen() const { return lastPanel != nullptr; }
    bool IsGamePlay() const { return _isGamePlay; }

    static std::string PriceLabel(int coinPrice);
    static std::string RewardedLabel(const ::StoreAssets& entry);
    static std::string AfterViewLabel(const ::StoreAssets& entry);
    static std::string LockedLabel(int minLevel);

    void Awake() override;
    void OnDestroy() override;
    void Reflect(Platform::FieldVisitor& v) override;

  private:
    ::StoreAssets* FindEntry(std::vector<::StoreAssets>& list, std::string_view name);
    StoreUIPanel* FindPanel(std::string_view name);
    void SetTabSprite(StoreUIPanel* panel, bool active);
    void Refresh();
    void BindCards();
    void FindPreviews();
    void HidePreviews();
    void FillBuyButtons(const ::StoreAssets& entry, Platform::Button* coin, Platform::Text* coinText,
                        Platform::Button* rewarded, Platform::Text* rewardedText, Platform::Button* solo,
                        Platform::Text* soloText);
    // The skin entry of the selected card at `index`, none outside its list.
    ::StoreAssets* SkinEntryAt(int index);
};
