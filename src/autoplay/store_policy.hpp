#pragma once
// The bot's shopping between levels. On the map, once per level, it opens the store when it can
// afford an item it does not own, or when advertisements are being rewarded and something is sold
// for views.
//
// What it can get is what the store's tabs offer a player at this level: every unlocked item it
// does not own whose card is on a tab (weapons, arm skins, attachments), and the weapon skins the
// skin cards list, for the weapons it owns (the screen offers no other). In the store it buys the
// cheapest affordable coin-priced one, any weapon before anything else, and puts what it bought in
// use with its select button ("SELECT", or "Set On" for an attachment), as long as anything is
// left that the coins cover. Then it watches one advertisement for the view-priced item that
// needs the fewest views still; coin packs, which are never owned and pay on each completed count,
// only when no item is left to watch for. Then it closes the store.
//
// Everything is done by touch: the tab, the page arrows to reach a card, or a swipe across the
// cards while a skin card has put its own arrows in their place, those arrows to reach a skin,
// the buy, view and select buttons, the close button. A visit that cannot reach its card ends
// after a while all the same.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene_object.hpp"

struct StoreAssets;
struct StoreUIPanel;
class StoreUIBrain;

namespace Autoplay {

class Bot;

// An item the store offers and where it is: the card that shows it, on which tab and page. For
// a weapon skin the card is the skin card that lists it; for anything else the item's own.
struct StoreOffer {
    StoreAssets* entry = nullptr;
    StoreAssets* card = nullptr;
    StoreUIPanel* panel = nullptr;
    int page = 0;
    bool weaponSkin() const { return entry != card; }
};

class StorePolicy {
  public:
    // Called while the bot answers screens. `onMap` is true when the map waits for its play button.
    // Returns true while the store (or the opening of it) holds the screen.
    bool Step(Bot& bot, double now, bool onMap);

    // What the store offers now, tab by tab and card by card.
    static std::vector<StoreOffer> Offers(StoreUIBrain& store);
    // The same into `offers`, cleared first, so that a visit keeps one buffer.
    static void Offers(StoreUIBrain& store, std::vector<StoreOffer>& offers);
    // The offer a purchase takes: coin-priced and covered by `balance`, weapons first, then the
    // cheapest; the earlier offer among equals. None when nothing is affordable.
    static const StoreOffer* Cheapest(const std::vector<StoreOffer>& offers, int balance);
    // The offer a purchase takes under a profile's shopping rule: "cheapest" as above, "saver" the
    // same once the balance covers the price twice, "cosmetics first" skins before anything else,
    // then the cheapest.
    static const StoreOffer* Choose(const std::vector<StoreOffer>& offers, int balance,
                                    std::string_view rule);
    // The offer an advertisement goes to: sold for views, fewest views still needed; a coin pack
    // only when nothing else is.
    static const StoreOffer* FewestViews(const std::vector<StoreOffer>& offers);

  private:
    // Moves the store to the offer's tab, card and skin; true once it shows the offer.
    bool Reach(Bot& bot, StoreUIBrain& store, const StoreOffer& offer, bool& pressed);
    // One page of the tab towards `page`: by the page arrows, or by a swipe where they are hidden.
    static bool TurnPage(Bot& bot, StoreUIBrain& store, const StoreUIPanel& panel, int current, int page);
    bool Press(Bot& bot, const Platform::SceneObject* element, double now);
    // The steps of a store visit: opening the store from the map (true when its button was
    // pressed), putting what was bought in use, the purchase, the advertisement.
    bool Open(Bot& bot, StoreUIBrain& store, double now, bool onMap, int balance);
    void Equip(Bot& bot, StoreUIBrain& store, double now);
    void Buy(Bot& bot, StoreUIBrain& store, const StoreOffer& buy, double now);
    void View(Bot& bot, StoreUIBrain& store, const StoreOffer& view, double now);

    int visitedLevel_ = -1;           // the level number the store was last opened for
    int decidedLevel_ = -1;           // the level number `wantsView_` was drawn for
    bool wantsView_ = true;           // a visit for this level watches an advertisement
    bool open_ = false;               // a visit is going on
    bool viewed_ = false;             // this visit's advertisement was asked for
    std::vector<std::string> tried_;  // entries whose coin purchase was pressed this visit
    std::string equip_;               // bought this visit, not yet selected
    bool equipSkin_ = false;          // `equip_` is a weapon skin, selected on its skin card
    double lastPress_ = 0.0;
    double openedAt_ = 0.0;
    std::vector<StoreOffer> offers_;  // what the store offers, read again for each decision
};

}  // namespace Autoplay
