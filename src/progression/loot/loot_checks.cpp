/*
 * Checks a loot panel's prize data: the coin prize must be of the coin type with a value in range,
 * and listed prizes need names that are set and unique.
 */
#include "progression/loot/loot_checks.hpp"

#include <string>
#include <vector>

#include "platform/content/content_checks.hpp"
#include "progression/loot/loot_panel.hpp"

namespace {

using Platform::FieldProblems;

void CheckLoot(const LootPanel& panel, FieldProblems& p) {
    // The value is examined only once the type is right, so a wrong type is reported alone.
    if (panel.coinPrize.prizeType != StoreAssetTypes::Coin)
        p.Fail("coinPrize", "must be a coin prize; it is offered once every listed prize has been given");
    else
        p.RequireRange("coinPrize/targetValue", std::int64_t{panel.coinPrize.targetValue}, 1, 1000000000);
    // Gathered in list order, since uniqueness can be judged only after the whole list has been
    // read.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < panel.prizes.size(); ++i) {
        const LootPanelPrizes& prize = panel.prizes[i];
        if (prize.prizeName.empty())
            p.Fail(FieldProblems::Entry("prizes", i) + "/prizeName",
                   "must be set; the prize's saved flag uses it");
        names.push_back(prize.prizeName);
    }
    p.RequireUnique("prizes", "prizeName", names);
}

}  // namespace

void RegisterLootChecks() {
    Platform::ContentChecks::ForType<LootPanel>(&CheckLoot);
}
