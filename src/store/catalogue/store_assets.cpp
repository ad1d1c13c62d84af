/*
 * Sells one store entry, for coins or for watched advertisements, and hands over what it grants.
 * Buy settles a coin purchase on the spot; a rewarded one goes through AdsBrain and is counted in
 * OnViewClaimed, and both paths end in BuyComplete. Coins are paid out directly, while the other
 * kinds are handled by the StoreItemKind that assetType selects. View counts, the notification
 * flag and ownership live in the preference store, whereas the price and conditions are fields
 * that Deserialize can replace.
 */
#include "store/catalogue/store_assets.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "ads/ads_brain.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/log.hpp"
#include "platform/core/saturating.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/serial/record_json.hpp"
#include "platform/services/analytics.hpp"
#include "progression/coins/money_brain.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "store/analytics_events.hpp"
#include "store/catalogue/store_item_kinds.hpp"
#include "store/saved_keys.hpp"

namespace {

Platform::PreferenceStore& Prefs() {
    return Platform::PreferenceStore::Current();
}

// The order must match that of StoreItemNames, as the names are passed by position.
StoreItemNames NamesOf(const StoreAssets& a) {
    return {a.gunName, a.gunSkinName, a.armSkinName, a.attachmentName};
}

}  // namespace

// ---- JsonSave

std::string StoreAssets::JsonSave::Serialize() const {
    return Platform::ToJson(*this);
}

StoreAssets::JsonSave StoreAssets::JsonSave::Deserialize(std::string_view saved) {
    return Platform::FromJson<JsonSave>(saved);
}

// ---- saved state

bool StoreAssets::IsCanBuyOnlyRewarded() const {
    // A price of 0 means the entry is not sold for coins, not that it is free; CanBuyable and Buy
    // also require a price above 0.
    return !IsBuyed() && canBuyWithRewarded && coinPrice == 0;
}

int StoreAssets::WatchedRewardedCount() const {
    return Prefs().GetIntIn(StoreKeys::RewardedCount(assetName), 0, std::numeric_limits<int>::max(), 0,
                            "count of rewarded views");
}

void StoreAssets::SetWatchedRewardedCount(int value) {
    Prefs().SetInt(StoreKeys::RewardedCount(assetName), value);
}

bool StoreAssets::IsShowed() const {
    return Prefs().GetInt(StoreKeys::NotificationShowed(assetName), 0) == 1;
}

void StoreAssets::SetIsShowed(bool value) {
    Prefs().SetInt(StoreKeys::NotificationShowed(assetName), value ? 1 : 0);
}

// Looks at coins only, not at ownership or minLevel. A price of 100 is affordable with exactly 100
// coins.
bool StoreAssets::CanBuyable() const {
    return coinPrice > 0 && MoneyBrain::Instance()->CurrentMoney() >= coinPrice;
}

bool StoreAssets::IsBuyed() const {
    const std::string key = StoreItemKindOf(assetType).ownershipKey(NamesOf(*this));
    // A kind that returns an empty key is never owned, so its entries can be bought again and
    // again.
    return !key.empty() && Prefs().GetInt(key, 0) == 1;
}

bool StoreAssets::GrantExists() const {
    // Coins need no catalogue, so this holds even without a WeaponsBrain; any other kind then has
    // nothing to grant.
    if (assetType == StoreAssetTypes::Coin) return true;
    const WeaponsBrain* weapons = WeaponsBrain::Instance().get();
    return weapons && GrantExists(*weapons);
}

bool StoreAssets::GrantExists(const WeaponsBrain& weapons) const {
    return StoreItemKindOf(assetType).grantExists(weapons, NamesOf(*this));
}

// ---- purchase

void StoreAssets::Buy(bool withRewarded, Callback onBuyed, Callback onVideoWatched,
                      const Platform::Component* requester) {
    // Kept in a member because a rewarded purchase completes in a later call, from OnViewClaimed.
    _tempOnBuyed = std::move(onBuyed);
    if (withRewarded) {
        // The callback captures this entry, which therefore has to outlive the request.
        AdsBrain::Instance()->RequestRewarded(
            [this, watched = std::move(onVideoWatched)] { OnViewClaimed(watched); }, nullptr, requester);
        return;
    }
    MoneyBrain& money = *MoneyBrain::Instance();
    if (coinPrice <= 0 || money.CurrentMoney() < coinPrice || IsBuyed()) return;
    // Tested before the coins are taken, so the player never pays for an item the catalogue lacks.
    if (!GrantExists()) {
        Platform::Log::Warning("[StoreAssets] Nothing to grant for " + assetName +
                               ": its item is not in the catalogue");
        return;
    }
    Platform::Analytics::Current().DesignEvent(StoreEvents::BoughtWithMoney(assetName));
    money.DecraseMoney(coinPrice, "purchase");
    BuyComplete(true);
}

void StoreAssets::OnViewClaimed(const Callback& onVideoWatched) {
    const int before = WatchedRewardedCount();
    const int count = Platform::SaturatingAdd(before, 1);
    // Saved before onVideoWatched runs, so a callback that reads WatchedRewardedCount() sees the
    // new number, and progress is kept between views.
    SetWatchedRewardedCount(count);
    Platform::Analytics::Current().DesignEvent(StoreEvents::RewardedView(assetName, count, needRewardCount),
                                               0.0f);
    if (onVideoWatched) onVideoWatched();
    // With three views needed, the first two stop here and the third buys. Comparing with
    // less-than also covers a lowered requirement: with 4 views saved and the need cut to 2, the
    // next view makes 5 and completes.
    if (count < NeededViews()) return;
    Platform::Analytics::Current().DesignEvent(StoreEvents::BoughtWithRewarded(assetName));
    BuyComplete(true);
}

// Grants without checking price or ownership; the callers must have done that.
void StoreAssets::BuyComplete(bool useDirectly) {
    if (assetType == StoreAssetTypes::Coin) {
        MoneyBrain::Instance()->IncraseMoney(targetValue, false, "coin pack");
        if (coinBurst) coinBurst(10);
    } else {
        const StoreItemKind& kind = StoreItemKindOf(assetType);
        WeaponsBrain& weapons = *WeaponsBrain::Instance();
        kind.unlock(weapons, NamesOf(*this));
        // Has to follow the unlock, so that the item put in use is already owned.
        if (useDirectly) kind.putInUse(weapons, NamesOf(*this));
    }
    // Subscribers and then the buyer's own callback run last, so both find the item already
    // granted.
    OnBuyComplete.Invoke();
    if (_tempOnBuyed) _tempOnBuyed();
}

// ---- remote configuration text

std::string StoreAssets::Serialize() const {
    // Holds only the fields that remote configuration may change, plus assetName as a label that
    // Deserialize does not apply.
    JsonSave save;
    save.assetName = assetName;
    save.canBuyWithRewarded = canBuyWithRewarded;
    save.needRewardCount = needRewardCount;
    save.minLevel = minLevel;
    save.coinPrice = coinPrice;
    return save.Serialize();
}

bool StoreAssets::Deserialize(std::string_view json) {
    // Parsed into a separate record, so a failure leaves every authored value as it was; the
    // fields change together or not at all.
    JsonSave save;
    try {
        // Thrown inside the try so that an empty text takes the same warning path as a malformed
        // one.
        if (json.empty()) throw Platform::Error("the text is empty");
        save = JsonSave::Deserialize(json);
    } catch (const std::exception& e) {
        Platform::Log::Warning("[StoreAssets] Remote config of " + assetName +
                               " kept its authored values: " + e.what());
        return false;
    }
    canBuyWithRewarded = save.canBuyWithRewarded;
    // At least one view is always required: a remote 0 becomes 1.
    needRewardCount = std::max(save.needRewardCount, 1);
    minLevel = save.minLevel;
    coinPrice = save.coinPrice;
    return true;
}
