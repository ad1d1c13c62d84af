#pragma once
// One thing on sale: what it grants, whether coins, rewarded views or both obtain it, how many
// views it takes and from which level it is offered. Ownership itself is the weapon catalogue's;
// an entry reads the ownership keys and asks the catalogue to unlock and equip.
//
// The pricing part (JsonSave) comes from remote configuration as one compact JSON object per
// entry, keyed by the entry's name.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_action.hpp"
#include "store/catalogue/store_asset_types.hpp"

class WeaponsBrain;

struct StoreAssets {
    using Callback = std::function<void()>;

    // The remotely configured fields, in their text order.
    struct JsonSave {
        std::string assetName;
        bool canBuyWithRewarded = false;
        int needRewardCount = 1;
        int minLevel = 0;
        int coinPrice = 0;

        // {"assetName":"pistol","canBuyWithRewarded":true,"needRewardCount":1,"minLevel":0,"coinPrice":0}
        std::string Serialize() const;
        // A new record from `saved`: absent members keep the defaults above, others are ignored.
        // Throws Platform::Error for text that is not such an object.
        static JsonSave Deserialize(std::string_view saved);

        template <class V>
        void Reflect(V& v) {
            v("assetName", assetName);
            v("canBuyWithRewarded", canBuyWithRewarded);
            v("needRewardCount", needRewardCount);
            v("minLevel", minLevel);
            v("coinPrice", coinPrice);
        }
    };

    std::string assetName;  // unique; stem of the entry's keys and its remote-configuration key
    std::string assetViewName;
    bool canBuyWithRewarded = true;
    int needRewardCount = 1;  // claimed views that complete the purchase; below 1 reads as 1
    int minLevel = 0;         // lowest level number at which the entry is offered
    int coinPrice = 0;        // 0: not sold for coins
    Platform::Ref<Platform::SceneObject> assetRenderer;  // the preview model
    StoreAssetTypes assetType = StoreAssetTypes::Weapon;
    int targetValue = 0;  // coins a Coin entry grants
    std::string gunName;
    std::string gunSkinName;
    std::string armSkinName;
    std::string attachmentName;
    Platform::ActionEvent<> OnBuyComplete;  // after every completed purchase
    Platform::Ref<Platform::Image> blackFillImage;
    Platform::Ref<Platform::Text> assetNameText;
    std::vector<std::string> weaponSkinAssets;  // a WeaponSkin card: names of the skin entries

    // The screen's coin burst when a Coin entry completes, with the number of coins to fly; none
    // until a screen controller installs it.
    static inline std::function<void(int count)> coinBurst;

    // Not owned, obtainable by views and not sold for coins.
    bool IsCanBuyOnlyRewarded() const;
    int WatchedRewardedCount() const;
    void SetWatchedRewardedCount(int value);
    bool IsShowed() const;
    void SetIsShowed(bool value);

    // Priced in coins and the balance covers the price (ownership and level are not considered).
    bool CanBuyable() const;
    // The ownership key holds 1. A Coin entry is never owned.
    bool IsBuyed() const;
    // Whether the weapon catalogue has what this entry grants.
    bool GrantExists() const;
    bool GrantExists(const WeaponsBrain& weapons) const;

    // With views: asks for one rewarded advertisement on behalf of `requester` (the component
    // that holds this entry, so that a late view never reaches an entry that is gone); each
    // claimed view is counted, and the view that reaches the needed count completes the purchase.
    // With coins: a purchase that is not priced, not affordable, already owned or of an item the
    // catalogue lacks takes nothing and grants nothing; otherwise the price is taken and the item
    // granted and equipped.
    void Buy(bool withRewarded, Callback onBuyed = nullptr, Callback onVideoWatched = nullptr,
             const Platform::Component* requester = nullptr);
    // Grants the entry (and equips it with `useDirectly`), then runs the purchase listeners.
    void BuyComplete(bool useDirectly);

    std::string Serialize() const;
    // Applies remote text to the pricing fields; the entry keeps its own name. Text that is empty
    // or not a valid object keeps every value and logs a warning; returns whether it was applied.
    bool Deserialize(std::string_view json);

    template <class V>
    void Reflect(V& v) {
        v("assetName", assetName);
        v("assetViewName", assetViewName);
        v("canBuyWithRewarded", canBuyWithRewarded);
        v("needRewardCount", needRewardCount);
        v("minLevel", minLevel);
        v("coinPrice", coinPrice);
        v("assetRenderer", assetRenderer);
        v("assetType", assetType);
        v("targetValue", targetValue);
        v("gunName", gunName);
        v("gunSkinName", gunSkinName);
        v("armSkinName", armSkinName);
        v("attachmentName", attachmentName);
        v("OnBuyComplete", OnBuyComplete);
        v("blackFillImage", blackFillImage);
        v("assetNameText", assetNameText);
        v("weaponSkinAssets", weaponSkinAssets);
    }

  private:
    void OnViewClaimed(const Callback& onVideoWatched);
    int NeededViews() const { return needRewardCount < 1 ? 1 : needRewardCount; }

    Callback _tempOnBuyed;  // of the latest Buy
};
