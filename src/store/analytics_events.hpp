#pragma once
// The store's analytics event names. Reports and dashboards outlive releases, so these texts
// are an external interface: every sender takes them from here.
#include <string>
#include <string_view>

namespace StoreEvents {

inline constexpr std::string_view openStore = "Button_OpenStore";
inline constexpr std::string_view openStoreInGameplay = "Button_OpenStore_inGamePlay";
inline constexpr std::string_view closeStore = "Button_CloseStore";

// An entry bought for coins: Store_BuyedWithMoney_Product:pistol.
inline std::string BoughtWithMoney(std::string_view asset) {
    return "Store_BuyedWithMoney_Product:" + std::string(asset);
}
// One advertisement watched for an entry, with the views counted and needed:
// Store_Rewarded_Product:pistol_Count:2/3.
inline std::string RewardedView(std::string_view asset, int count, int needed) {
    return "Store_Rewarded_Product:" + std::string(asset) + "_Count:" + std::to_string(count) + "/" +
           std::to_string(needed);
}
// An entry bought with its last advertisement: Store_BuyedWithRewarded_Product:pistol.
inline std::string BoughtWithRewarded(std::string_view asset) {
    return "Store_BuyedWithRewarded_Product:" + std::string(asset);
}

}  // namespace StoreEvents
