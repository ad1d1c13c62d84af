/*
 * Carries out a store visit in small steps, at most one press or swipe per call of Step, reading
 * the store's state anew each time. A closed store leads to Open; an open one is left to settle,
 * then the visit equips, buys, views or closes, in that order of preference. Offers lists what is
 * on sale, Choose and FewestViews pick from that list, and Reach moves the screen towards the pick
 * over several calls until Buy or View can press its button. Offers point into the store's own
 * lists, so they are rebuilt before each decision.
 */
#include "autoplay/store_policy.hpp"

#include <algorithm>
#include <cmath>

#include "ads/ads_brain.hpp"
#include "autoplay/bot.hpp"
#include "autoplay/scene_reads.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/ui/ui_brain.hpp"
#include "framework/ui/ui_template.hpp"
#include "platform/core/log.hpp"
#include "platform/core/transform.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/services/rewarded_ads.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "progression/coins/money_brain.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "store/catalogue/store_item_kinds.hpp"
#include "store/screen/store_ui_brain.hpp"

namespace Autoplay {
namespace {

// Seconds between two presses in the store: a page turn or a purchase settles meanwhile.
constexpr double kPressDelay = 0.5;
// Seconds a visit may last: long enough for several purchases across the tabs, each some presses
// away, short enough that a card out of reach does not hold up the run.
constexpr double kVisitLimit = 60.0;

// An empty reference becomes null, which StorePolicy::Press turns down.
template <class T>
const Platform::SceneObject* ObjectOf(const Platform::Ref<T>& ref) {
    return ref ? &ref->gameObject() : nullptr;
}

// A missing text gives an empty label, which matches neither caption that Equip accepts.
std::string_view Label(const Platform::Ref<Platform::Text>& text) {
    return text ? std::string_view(text->text()) : std::string_view();
}

// The first entry of that name wins. The pointer leads into the list itself, so it must not
// outlive a change to the list.
StoreAssets* Find(std::vector<StoreAssets>& list, const std::string& name) {
    for (StoreAssets& e : list)
        if (e.assetName == name) return &e;
    return nullptr;
}

// The minimum level itself is enough: an item with minLevel 5 is offered at level 5 but not at 4.
bool Offered(const StoreAssets& e) {
    return Vantor::Core::PrefsBrain::LevelNumber() >= e.minLevel && !e.IsBuyed() && e.GrantExists();
}

// Skins of a weapon are offered only with the weapon.
bool WeaponOwned(const std::string& gunName) {
    const auto weapons = WeaponsBrain::Instance();
    const GunData* gun = weapons ? weapons->GetGunData(gunName) : nullptr;
    // Ownership is the presence of the gun's key in the preferences, whatever its value. An
    // unknown gun counts as not owned.
    return gun && Platform::PreferenceStore::Current().HasKey(gun->buyedKey());
}

Platform::Vector2 Centre(const Platform::Transform& t) {
    const auto* rect = t.gameObject().GetComponent<Platform::RectTransform>();
    if (!rect) return {};
    const Platform::Rect r = rect->screenRect();
    return {r.x + 0.5f * r.width, r.y + 0.5f * r.height};
}

bool AdsRewarded() {
    return Platform::RewardedAds::Current().Policy() == Platform::AdOutcome::Reward;
}

// Step presses nothing while this holds, not even the close button.
bool AdPending() {
    const auto ads = AdsBrain::Instance();
    return ads && ads->PendingCount() > 0;
}

const StoreItemKind& Kind(const StoreAssets& e) {
    return StoreItemKindOf(e.assetType);
}

// Sold for coins, and for no more than `balance`.
bool Affordable(const StoreAssets& e, int balance) {
    // A price of 0 is not a coin offer. With a balance of 100, a price of 100 passes and 101 does
    // not.
    return Kind(e).boughtWithCoins && e.coinPrice > 0 && e.coinPrice <= balance;
}

// An entry counts as needing at least one view: 3 needed with 1 watched leaves 2, and 0 needed
// with none watched leaves 1.
int ViewsLeft(const StoreAssets& e) {
    return std::max(e.needRewardCount, 1) - e.WatchedRewardedCount();
}

}  // namespace

std::vector<StoreOffer> StorePolicy::Offers(StoreUIBrain& store) {
    std::vector<StoreOffer> offers;
    Offers(store, offers);
    return offers;
}

// A page is the card's child index under the tab's content, the same numbering Reach compares with
// CurrentPage. Children without a known card are skipped but still take up a page number.
void StorePolicy::Offers(StoreUIBrain& store, std::vector<StoreOffer>& offers) {
    offers.clear();
    for (StoreUIPanel& panel : store.storePanels) {
        if (!panel.panelSwipe) continue;
        const Platform::Transform& content = panel.panelSwipe->transform();
        for (int page = 0; page < content.childCount(); ++page) {
            const auto* setter = content.GetChild(page)->gameObject().GetComponent<StoreAssetSetter>();
            StoreAssets* card = setter ? Find(store.StoreAssets, setter->assetName) : nullptr;
            if (!card) continue;
            if (!Kind(*card).skinOfWeapon) {
                if (Offered(*card)) offers.push_back({card, card, &panel, page});
                continue;
            }
            // A skin card sells the skins it lists, not itself.
            for (const std::string& name : card->weaponSkinAssets) {
                StoreAssets* skin = Find(store.WeaponSkinAssets, name);
                // A skin that several cards list is offered once, on the first of them.
                const bool listed = std::any_of(offers.begin(), offers.end(),
                                                [&](const StoreOffer& o) { return o.entry == skin; });
                if (skin && !listed && WeaponOwned(skin->gunName) && Offered(*skin))
                    offers.push_back({skin, card, &panel, page});
            }
        }
    }
}

// Pairs compare by their first member, and false sorts before true, so the negated flag puts
// boughtFirst kinds ahead whatever they cost. With a balance of 500, such an item at 500 beats
// another at 100; with 300, only the one at 100 is affordable and it wins.
const StoreOffer* StorePolicy::Cheapest(const std::vector<StoreOffer>& offers, int balance) {
    const StoreOffer* best = nullptr;
    const auto rank = [](const StoreOffer& o) {
        return std::pair{!Kind(*o.entry).boughtFirst, o.entry->coinPrice};
    };
    for (const StoreOffer& o : offers) {
        if (!Affordable(*o.entry, balance)) continue;
        if (!best || rank(o) < rank(*best)) best = &o;
    }
    return best;
}

const StoreOffer* StorePolicy::Choose(const std::vector<StoreOffer>& offers, int balance,
                                      std::string_view rule) {
    // Halving rounds down, which still keeps the rule exact: a balance of 1001 allows a price of
    // 500, while 501 needs 1002.
    if (rule == "saver") return Cheapest(offers, balance / 2);
    // Any rule name not known here falls back to the cheapest.
    if (rule != "cosmetics first") return Cheapest(offers, balance);
    const StoreOffer* best = nullptr;
    const auto rank = [](const StoreOffer& o) {
        return std::pair{!Kind(*o.entry).cosmetic, o.entry->coinPrice};
    };
    for (const StoreOffer& o : offers) {
        if (!Affordable(*o.entry, balance)) continue;
        if (!best || rank(o) < rank(*best)) best = &o;
    }
    return best;
}

const StoreOffer* StorePolicy::FewestViews(const std::vector<StoreOffer>& offers) {
    const StoreOffer* best = nullptr;
    const auto rank = [](const StoreOffer& o) {
        // Kinds that can be owned rank first, so one still needing 5 views goes ahead of a coin
        // pack needing 1.
        return std::pair{!Kind(*o.entry).owned, ViewsLeft(*o.entry)};
    };
    for (const StoreOffer& o : offers)
        if (o.entry->canBuyWithRewarded && (!best || rank(o) < rank(*best))) best = &o;
    return best;
}

// The delay restarts only when the bot accepts the press; a refused one leaves lastPress_ as it
// was.
bool StorePolicy::Press(Bot& bot, const Platform::SceneObject* element, double now) {
    if (!element || !bot.PressButton(*element)) return false;
    lastPress_ = now;
    return true;
}

// Moves one page only; Reach asks again on later calls until the card is there. The result says
// whether a touch was queued, so that the caller can start the press delay.
bool StorePolicy::TurnPage(Bot& bot, StoreUIBrain& store, const StoreUIPanel& panel, int current, int page) {
    const bool left = page < current;
    if (Shown(store.downPanelArrows.get())) {
        Platform::Transform* arrow = store.downPanelArrows->transform().Find(left ? "Left" : "Right");
        return arrow && bot.PressButton(arrow->gameObject());
    }
    // A skin card's arrows step through its skins: the cards are swiped instead, the next one
    // pulled into the place of this one.
    const Platform::SceneObject* area = panel.panelScrollParent.get();
    const Platform::Transform& content = panel.panelSwipe->transform();
    const int next = current + (left ? -1 : 1);
    // Both the present page and its neighbour must exist: going left from page 0 gives -1 and
    // stops here.
    if (!area || current >= content.childCount() || next < 0 || next >= content.childCount()) return false;
    const auto* card = content.GetChild(current)->gameObject().GetComponent<Platform::RectTransform>();
    if (!card) return false;
    const Platform::Rect r = card->screenRect();
    // The swipe is as long as the gap between the two card centres: with centres at 540 and 1340
    // the finger travels 800. Centres that nearly coincide give no usable length, so the width of
    // the scroll area stands in.
    float width = std::abs(Centre(*content.GetChild(next)).x - (r.x + 0.5f * r.width));
    if (width < 1.0f)
        if (const auto* rect = area->GetComponent<Platform::RectTransform>())
            width = rect->screenRect().width;
    // Down on the card where nothing covers it: its middle, else towards its edges.
    for (const Platform::Vector2 f :
         {Platform::Vector2{0.5f, 0.5f}, Platform::Vector2{0.5f, 0.75f}, Platform::Vector2{0.5f, 0.25f},
          Platform::Vector2{0.25f, 0.5f}, Platform::Vector2{0.75f, 0.5f}}) {
        const Platform::Vector2 from{r.x + f.x * r.width, r.y + f.y * r.height};
        // An earlier page is pulled in from the left, so the finger moves right for it, and left
        // for a later one. The first starting point that Drag accepts ends the search.
        if (bot.Drag(*area, from, {from.x + (left ? width : -width), from.y})) return true;
    }
    return false;
}

// Works from the outside in, one touch per call: tab, then page, then skin, because a page number
// means something only on its own tab. Each level is checked against what the store reports as
// shown, so a touch without effect is simply tried again. The caller sets `pressed` to false
// beforehand; it becomes true only when a touch was queued.
bool StorePolicy::Reach(Bot& bot, StoreUIBrain& store, const StoreOffer& offer, bool& pressed) {
    if (store.lastPanel != offer.panel) {
        pressed =
            offer.panel->panelSwitchImage && bot.PressButton(offer.panel->panelSwitchImage->gameObject());
        return false;
    }
    if (store.lastAsset != offer.card) {
        const int current = offer.panel->panelSwipe->CurrentPage();
        // Either no page is settled or the right one is there and the store has yet to report its
        // card. Another page turn now would overshoot.
        if (current < 0 || current == offer.page) return false;  // settling
        pressed = TurnPage(bot, store, *offer.panel, current, offer.page);
        return false;
    }
    if (!offer.weaponSkin() || store.weaponSkinAsset == offer.entry) return true;
    const std::vector<std::string>& skins = offer.card->weaponSkinAssets;
    const auto at = std::find(skins.begin(), skins.end(), offer.entry->assetName);
    const int index = static_cast<int>(at - skins.begin());
    // An equal index means the arrows have already arrived and only the shown skin lags behind, so
    // this waits too. Otherwise each call steps once: from index 1 to 3 takes Right twice.
    if (at == skins.end() || index == store.currentWeaponSkinIndex || !store.scenePanelArrows) return false;
    Platform::Transform* arrow =
        store.scenePanelArrows->transform().Find(index < store.currentWeaponSkinIndex ? "Left" : "Right");
    pressed = arrow && bot.PressButton(arrow->gameObject());
    return false;
}

bool StorePolicy::Open(Bot& bot, StoreUIBrain& store, double now, bool onMap, int balance) {
    open_ = false;
    const int level = Vantor::Core::PrefsBrain::LevelNumber();
    if (!onMap || visitedLevel_ == level) return false;
    // Whether this visit watches an advertisement is decided once per level.
    if (decidedLevel_ != level) {
        // Open can run many times on one map before a press succeeds. Asking anew each time could
        // turn a refusal into a yes.
        decidedLevel_ = level;
        wantsView_ = bot.TakesOffer(OfferKind::StoreViews);
    }
    Offers(store, offers_);
    if (!Choose(offers_, balance, bot.profile().shopping) &&
        !(wantsView_ && AdsRewarded() && FewestViews(offers_)))
        return false;
    auto ui = Vantor::Core::UI::UIBrain::Instance();
    const auto* screens = ui ? ui->currentTemplate.get() : nullptr;
    if (!screens || !screens->mapStoreButton || !bot.PressButton(screens->mapStoreButton->gameObject()))
        return false;
    // Marked only after the button was pressed, so a level with nothing to get yet, or a refused
    // press, is looked at again on the next call.
    visitedLevel_ = level;
    lastPress_ = now;
    return true;
}

void StorePolicy::Equip(Bot& bot, StoreUIBrain& store, double now) {
    const StoreAssets* shown = equipSkin_ ? store.weaponSkinAsset : store.lastAsset;
    const auto& button = equipSkin_ ? store.skinsChoiceButton : store.choiceButton;
    const std::string_view label = Label(equipSkin_ ? store.skinsChoiceButtonText : store.choiceButtonText);
    // The button belongs to whatever is shown, so the name must still be that of the purchase. Any
    // other caption means there is nothing to select.
    if (shown && shown->assetName == equip_ && Shown(ObjectOf(button)) &&
        (label == "SELECT" || label == "Set On") && Press(bot, ObjectOf(button), now))
        Platform::Log::Info("the bot equips " + equip_);
    // Cleared after one try, pressed or not. Step puts equipping before buying, so a name left
    // here would hold up the rest of the visit.
    equip_.clear();
}

void StorePolicy::Buy(Bot& bot, StoreUIBrain& store, const StoreOffer& buy, double now) {
    bool pressed = false;
    if (!Reach(bot, store, buy, pressed)) {
        if (pressed) lastPress_ = now;
        return;
    }
    const bool skin = buy.weaponSkin();
    const auto& solo = skin ? store.skinsSoloBuyButton : store.soloBuyButton;
    const auto& coin = skin ? store.skinsBuyWithCoinButton : store.buyWithCoinButton;
    // The solo button takes precedence where it is shown; otherwise the coin button is tried.
    const Platform::SceneObject* button = Shown(ObjectOf(solo)) ? ObjectOf(solo) : ObjectOf(coin);
    // Noted even if the press is then refused. Step drops tried names from the offers, without
    // which the same item would be chosen again until the time limit.
    tried_.push_back(buy.entry->assetName);
    const std::string name = buy.entry->assetName;
    const int price = buy.entry->coinPrice;
    if (Press(bot, button, now)) {
        Platform::Log::Info("the bot buys " + name + " for " + std::to_string(price) + " coins");
        bot.NoteBought(name);
        equip_ = name;
        equipSkin_ = skin;
    }
}

void StorePolicy::View(Bot& bot, StoreUIBrain& store, const StoreOffer& view, double now) {
    bool pressed = false;
    if (!Reach(bot, store, view, pressed)) {
        if (pressed) lastPress_ = now;
        return;
    }
    // Set before the press, so a refused one also uses up this visit's single view and the visit
    // can move on to closing.
    viewed_ = true;
    const auto& button = view.weaponSkin() ? store.skinsBuyWithRewardedButton : store.buyWithRewardedButton;
    if (Press(bot, ObjectOf(button), now))
        Platform::Log::Info("the bot watches an advertisement for " + view.entry->assetName);
}

// False means the store does not exist, or is closed and was not opened by this call. Once it is
// open the result stays true, including on calls that only wait.
bool StorePolicy::Step(Bot& bot, double now, bool onMap) {
    StoreUIBrain* store = StoreUIBrain::Instance().get();
    if (!store) return false;
    const auto money = MoneyBrain::Instance();
    // Without a money brain the balance is 0, which makes nothing affordable.
    const int balance = money ? money->CurrentMoney() : 0;
    if (!store->IsOpen()) return Open(bot, *store, now, onMap, balance);
    // The first call that finds the store open starts the visit and its clock. Open resets the
    // flag on calls that find the store closed, so the next visit starts afresh.
    if (!open_) {
        open_ = true;
        viewed_ = false;
        tried_.clear();
        equip_.clear();
        openedAt_ = now;
    }
    // A card that cannot be reached does not keep the store open for ever.
    const bool overdue = now - openedAt_ > kVisitLimit;
    // These waits come before the overdue check takes effect, so even a late visit closes only
    // after the last press has settled and no advertisement is pending.
    if (now - lastPress_ < kPressDelay || AdPending()) return true;
    for (const StoreUIPanel& panel : store->storePanels)
        if (panel.panelSwipe && panel.panelSwipe->isSwiping) return true;

    Platform::Transform* close = store->parent ? store->parent->transform().Find("Close") : nullptr;
    if (overdue) {
        // If the store stays open, the close button is pressed again after each delay.
        if (close) Press(bot, &close->gameObject(), now);
        return true;
    }
    // What was bought is put in use by its select button, where that is still to be pressed.
    if (!equip_.empty()) {
        Equip(bot, *store, now);
        return true;
    }
    Offers(*store, offers_);
    // A purchase that did not go through is still on offer here; dropping it by name keeps the bot
    // from pressing for it again this visit.
    std::erase_if(offers_, [&](const StoreOffer& o) {
        return std::find(tried_.begin(), tried_.end(), o.entry->assetName) != tried_.end();
    });
    if (const StoreOffer* buy = Choose(offers_, balance, bot.profile().shopping)) {
        Buy(bot, *store, *buy, now);
        return true;
    }
    // Reached only when no coin purchase is left, so coins are spent before a view is used. The
    // policy is asked again because it may differ from when the store was opened.
    if (!viewed_ && wantsView_ && AdsRewarded()) {
        if (const StoreOffer* view = FewestViews(offers_)) {
            View(bot, *store, *view, now);
            return true;
        }
    }
    // Nothing is left to select, buy or watch, so the visit ends here.
    if (close) Press(bot, &close->gameObject(), now);
    return true;
}

}  // namespace Autoplay
