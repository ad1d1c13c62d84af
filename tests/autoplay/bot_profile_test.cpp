// Player profiles played over many levels of the default pack: what the game counted (headshots,
// kills, multiplied wins) and where the releases landed match the profile within sampling error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "autoplay/bot.hpp"
#include "autoplay/level_ledger.hpp"
#include "framework/settings/global_settings_holder.hpp"
#include "framework/states/states.hpp"
#include "game_types.hpp"
#include "platform/core/log.hpp"
#include "platform/navigation/nav_mesh.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/services/rewarded_ads.hpp"

namespace {

struct Played {
    Autoplay::BotStats bot;
    int won = 0;
    int kills = 0;
    int headshots = 0;
    int multiplied = 0;  // wins paid with a coefficient above 1
    std::string stopped;
    bool ledgerBalances = false;
};

// `levels` levels from a fresh memory save with advertisements watched.
Played Play(const Vantor::Core::PlayerProfile& profile, std::uint32_t seed, int levels) {
    Platform::MemorySink log;
    Platform::ScopedLogSink logScope{log};
    ratshot::RegisterGameTypes();
    Vantor::Core::States::ResetStateInstances();
    Platform::NavMesh::RemoveAllNavMeshData();
    int done = 0;
    auto runtime = std::make_unique<Platform::Runtime>(Platform::RuntimeOptions{
        .contentDir = RATSHOT_DEFAULT_CONTENT, .seed = seed, .dayClock = [&] { return 20000 + done / 3; }});
    GlobalSettingsHolder::SetResourceLookup(nullptr);
    runtime->ads().SetPolicy(Platform::AdOutcome::Reward);
    Autoplay::BotSettings settings;
    settings.profile = profile;
    settings.seed = seed;
    Autoplay::Bot bot(settings);
    runtime->input().SetSource(&bot);
    runtime->LoadScene("LoadingScene");
    Played out;
    {
        Autoplay::LevelLedger ledger(0);
        for (long frame = 0; done < levels && !bot.stopped() && frame < 3600L * 60 * levels; ++frame) {
            runtime->Step(1.0 / 60.0);
            for (const Autoplay::LevelRecord& r : ledger.Poll()) {
                ++done;
                out.won += r.result == "won";
                out.kills += r.kills;
                out.headshots += r.headshots;
                out.multiplied += r.coefficient > 1.0f;
            }
        }
        out.ledgerBalances = ledger.Expected() == runtime->prefs().GetInt("money", 0);
    }
    runtime->input().SetSource(nullptr);
    out.bot = bot.stats();
    out.stopped = bot.stopReason();
    runtime.reset();
    return out;
}

// Whether `hits` of `n` is within four standard deviations of a share `p`.
::testing::AssertionResult WithinSampling(int hits, int n, double p) {
    if (n <= 0) return ::testing::AssertionFailure() << "no samples";
    const double measured = static_cast<double>(hits) / n;
    const double sigma = std::sqrt(p * (1 - p) / n);
    if (std::abs(measured - p) <= 4 * sigma + 1e-9) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << hits << " of " << n << " = " << measured << ", expected " << p << " +- " << 4 * sigma;
}

// The perfect player's run that the others are measured against, played once.
const Played& Perfect() {
    static const Played played = Play({}, 7, 30);
    return played;
}

TEST(BotProfile, ThePerfectPlayerAimsAtEveryHeadInSightAndTakesEveryOffer) {
    const Played& p = Perfect();
    EXPECT_EQ(p.stopped, "");
    EXPECT_EQ(p.won, 30);
    EXPECT_TRUE(p.ledgerBalances);
    EXPECT_EQ(p.bot.headAimed, p.bot.headInSight);
    EXPECT_EQ(p.bot.releases, 0);
    EXPECT_EQ(p.bot.taken, p.bot.offered);
    EXPECT_EQ(p.multiplied, 30);
}

TEST(BotProfile, ReleasesLandOffTheAimAsTheSpreadSaysAndMissesAreRealMisses) {
    Vantor::Core::PlayerProfile profile;
    profile.name = "spread";
    profile.aimSpread = 0.8f;
    profile.reaction = 0.4f;
    profile.shotPause = 0.3f;
    const Played p = Play(profile, 7, 30);
    EXPECT_EQ(p.stopped, "");
    EXPECT_EQ(p.won, 30);
    EXPECT_TRUE(p.ledgerBalances);
    // Two axes of normal error with one deviation each: the distance is Rayleigh distributed.
    ASSERT_GT(p.bot.releases, 200);
    EXPECT_TRUE(WithinSampling(p.bot.withinOneSpread, p.bot.releases, 1 - std::exp(-0.5)));
    EXPECT_TRUE(WithinSampling(p.bot.withinTwoSpreads, p.bot.releases, 1 - std::exp(-2.0)));
    // A miss is a real one: the aim ray was on no rat when the finger lifted, and the rat lived on.
    EXPECT_GT(p.bot.missed, p.bot.releases / 10);
    EXPECT_LT(Perfect().bot.missed, Perfect().bot.shots / 50);
}

TEST(BotProfile, TheHeadAndTheOffersAreTakenAsOftenAsTheProfileSays) {
    Vantor::Core::PlayerProfile profile;
    profile.name = "half";
    profile.headChance = 0.5f;
    profile.winClaim = 0.5f;
    profile.chestClaim = 0.5f;
    profile.missionDouble = 0.5f;
    profile.storeViews = 0.5f;
    const Played p = Play(profile, 7, 30);
    EXPECT_EQ(p.stopped, "");
    EXPECT_EQ(p.won, 30);
    EXPECT_TRUE(p.ledgerBalances);
    // With no spread a shot lands where it is aimed: on the head half the times one is in sight.
    ASSERT_GT(p.bot.headInSight, 100);
    EXPECT_TRUE(WithinSampling(p.bot.onHead, p.bot.headInSight, 0.5));
    EXPECT_LT(p.headshots, Perfect().headshots * 3 / 4);
    // A win claim taken (and watched) multiplies the win's coins; declined, it is paid once.
    EXPECT_TRUE(WithinSampling(p.multiplied, p.won, 0.5));
    for (const auto kind : {Autoplay::OfferKind::ChestClaim, Autoplay::OfferKind::MissionDouble,
                            Autoplay::OfferKind::StoreViews}) {
        const auto i = static_cast<std::size_t>(kind);
        SCOPED_TRACE(Autoplay::kOfferKindNames[i]);
        EXPECT_GT(p.bot.offered[i], 0);
        EXPECT_TRUE(WithinSampling(p.bot.taken[i], p.bot.offered[i], 0.5));
    }
}

}  // namespace
