// The bot in the default pack's store, by touch alone: from the map after a won level it shops
// every tab, past the skin cards that hide the page arrows, and puts what it bought in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "autoplay/bot.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/services/rewarded_ads.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "progression/coins/money_brain.hpp"
#include "shooting/saved_keys.hpp"
#include "shooting/weapons/weapons_brain.hpp"
#include "store/screen/store_ui_brain.hpp"
#include "support/default_pack_game.hpp"

namespace {

struct BotInTheStore : TestSupport::DefaultPackGame {
    BotInTheStore() : DefaultPackGame(5) {}
    ~BotInTheStore() override { runtime->input().SetSource(nullptr); }

    // From a save on level `number` holding `coins`, the bot plays the level and visits the store
    // from the map that follows, where the next level's offers stand (the win saved the level
    // number with its payout); returns once the visit has ended.
    // `prepare` may change the scene before the level starts.
    void VisitAfterLevel(int number, int coins, Platform::AdOutcome ads,
                         const std::function<void(Platform::Scene&)>& prepare = {}) {
        runtime->prefs().SetInt("levelindex", number - 1);
        runtime->prefs().SetInt("levelnum", number);
        runtime->prefs().SetInt(std::string(MoneyBrain::PREF_MONEYTEXT), coins);
        runtime->ads().SetPolicy(ads);
        runtime->input().SetSource(&bot);
        Platform::Scene* scene = runtime->LoadScene("SampleScene");
        ASSERT_NE(scene, nullptr);
        if (prepare) prepare(*scene);
        bool opened = false;
        for (int i = 0; i < 60 * 240 && !bot.stopped(); ++i) {
            Frames(1);
            const auto store = StoreUIBrain::Instance();
            const bool open = store && store->IsOpen();
            if (opened && !open) return;
            opened = opened || open;
        }
        FAIL() << (opened ? "the visit did not end" : "the store was not visited") << ": "
               << bot.stopReason();
    }
    // What the log's lines starting with `prefix` name, in order.
    std::vector<std::string> Named(const std::string& prefix) const {
        const std::regex line(prefix + R"((\w+)( for \d+ coins)?)");
        std::vector<std::string> names;
        for (const Platform::LogEntry& e : log.Entries()) {
            std::smatch m;
            const std::string text(e.message);
            if (std::regex_match(text, m, line)) names.push_back(m[1]);
        }
        return names;
    }
    static const StoreAssets* Entry(const std::string& name) {
        StoreUIBrain& store = *StoreUIBrain::Instance();
        for (const auto* list : {&store.StoreAssets, &store.WeaponSkinAssets})
            for (const StoreAssets& e : *list)
                if (e.assetName == name) return &e;
        return nullptr;
    }

    Autoplay::Bot bot;
};

// The map after level 3, where the store stands at level 4 already, offers the air rifle and the
// shotgun, the standard and camouflage skins, the tactical arms (after three skin cards on their
// tab) and two attachments; the balance covers them all. No advertisement is to be had, so that
// nothing but the coins buys.
TEST_F(BotInTheStore, BuysOnEveryTabWeaponsFirstAndPutsEachInUse) {
    VisitAfterLevel(3, 20000, Platform::AdOutcome::Unavailable);
    const std::vector<std::string> bought = Named("the bot buys ");
    ASSERT_GE(bought.size(), 2u);
    EXPECT_EQ(bought[0], "airrifle");
    EXPECT_EQ(bought[1], "shotgun");

    std::map<StoreAssetTypes, int> kinds;
    int lastPrice = 0;
    std::map<std::string, std::string> skinOf;  // weapon: the skin bought last
    for (std::size_t i = 2; i < bought.size(); ++i) {
        SCOPED_TRACE(bought[i]);
        const StoreAssets* e = Entry(bought[i]);
        ASSERT_NE(e, nullptr);
        ++kinds[e->assetType];
        // After the weapons, the cheapest first.
        EXPECT_GE(e->coinPrice, lastPrice);
        lastPrice = e->coinPrice;
        EXPECT_LE(e->minLevel, 4);
        EXPECT_TRUE(e->IsBuyed());
        if (e->assetType == StoreAssetTypes::WeaponSkin) {
            // Only skins of the weapons it owns.
            EXPECT_TRUE(e->gunName == "pistol" || e->gunName == "airrifle" || e->gunName == "shotgun");
            skinOf[e->gunName] = e->gunSkinName;
        }
    }
    EXPECT_EQ(kinds[StoreAssetTypes::Weapon], 0);
    EXPECT_GE(kinds[StoreAssetTypes::WeaponSkin], 3);
    EXPECT_EQ(kinds[StoreAssetTypes::ArmSkin], 1);
    EXPECT_EQ(kinds[StoreAssetTypes::Attachment], 2);
    EXPECT_NE(std::find(bought.begin(), bought.end(), "tactical"), bought.end());

    // What it bought is what it uses.
    const WeaponsBrain& weapons = *WeaponsBrain::Instance();
    EXPECT_EQ(weapons.currentGun->gunName, "shotgun");
    EXPECT_EQ(weapons.CurrentArmSkinName(), "tactical");
    for (const auto& a : weapons.attachments) {
        if (a->attachmentName == "lazer" || a->attachmentName == "suppressor") {
            EXPECT_TRUE(a->IsUsing()) << a->attachmentName;
        }
    }
    for (const auto& [gun, skin] : skinOf) EXPECT_EQ(weapons.GetGunData(gun)->CurrentSkinName(), skin) << gun;
}

// With the skins tab's cards beyond swiping, the skin card's arrows keep the bot on the first
// card: what the first card sells is bought, the rest of the tab is out of reach, and the visit
// ends all the same. The standard card sells nothing (its skins come with their weapons), so the
// camouflage card is made the first here, and the tactical arms, out of reach, dearer than its
// skins.
TEST_F(BotInTheStore, AVisitThatCannotReachACardEndsAllTheSame) {
    VisitAfterLevel(4, 20000, Platform::AdOutcome::Unavailable, [](Platform::Scene& scene) {
        Platform::SceneObject* scroll = scene.FindObject("StoreCanvas/Screen/Panels/skins/Scroll");
        ASSERT_NE(scroll, nullptr);
        scroll->GetComponent<Platform::ScrollRect>()->SetEnabled(false);
        Platform::Transform* camo = scroll->transform().Find("Content/skins_camo");
        ASSERT_NE(camo, nullptr);
        camo->SetSiblingIndex(0);
        for (StoreAssets& e : StoreUIBrain::Instance()->StoreAssets)
            if (e.assetName == "tactical") e.coinPrice = 5000;
    });
    const std::vector<std::string> bought = Named("the bot buys ");
    for (const char* first : {"pistol_desert", "airrifle_forest", "shotgun_hunter", "suppressor"})
        EXPECT_NE(std::find(bought.begin(), bought.end(), first), bought.end()) << first;
    EXPECT_EQ(std::find(bought.begin(), bought.end(), "tactical"), bought.end());
    for (const std::string& name : bought) EXPECT_EQ(name.find("_standard"), std::string::npos) << name;
    EXPECT_FALSE(bot.stopped()) << bot.stopReason();
}

struct ViewCase {
    const char* what;
    bool tacticalOwned;  // made the one item sold only for views after level 4
    const char* watched;
};

// Once the coins have bought all they cover, the advertisement goes to an item still sold for
// views; a coin pack gets it only when no such item is left. The arms the game starts with are
// owned, never watched for.
TEST_F(BotInTheStore, WatchesForACoinPackOnlyWhenNoItemIsLeftToWatchFor) {
    for (const ViewCase c : {ViewCase{"an arm skin sold for views is left", false, "tactical"},
                             ViewCase{"everything on offer is owned", true, "coins_small"}}) {
        SCOPED_TRACE(c.what);
        Restart();
        log.Clear();
        if (c.tacticalOwned) runtime->prefs().SetInt(ShootingKeys::ArmSkinBought("tactical"), 1);
        VisitAfterLevel(4, 20000, Platform::AdOutcome::Reward, [](Platform::Scene&) {
            for (StoreAssets& e : StoreUIBrain::Instance()->StoreAssets)
                if (e.assetName == "tactical") e.coinPrice = 0;
        });
        EXPECT_EQ(Named("the bot watches an advertisement for "), std::vector<std::string>{c.watched});
        EXPECT_EQ(runtime->prefs().GetInt(ShootingKeys::ArmSkinBought("classic")), 1);
        runtime->input().SetSource(nullptr);
    }
}

}  // namespace
