#include "autoplay/store_policy.hpp"

#include <algorithm>

#include "ads/ads_brain.hpp"
#include "autoplay/bot.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/settings/ui_brain.hpp"
#include "framework/ui/ui_template.hpp"
#include "platform/core/log.hpp"
#include "platform/core/transform.hpp"
#include "platform/services/rewarded_ads.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "progression/coins/money_brain.hpp"
#include "store/screen/store_ui_brain.hpp"

namespace Autoplay {
namespace {

// Seconds between two presses in the store: a page turn or a purchase settles meanwhile.
constexpr double kPressDelay = 0.5;
// Seconds a visit may last.
constexpr double kVisitLimit = 20.0;

bool Shown(const Platform::SceneObject* object) {
    return object && object->activeInHierarchy();
}

template <class T>
const Platform::SceneObject* ObjectOf(const Platform::Ref<T>& ref) {
    return ref ? &ref->gameObject() : nullptr;
}

// The panel holding `entry`'s card and the card's page in it, or none.
StoreUIPanel* CardOf(StoreUIBrain& store, const StoreAssets& entry, int& page) {
    for (StoreUIPanel& panel : store.storePanels) {
        if (!panel.panelSwipe) continue;
        const Platform::Transform& content = panel.panelSwipe->transform();
        for (int i = 0; i < content.childCount(); ++i)
            if (const auto* setter = content.GetChild(i)->gameObject().GetComponent<StoreAssetSetter>();
                setter && setter->assetName == entry.assetName) {
                page = i;
                return &panel;
            }
    }
    return nullptr;
}

// Items the bot shops for: those on the store's first tab, offered at this level. Other tabs hold
// skin cards, whose page arrows give way to arrows of their own, so a card past one is out of reach.
bool Shoppable(StoreUIBrain& store, const StoreAssets& entry) {
    int page = 0;
    return entry.assetType != StoreAssetTypes::Coin && entry.assetType != StoreAssetTypes::WeaponSkin &&
           Vantor::Core::PrefsBrain::LevelNumber() >= entry.minLevel && !entry.IsBuyed() &&
           entry.GrantExists() && !store.storePanels.empty() &&
           CardOf(store, entry, page) == &store.storePanels.front();
}

bool AdsRewarded() {
    return Platform::RewardedAds::Current().Policy() == Platform::AdOutcome::Reward;
}

bool AdPending() {
    const auto ads = AdsBrain::Instance();
    return ads && ads->PendingCount() > 0;
}

}  // namespace

StoreAssets* StorePolicy::CoinTarget() {
    StoreUIBrain* store = StoreUIBrain::Instance().get();
    const auto money = MoneyBrain::Instance();
    if (!store || !money) return nullptr;
    StoreAssets* best = nullptr;
    for (StoreAssets& e : store->StoreAssets) {
        if (e.coinPrice <= 0 || e.coinPrice > money->CurrentMoney() || !Shoppable(*store, e)) continue;
        const auto rank = [](const StoreAssets& a) {
            return std::pair{a.assetType != StoreAssetTypes::Weapon, a.coinPrice};
        };
        if (!best || rank(e) < rank(*best)) best = &e;
    }
    return best;
}

StoreAssets* StorePolicy::ViewTarget() {
    StoreUIBrain* store = StoreUIBrain::Instance().get();
    if (!store) return nullptr;
    StoreAssets* best = nullptr;
    const auto left = [](const StoreAssets& a) {
        return std::max(a.needRewardCount, 1) - a.WatchedRewardedCount();
    };
    for (StoreAssets& e : store->StoreAssets)
        if (e.canBuyWithRewarded && Shoppable(*store, e) && (!best || left(e) < left(*best))) best = &e;
    return best;
}

bool StorePolicy::Press(Bot& bot, const Platform::SceneObject* element, double now) {
    if (!element || !bot.PressButton(*element)) return false;
    lastPress_ = now;
    return true;
}

bool StorePolicy::Reach(Bot& bot, const StoreAssets& entry, bool& pressed) {
    StoreUIBrain& store = *StoreUIBrain::Instance();
    int page = 0;
    StoreUIPanel* panel = CardOf(store, entry, page);
    if (!panel) return false;
    if (store.lastPanel != panel) {
        pressed = panel->panelSwitchImage && bot.PressButton(panel->panelSwitchImage->gameObject());
        return false;
    }
    if (store.lastAsset == &entry) return true;
    const SwipeMenu& swipe = *panel->panelSwipe;
    const int current = swipe.CurrentPage();
    if (current < 0 || current == page || !store.downPanelArrows) return false;  // settling
    Platform::Transform* arrow = store.downPanelArrows->transform().Find(page < current ? "Left" : "Right");
    pressed = arrow && bot.PressButton(arrow->gameObject());
    return false;
}

bool StorePolicy::Step(Bot& bot, double now, bool onMap) {
    StoreUIBrain* store = StoreUIBrain::Instance().get();
    if (!store) return false;
    if (!store->IsOpen()) {
        open_ = false;
        const int level = Vantor::Core::PrefsBrain::LevelNumber();
        if (!onMap || visitedLevel_ == level) return false;
        if (!CoinTarget() && !(AdsRewarded() && ViewTarget())) return false;
        auto ui = Vantor::Core::UI::UIBrain::Instance();
        const auto* screens = ui ? ui->currentTemplate.get() : nullptr;
        if (!screens || !screens->mapStoreButton || !bot.PressButton(screens->mapStoreButton->gameObject()))
            return false;
        visitedLevel_ = level;
        lastPress_ = now;
        return true;
    }
    if (!open_) {
        open_ = true;
        viewed_ = false;
        tried_.clear();
        equip_.clear();
        openedAt_ = now;
    }
    // A card that cannot be reached does not keep the store open for ever.
    const bool overdue = now - openedAt_ > kVisitLimit;
    if (now - lastPress_ < kPressDelay || AdPending()) return true;
    for (const StoreUIPanel& panel : store->storePanels)
        if (panel.panelSwipe && panel.panelSwipe->isSwiping) return true;

    bool pressed = false;
    if (overdue) {
        Platform::Transform* close = store->parent ? store->parent->transform().Find("Close") : nullptr;
        if (close) Press(bot, &close->gameObject(), now);
        return true;
    }
    // What was bought is put in use by its select button, where that is still to be pressed.
    if (!equip_.empty()) {
        const StoreAssets* bought = store->lastAsset;
        const std::string label = store->choiceButtonText ? store->choiceButtonText->text() : "";
        if (bought && bought->assetName == equip_ && Shown(ObjectOf(store->choiceButton)) &&
            (label == "SELECT" || label == "Set On") && Press(bot, ObjectOf(store->choiceButton), now))
            Platform::Log::Info("the bot equips " + equip_);
        equip_.clear();
        return true;
    }
    StoreAssets* buy = CoinTarget();
    if (buy && std::find(tried_.begin(), tried_.end(), buy->assetName) != tried_.end()) buy = nullptr;
    if (buy) {
        if (!Reach(bot, *buy, pressed)) {
            if (pressed) lastPress_ = now;
            return true;
        }
        const Platform::SceneObject* button = Shown(ObjectOf(store->soloBuyButton))
                                                  ? ObjectOf(store->soloBuyButton)
                                                  : ObjectOf(store->buyWithCoinButton);
        tried_.push_back(buy->assetName);
        const int price = buy->coinPrice;
        if (Press(bot, button, now)) {
            Platform::Log::Info("the bot buys " + buy->assetName + " for " + std::to_string(price) +
                                " coins");
            equip_ = buy->assetName;
        }
        return true;
    }
    if (!viewed_ && AdsRewarded()) {
        if (StoreAssets* view = ViewTarget()) {
            if (!Reach(bot, *view, pressed)) {
                if (pressed) lastPress_ = now;
                return true;
            }
            viewed_ = true;
            if (Press(bot, ObjectOf(store->buyWithRewardedButton), now))
                Platform::Log::Info("the bot watches an advertisement for " + view->assetName);
            return true;
        }
    }
    Platform::Transform* close = store->parent ? store->parent->transform().Find("Close") : nullptr;
    if (close) Press(bot, &close->gameObject(), now);
    return true;
}

}  // namespace Autoplay
