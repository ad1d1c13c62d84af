#include "progression/loot/loot_checks.hpp"

#include <string>
#include <vector>

#include "platform/content/content_checks.hpp"
#include "progression/loot/loot_panel.hpp"
#include "shooting/weapons/weapon_checks.hpp"
#include "store/catalogue/store_item_kinds.hpp"

namespace {

using Platform::FieldProblems;

constexpr std::int64_t kMaxPrizeCoins = 1000000000;

void CheckLoot(const LootPanel& panel, FieldProblems& p) {
    if (panel.coinPrize.prizeType != StoreAssetTypes::Coin)
        p.Fail("coinPrize", "must be a coin prize; it is offered once every listed prize has been given");
    else
        p.RequireRange("coinPrize/targetValue", std::int64_t{panel.coinPrize.targetValue}, 1, kMaxPrizeCoins);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < panel.prizes.size(); ++i) {
        const LootPanelPrizes& prize = panel.prizes[i];
        const std::string at = FieldProblems::Entry("prizes", i);
        if (prize.prizeName.empty()) p.Fail(at + "/prizeName", "must be set; the prize's saved flag uses it");
        // A prize of no coins, or a negative one, would be given, and take coins.
        if (prize.prizeType == StoreAssetTypes::Coin)
            p.RequireRange(at + "/targetValue", std::int64_t{prize.targetValue}, 1, kMaxPrizeCoins);
        names.push_back(prize.prizeName);
    }
    p.RequireUnique("prizes", "prizeName", names);
    // The chest is opened and left through these.
    p.RequireSet("parent", panel.parent);
    p.RequireSet("claimButton", panel.claimButton);
    p.RequireSet("closeButton", panel.closeButton);
}

// The field naming what a prize grants, empty when the pack holds it.
std::string MissingGrant(const PackItemNames& items, const LootPanelPrizes& prize) {
    const StoreItemKind& kind = StoreItemKindOf(prize.prizeType);
    const bool held =
        kind.inPack(items, {prize.gunName, prize.gunSkinName, prize.armSkinName, prize.attachmentName});
    return held ? "" : std::string(kind.grantField);
}

// A prize naming an item the pack lacks would be revealed and given as nothing.
void CheckPrizeGrants(Platform::PackProblems& p) {
    const PackItemNames items = PackItemNames::Of(p);
    for (const auto& [name, panel] : p.ComponentsEverywhere<LootPanel>())
        for (std::size_t i = 0; i < panel->prizes.size(); ++i) {
            const LootPanelPrizes& prize = panel->prizes[i];
            const std::string field = MissingGrant(items, prize);
            if (!field.empty())
                p.Fail(name, "/" + FieldProblems::Entry("prizes", i) + "/" + field,
                       "LootPanel.prizes[" + std::to_string(i) + "]." + field + ": '" + prize.prizeName +
                           "' grants an item the pack does not have");
        }
}

}  // namespace

void RegisterLootChecks() {
    Platform::ContentChecks::ForType<LootPanel>(&CheckLoot);
    Platform::ContentChecks::ForPack(&CheckPrizeGrants);
}
