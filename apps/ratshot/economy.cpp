#include "economy.hpp"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string_view>
#include <vector>

#include "autoplay/bot.hpp"
#include "economy_report.hpp"
#include "framework/saved_keys.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/states/states.hpp"
#include "game_types.hpp"
#include "platform/calendar/daily_rewards.hpp"
#include "platform/content/content_checks.hpp"
#include "platform/content/content_error.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/rewarded_ads.hpp"
#include "progression/coins/money_brain.hpp"
#include "progression/daily/daily_reward_brain.hpp"
#include "progression/map/map_brain.hpp"
#include "store/catalogue/store_catalogue.hpp"

namespace ratshot {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesBetweenPresses = 20;  // lets each screen's animation bring its buttons in
constexpr int kFirstDay = 20000;           // any day number: only differences count

constexpr std::string_view kMapScreen = "Canvas/Map/Screen";
constexpr std::string_view kDailyPanel = "Canvas/Map/Screen/DailyPanel";
constexpr std::string_view kLootPanel = "Canvas/Loot/Panel";

// Coins of the daily rewards claimed since the last frame, read from the claims' own events.
class DailyCoins final : public Platform::AnalyticsSink {
  public:
    void Write(const Platform::AnalyticsEvent& e) override {
        if (e.kind != Platform::AnalyticsEventKind::Design) return;
        const std::string_view name = e.name;
        const std::string_view prefix = DailyRewardBrain::kCoinEvent;
        if (name.starts_with(prefix)) pending += std::stoi(std::string(name.substr(prefix.size())));
    }
    int pending = 0;
};

// Output stays quiet: the files are the report. Errors still reach the console.
class ErrorsOnly final : public Platform::LogSink {
  public:
    explicit ErrorsOnly(std::ostream& err) : err_(err) {}
    void Write(Platform::LogLevel level, std::string_view message) override {
        if (level == Platform::LogLevel::Error) {
            err_ << "error: " << message << '\n';
            ++errors;
        }
    }
    int errors = 0;

  private:
    std::ostream& err_;
};

bool Shown(Platform::Scene* scene, std::string_view path) {
    const Platform::SceneObject* o = scene ? scene->FindObject(path) : nullptr;
    return o && o->activeInHierarchy();
}

bool ParseAds(const std::string& text, Platform::AdOutcome& outcome) {
    if (text == "reward")
        outcome = Platform::AdOutcome::Reward;
    else if (text == "refuse")
        outcome = Platform::AdOutcome::Refuse;
    else if (text == "unavailable")
        outcome = Platform::AdOutcome::Unavailable;
    else
        return false;
    return true;
}

std::vector<EconomyItem> StoreItems(Platform::Resources& resources) {
    std::vector<EconomyItem> items;
    for (StoreCatalogue* catalogue : resources.LoadAll<StoreCatalogue>("")) {
        for (const auto* list : {&catalogue->storeAssets, &catalogue->weaponSkinAssets})
            for (const StoreAssets& e : *list)
                if (e.assetType != StoreAssetTypes::Coin && e.coinPrice > 0)
                    items.push_back(
                        {e.assetName,
                         std::string(Platform::EnumNames<StoreAssetTypes>::names[static_cast<std::size_t>(
                             e.assetType)]),
                         e.coinPrice, e.minLevel, 0});
    }
    return items;
}

// Presses, as a player would, the button the screen after a level's end asks for next.
class ScreenWalker {
  public:
    ScreenWalker(Autoplay::Bot& bot, bool watchAds) : bot_(bot), watchAds_(watchAds) {}

    void Frame(Platform::Scene* scene, Platform::DailyRewards& calendar) {
        if (!scene || ++frames_ < kFramesBetweenPresses) return;
        std::vector<std::string_view> order;
        // The daily reward first: the panel covers the map's play button.
        if (Shown(scene, kMapScreen) && !Shown(scene, kDailyPanel) && calendar.IsAvailable())
            order.push_back("Canvas/Map/Screen/DailyButton");
        order.insert(order.end(),
                     {"Canvas/Map/Screen/DailyPanel/Claim", "Canvas/Map/Screen/DailyPanel/Close"});
        if (watchAds_) order.push_back("Canvas/Loot/Panel/Claim");
        order.push_back("Canvas/Loot/Panel/Decline");
        if (watchAds_)
            order.insert(order.end(),
                         {"Canvas/Success/Body/Claim2xButton", "Canvas/Success/Body/ClaimButton"});
        order.insert(order.end(), {"Canvas/Success/Body/ContinueButton", "Canvas/Map/Screen/Play",
                                   "Canvas/UnlimitedAmmoOffer/NoThanksButton",
                                   "Canvas/OutOfAmmo/NoThanksButton", "Canvas/Fail/RestartButton"});
        for (std::string_view path : order) {
            const Platform::SceneObject* button = scene->FindObject(path);
            // The panel closes only once its waiting day is claimed.
            if (path == "Canvas/Map/Screen/DailyPanel/Close" && calendar.IsAvailable()) continue;
            if (button && bot_.PressButton(*button)) {
                frames_ = 0;
                return;
            }
        }
    }

  private:
    Autoplay::Bot& bot_;
    bool watchAds_;
    int frames_ = 0;
};

// Splits every change of the balance into the level record's sources and sinks.
struct Ledger {
    EconomyLevel current;
    int lastBalance = 0;
    bool mapWasShown = false;

    void Frame(Platform::Scene* scene, int balance, int dailyCoins) {
        int delta = balance - lastBalance;
        lastBalance = balance;
        const bool map = Shown(scene, kMapScreen);
        const bool loot = Shown(scene, kLootPanel);
        if (loot) current.chestOpened = true;
        current.dailyRewards += dailyCoins;
        delta -= dailyCoins;
        if (map && !mapWasShown && delta >= MapBrain::kMapBonus) {
            current.mapBonus += MapBrain::kMapBonus;
            delta -= MapBrain::kMapBonus;
        }
        mapWasShown = map;
        // The win's coins are paid from the win screen up to the map; the chest's while it is shown.
        if (delta < 0)
            current.purchases -= delta;
        else if (loot)
            current.prizes += delta;
        else if (!map)
            current.payout += delta;
        else
            current.other += delta;
    }
};

}  // namespace

int RunEconomy(const EconomyOptions& options, std::ostream& out, std::ostream& err) {
    RegisterGameTypes();
    ErrorsOnly log(err);
    Platform::ScopedLogSink logScope(log);
    Platform::AdOutcome ads{};
    if (!ParseAds(options.ads, ads)) {
        err << "error: --ads " << options.ads << ": write reward, refuse or unavailable\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(options.outDir, ec);
    if (ec) {
        err << "error: cannot make " << options.outDir << ": " << ec.message() << '\n';
        return 1;
    }

    EconomyReport report;
    report.seed = options.seed;
    report.adsPolicy = options.ads;
    report.levelsAsked = options.levels;
    int levelsDone = 0;
    try {
        Platform::Runtime runtime({.contentDir = options.contentDir, .seed = options.seed, .dayClock = [&] {
                                       return kFirstDay + levelsDone / options.levelsPerDay;
                                   }});
        if (const auto issues = Platform::ContentChecks::CheckPack(runtime.resources()); !issues.empty()) {
            for (const Platform::ContentIssue& issue : issues) err << "error: " << issue.ToString() << '\n';
            return 1;
        }
        runtime.ads().SetPolicy(ads);
        DailyCoins daily;
        runtime.analytics().AddSink(&daily);
        report.items = StoreItems(runtime.resources());

        Vantor::Core::States::ResetStateInstances();
        Autoplay::Bot bot({.stopAtLevelEnd = false});
        ScreenWalker walker(bot, ads == Platform::AdOutcome::Reward);
        runtime.input().SetSource(&bot);
        if (!runtime.LoadScene("LoadingScene")) {
            err << "error: the pack has no scene \"LoadingScene\"\n";
            return 1;
        }

        Ledger ledger;
        bool started = false;
        int levelNumber = 0;
        long long framesInLevel = 0;
        const auto frameLimit = static_cast<long long>(options.maxSecondsPerLevel / kFrame);
        while (levelsDone < options.levels) {
            runtime.Step(kFrame);
            Platform::Scene* scene = &runtime.engine().activeScene();
            const Platform::Ref<MoneyBrain> money = MoneyBrain::Instance();
            if (!money) continue;  // still loading
            if (!started) {
                started = true;
                report.startBalance = ledger.lastBalance = money->CurrentMoney();
                levelNumber = Vantor::Core::PrefsBrain::LevelNumber();
            }
            ledger.Frame(scene, money->CurrentMoney(), daily.pending);
            daily.pending = 0;
            walker.Frame(scene, runtime.dailyRewards());

            const int number = Vantor::Core::PrefsBrain::LevelNumber();
            if (number != levelNumber) {  // the map's play button loaded the next level
                ledger.current.level = levelNumber;
                ledger.current.balance = money->CurrentMoney();
                ledger.current.chestProgress =
                    runtime.prefs().GetFloat(std::string(Vantor::Core::FrameworkKeys::chestProgress), 0.0f);
                report.levels.push_back(ledger.current);
                const EconomyLevel& l = report.levels.back();
                out << "level " << l.level << ": balance " << l.balance << " (payout " << l.payout << ", map "
                    << l.mapBonus << ", prizes " << l.prizes << ", daily " << l.dailyRewards << ", spent "
                    << l.purchases << ")" << (l.chestOpened ? ", chest opened" : "") << '\n';
                ledger.current = {};
                levelNumber = number;
                framesInLevel = 0;
                ++levelsDone;
                continue;
            }
            if (bot.stopped()) {
                report.stopReason =
                    "the bot stopped on level " + std::to_string(levelNumber) + ": " + bot.stopReason();
                break;
            }
            if (++framesInLevel > frameLimit) {
                report.stopReason = "level " + std::to_string(levelNumber) + " took longer than " +
                                    std::to_string(static_cast<int>(options.maxSecondsPerLevel)) + " s";
                break;
            }
        }
        runtime.input().SetSource(nullptr);
        runtime.analytics().RemoveSink(&daily);
    } catch (const Platform::ContentError& e) {
        for (const Platform::ContentIssue& issue : e.issues()) err << "error: " << issue.ToString() << '\n';
        return 1;
    } catch (const Platform::Error& e) {
        err << "error: " << e.what() << '\n';
        return 1;
    }

    report.MarkFirstAffordable();
    const std::filesystem::path dir(options.outDir);
    {
        std::ofstream json(dir / "economy.json", std::ios::binary);
        WriteEconomyJson(report, json);
        std::ofstream svg(dir / "economy.svg", std::ios::binary);
        WriteEconomySvg(report, svg);
        if (!json || !svg) {
            err << "error: cannot write the report into " << options.outDir << '\n';
            return 1;
        }
    }
    out << report.levels.size() << " of " << options.levels << " levels played; "
        << (dir / "economy.json").string() << " and " << (dir / "economy.svg").string() << " written\n";
    if (!report.stopReason.empty()) {
        out << "stopped early: " << report.stopReason << '\n';
        return 1;
    }
    return log.errors > 0 ? 1 : 0;
}

}  // namespace ratshot
