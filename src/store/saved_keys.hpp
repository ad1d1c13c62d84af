#pragma once
// The store subsystem's keys in the preference store, built from an entry's name. Saves outlive
// releases, so these texts are an external interface: every reader and writer takes them from here.
#include <string>
#include <string_view>

namespace StoreKeys {

// int: claimed rewarded views of the entry; never reset.
inline std::string RewardedCount(std::string_view assetName) {
    return std::string(assetName) + "_rewardedCount";
}
// int 1: the entry is left out of the store's badges.
inline std::string NotificationShowed(std::string_view assetName) {
    return std::string(assetName) + "_isNotificationShowed";
}

}  // namespace StoreKeys
