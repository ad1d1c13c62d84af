#include "store/store_types.hpp"

#include "platform/core/type_registry.hpp"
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
}
