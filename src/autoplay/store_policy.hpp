#pragma once
// The bot's shopping between levels. On the map, once per level, it opens the store when it can
// afford an item it does not own, or when advertisements are being rewarded and an item is sold
// for views. In the store it buys the cheapest affordable item it does not own, weapons before
// anything else, equips it, watches one advertisement for the rewarded-view item that needs the
// fewest views still, and closes the store. Everything is done by touching buttons: tabs, the
// page arrows to reach a card, the card's buy, view and select buttons, the close button.
//
// Weapon skin cards (a card of several skins with arrows of its own) and coin packs are left out.
#include <string>
#include <vector>

#include "platform/core/scene_object.hpp"

struct StoreAssets;

namespace Autoplay {

class Bot;

class StorePolicy {
  public:
    // Called while the bot answers screens. `onMap` is true when the map waits for its play button.
    // Returns true while the store (or the opening of it) holds the screen.
    bool Step(Bot& bot, double now, bool onMap);

    // The entry a visit buys now: the cheapest affordable unlocked item not owned, weapons first.
    static StoreAssets* CoinTarget();
    // The entry a visit watches an advertisement for: not owned, sold for views, fewest views left.
    static StoreAssets* ViewTarget();

  private:
    // Moves the store to `entry`'s card; true once the card is the selected one.
    bool Reach(Bot& bot, const StoreAssets& entry, bool& pressed);
    bool Press(Bot& bot, const Platform::SceneObject* element, double now);

    int visitedLevel_ = -1;           // the level number the store was last opened for
    bool open_ = false;               // a visit is going on
    bool viewed_ = false;             // this visit's advertisement was asked for
    std::vector<std::string> tried_;  // entries whose coin purchase was pressed this visit
    std::string equip_;               // bought this visit, not yet selected
    double lastPress_ = 0.0;
    double openedAt_ = 0.0;
};

}  // namespace Autoplay
