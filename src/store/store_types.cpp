/*
 * Binds names used in content to the store's C++ code in one pass. The first group registers types
 * by name, the second registers member functions as UI actions. Content refers to these strings,
 * so a renamed string no longer matches content that still uses the old one.
 */
#include "store/store_types.hpp"

#include "platform/core/type_registry.hpp"
#include "platform/ui/ui_action.hpp"
#include "store/badges/store_button_notification.hpp"
#include "store/catalogue/store_catalogue.hpp"
#include "store/screen/store_ui_brain.hpp"
#include "store/swipe/swipe_menu.hpp"

void RegisterStoreTypes() {
    using Platform::TypeRegistry;
    TypeRegistry::Register<StoreCatalogue>("StoreCatalogue");
    TypeRegistry::Register<RemoteConfigSettings>("RemoteConfigSettings");
    TypeRegistry::Register<StoreUIBrain>("StoreUIBrain");
    TypeRegistry::Register<StoreAssetSetter>("StoreAssetSetter");
    TypeRegistry::Register<SwipeMenu>("SwipeMenu");
    TypeRegistry::Register<SwipeMenuHorizontal>("SwipeMenuHorizontal");
    TypeRegistry::Register<SwipeMenuVertical>("SwipeMenuVertical");
    TypeRegistry::Register<StoreButtonNotification>("StoreButtonNotification");

    using Platform::UiActions;
    // Handlers are template arguments, so their parameters are known at compile time: these take
    // nothing, a bool or a string view.
    UiActions::Register<&StoreUIBrain::OpenStore>("OpenStore");
    UiActions::Register<&StoreUIBrain::OpenAndGoCoins>("OpenAndGoCoins");
    UiActions::Register<&StoreUIBrain::CloseStore>("CloseStore");
    UiActions::Register<&StoreUIBrain::ChangePanel>("ChangePanel");
    UiActions::Register<&StoreUIBrain::SwipeSlide>("SwipeSlide");
    UiActions::Register<&StoreUIBrain::SwipeSceneSlice>("SwipeSceneSlice");
    UiActions::Register<&StoreUIBrain::BuyButtonClicked>("BuyButtonClicked");
    UiActions::Register<&StoreUIBrain::ChoiceButtonClicked>("ChoiceButtonClicked");
    // ChangeAsset has no action here; a card reaches it through SetAsset, which passes its own
    // assetName.
    UiActions::Register<&StoreAssetSetter::SetAsset>("SetAsset");
}
