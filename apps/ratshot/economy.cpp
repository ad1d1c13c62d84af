/*
 * Plays a bot through a number of levels on a save held in memory and turns each level's coins,
 * kills, purchases and failures into report files, or into one line of JSON for a worker.
 * RunEconomy checks the options, has PlayRun boot the runtime and drive PlayLevels, then marks
 * affordable items and writes. PlayLevels steps frames and polls the ledger, and each record it
 * yields passes through LevelRecorder into the shared EconomyReport. The count of finished levels
 * also drives the game's calendar, so PlayRun owns it and PlayLevels raises it by reference.
 */
#include "economy.hpp"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "autoplay/bot.hpp"
#include "autoplay/level_ledger.hpp"
#include "autoplay/profile_lookup.hpp"
#include "cli_error.hpp"
#include "economy_report.hpp"
#include "framework/saved_keys.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/states/states.hpp"
#include "game_types.hpp"
#include "platform/content/content_checks.hpp"
#include "platform/content/content_error.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/serial/json_text.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/rewarded_ads.hpp"
#include "progression/coins/money_brain.hpp"
#include "shooting/weapons/gun_data.hpp"
#include "store/catalogue/store_catalogue.hpp"
#include "store/catalogue/store_item_kinds.hpp"

namespace ratshot {
namespace {

// Time is simulated at a fixed step, so frame counts turn straight into seconds: 60 frames are one
// second however fast the machine runs.
constexpr double kFrame = 1.0 / 60.0;
constexpr int kFirstDay = 20000;  // any day number: only differences count

constexpr std::string_view kLootPanel = "Canvas/Loot/Panel";

// Output stays quiet: the files are the report. Errors still reach the console.
class ErrorsOnly final : public Platform::LogSink {
  public:
    explicit ErrorsOnly(std::ostream& err) : err_(err) {}
    void Write(Platform::LogLevel level, std::string_view message) override {
        if (level == Platform::LogLevel::Error) {
            PrintError(err_, message);
            ++errors;
        }
    }
    // RunEconomy reads this after the reports are written, so that logged errors fail a run whose
    // files are complete.
    int errors = 0;

  private:
    std::ostream& err_;
};

// A missing scene or object counts as not shown, so this can be asked on frames where the panel
// does not exist.
bool Shown(Platform::Scene* scene, std::string_view path) {
    const Platform::SceneObject* o = scene ? scene->FindObject(path) : nullptr;
    return o && o->activeInHierarchy();
}

// The match is exact, and an unknown word returns false with the outcome left as it was.
bool ParseAds(const std::string& text, Platform::AdOutcome& outcome) {
    if (text == "accept")
        outcome = Platform::AdOutcome::Reward;
    else if (text == "refuse")
        outcome = Platform::AdOutcome::Refuse;
    else if (text == "none")
        outcome = Platform::AdOutcome::Unavailable;
    else
        return false;
    return true;
}

}  // namespace

std::vector<EconomyItem> StoreItems(Platform::Resources& resources) {
    // A weapon comes with its default skin: that skin is never for sale.
    std::set<std::pair<std::string, std::string>> defaultSkins;
    // Weapon and skin name form the key together: a skin name that is the default of one weapon
    // can still be for sale on another.
    for (const GunData* gun : resources.LoadAll<GunData>(""))
        if (gun->defaultSkin) defaultSkins.emplace(gun->gunName, gun->defaultSkin->skinName);
    const auto comesWithItsWeapon = [&](const StoreAssets& e) {
        return StoreItemKindOf(e.assetType).skinOfWeapon && defaultSkins.contains({e.gunName, e.gunSkinName});
    };
    std::vector<EconomyItem> items;
    for (StoreCatalogue* catalogue : resources.LoadAll<StoreCatalogue>("")) {
        // Items keep the order of the catalogues, with store assets ahead of weapon skins in each.
        // Nothing is merged, so an entry present in both lists gives two items.
        for (const auto* list : {&catalogue->storeAssets, &catalogue->weaponSkinAssets})
            for (const StoreAssets& e : *list)
                // A skin card is a page of skins, each its own item, and not for sale itself.
                if (StoreItemKindOf(e.assetType).boughtWithCoins && e.coinPrice > 0 &&
                    e.weaponSkinAssets.empty() && !comesWithItsWeapon(e))
                    items.push_back(
                        {e.assetName,
                         std::string(Platform::EnumNames<StoreAssetTypes>::names[static_cast<std::size_t>(
                             e.assetType)]),
                         e.coinPrice, e.minLevel, 0});
    }
    return items;
}

namespace {

// One player's rows for a many-player report: integers only, one array per level.
Platform::JsonValue PlayerJson(const EconomyReport& report, const std::string& profile, bool balanced) {
    Platform::JsonValue rows = Platform::JsonValue::array();
    Platform::JsonValue bought = Platform::JsonValue::object();
    for (const EconomyLevel& l : report.levels) {
        // The values have no names in the output, only positions: level, balance, payout, kills,
        // headshots, seconds, failures, offers taken. Changing the order changes the meaning for
        // whoever reads the rows.
        rows.push_back({l.level, l.Balance(), l.coins.payout, l.kills, l.headshots, l.seconds, l.failures,
                        l.offersTaken});
        // Levels are walked in playing order and the first purchase wins: an item bought on levels
        // 3 and 7 is written with 3.
        for (const std::string& item : l.bought)
            if (!bought.contains(item)) bought[item] = l.level;
    }
    Platform::JsonValue affordable = Platform::JsonValue::object();
    // Items without a level are left out, so a missing name means the item was not affordable
    // during the run.
    for (const EconomyItem& item : report.items)
        if (item.firstAffordableLevel > 0) affordable[item.name] = item.firstAffordableLevel;
    return {{"profile", profile},        {"seed", report.seed},  {"start", report.startBalance},
            {"stop", report.stopReason}, {"balanced", balanced}, {"rows", rows},
            {"affordable", affordable},  {"bought", bought}};
}

// The options that need neither the pack nor the game: the advertisements' outcome, the content
// folder, the output folder (made when missing).
int CheckOptions(const EconomyOptions& options, Platform::AdOutcome& ads, std::ostream& err) {
    if (!ParseAds(options.ads, ads)) {
        PrintError(err, "--ads: '" + options.ads + "' is not one of accept, refuse or none");
        return 1;
    }
    if (!ContentFolderExists(options.contentDir, err)) return 1;
    std::error_code ec;
    // A worker writes only its own file, so the output folder is neither made nor checked for it.
    if (options.workerFile.empty()) std::filesystem::create_directories(options.outDir, ec);
    // The order of the tests matters: when making the folder failed, the second call is skipped
    // and the error code still holds the reason for the message.
    if (options.workerFile.empty() && (ec || !std::filesystem::is_directory(options.outDir, ec))) {
        PrintError(err,
                   "--out " + options.outDir + ": cannot make the folder" + (ec ? ": " + ec.message() : ""));
        return 1;
    }
    return 0;
}

// Each level as the ledger closes it, with what the bot did over it and whether the chest opened.
class LevelRecorder {
  public:
    LevelRecorder(const Autoplay::Bot& bot, Platform::Runtime& runtime, std::ostream& out)
        : bot_(bot), runtime_(runtime), out_(out) {}

    // Has to be called on every frame, before Record: the panel may be closed again by the time
    // the level is, so one sighting is remembered until Record clears it.
    void SeeFrame() {
        if (Shown(&runtime_.engine().activeScene(), kLootPanel)) chestOpened_ = true;
    }
    void Record(const Autoplay::LevelRecord& record, EconomyReport& report) {
        EconomyLevel& l = report.levels.emplace_back();
        l.level = record.number;
        l.coins = record.coins;
        l.chestOpened = chestOpened_;
        l.chestProgress =
            runtime_.prefs().GetFloat(std::string(Vantor::Core::FrameworkKeys::chestProgress), 0.0f);
        l.kills = record.kills;
        l.headshots = record.headshots;
        // Adding 0.5 before the cast rounds to the nearest second: 41.6 becomes 42. The first
        // level is measured from time 0 and so includes the loading. A second record from the same
        // frame gets 0 seconds.
        const double now = runtime_.engine().time().unscaledTime;
        l.seconds = static_cast<int>(now - levelStart_ + 0.5);
        levelStart_ = now;
        // The bot's statistics run over the whole game, so a level's share is the total now less
        // the total at the previous record: 2 failures before and 5 now make 3. Offers are worked
        // out the same way.
        l.failures = bot_.stats().failures - failuresBefore_;
        failuresBefore_ = bot_.stats().failures;
        l.offersTaken = OffersTaken() - offersBefore_;
        offersBefore_ = OffersTaken();
        const auto& bought = bot_.stats().bought;
        // The old size of the purchase list is the index where this level's purchases begin: with
        // 4 entries before and 6 now, entries 4 and 5 are copied. This relies on the list only
        // growing at its end.
        l.bought.assign(bought.begin() + static_cast<std::ptrdiff_t>(boughtBefore_), bought.end());
        boughtBefore_ = bought.size();
        out_ << "level " << l.level << ": " << l.coins.Equation() << (l.chestOpened ? ", chest opened" : "")
             << '\n';
        chestOpened_ = false;
    }

  private:
    int OffersTaken() const {
        int n = 0;
        for (const int t : bot_.stats().taken) n += t;
        return n;
    }

    // The bot, the runtime and the stream are borrowed and must outlive the recorder.
    const Autoplay::Bot& bot_;
    Platform::Runtime& runtime_;
    std::ostream& out_;
    bool chestOpened_ = false;
    double levelStart_ = 0.0;
    int offersBefore_ = 0;
    int failuresBefore_ = 0;
    std::size_t boughtBefore_ = 0;
};

// Frames until the levels asked for are done, the bot stops or a level takes too long.
void PlayLevels(const EconomyOptions& options, Platform::Runtime& runtime, const Autoplay::Bot& bot,
                int& levelsDone, EconomyReport& report, std::ostream& out) {
    // Made before the first step, so the ledger opens with the balance saved before the game has
    // run, or 0 when there is none.
    Autoplay::LevelLedger ledger(runtime.prefs().GetInt(MoneyBrain::PREF_MONEYTEXT, 0));
    LevelRecorder recorder(bot, runtime, out);
    bool started = false;
    long long framesInLevel = 0;
    // A limit of 90 seconds gives 5400 frames; a level still open on frame 5401 ends the run.
    const auto frameLimit = static_cast<long long>(options.maxSecondsPerLevel / kFrame);
    while (levelsDone < options.levels) {
        runtime.Step(kFrame);
        // These frames do not count towards the first level's limit.
        if (!MoneyBrain::Instance()) continue;  // still loading
        if (!started) {
            started = true;
            report.startBalance = MoneyBrain::Instance()->CurrentMoney();
        }
        recorder.SeeFrame();
        // A level is done when the map's play button loads the next one.
        bool finished = false;
        for (const Autoplay::LevelRecord& record : ledger.Poll()) {
            recorder.Record(record, report);
            // This is PlayRun's counter, which the day clock reads, so the calendar can move on as
            // soon as a level is counted.
            ++levelsDone;
            finished = true;
        }
        // The checks below are skipped on a frame that finished a level. If it was the last one
        // asked for, the loop ends with no stop reason, even if the bot stopped on that same
        // frame.
        if (finished) {
            framesInLevel = 0;
            continue;
        }
        const int levelNumber = Vantor::Core::PrefsBrain::LevelNumber();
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
}

// Boots the game on a fresh memory save and plays the run into `report`.
int PlayRun(const EconomyOptions& options, Platform::AdOutcome ads, EconomyReport& report, bool& balanced,
            std::ostream& out, std::ostream& err) {
    // The day clock captures both by reference, so they are declared ahead of the runtime and
    // outlive it. Starting at 1 keeps the division valid if the clock is read before the profile
    // is known. With 3 levels a day, 7 finished levels give day 20002.
    int levelsDone = 0;
    int levelsPerDay = 1;
    Platform::Runtime runtime({.contentDir = options.contentDir, .seed = options.seed, .dayClock = [&] {
                                   return kFirstDay + levelsDone / levelsPerDay;
                               }});
    if (const auto issues = Platform::ContentChecks::CheckPack(runtime.resources()); !issues.empty()) {
        for (const Platform::ContentIssue& issue : issues) PrintError(err, issue.ToString());
        return 1;
    }
    // A ProfileError is not caught here; SayingWhatStops, which wraps this call, prints it and
    // returns 1.
    const Vantor::Core::PlayerProfile profile = Autoplay::FindProfile(runtime.resources(), options.profile);
    levelsPerDay = options.levelsPerDay > 0 ? options.levelsPerDay : profile.levelsPerDay;
    runtime.ads().SetPolicy(ads);
    report.items = StoreItems(runtime.resources());

    Vantor::Core::States::ResetStateInstances();
    Autoplay::BotSettings settings;
    settings.profile = profile;
    settings.seed = options.seed;
    Autoplay::Bot bot(settings);
    runtime.input().SetSource(&bot);
    if (!runtime.LoadScene("LoadingScene")) {
        PrintError(err, "the pack has no scene \"LoadingScene\"");
        return 1;
    }
    PlayLevels(options, runtime, bot, levelsDone, report, out);
    // The bot is declared after the runtime and so destroyed before it; the runtime must not be
    // left holding its address.
    runtime.input().SetSource(nullptr);
    // The report's own sum is held against the balance in the game's preferences, and only an
    // exact match counts as balanced.
    balanced = report.LedgerBalance() == runtime.prefs().GetInt(MoneyBrain::PREF_MONEYTEXT, 0);
    return 0;
}

// The worker's rows, or the report files and what the run came to.
int WriteReports(const EconomyOptions& options, const EconomyReport& report, bool balanced, std::ostream& out,
                 std::ostream& err) {
    if (!options.workerFile.empty()) {
        std::ofstream file(options.workerFile, std::ios::binary);
        file << PlayerJson(report, options.profile, balanced).dump() << '\n';
        // One test after writing also catches a file that did not open, because a failed stream
        // stays failed. An early stop is no failure for a worker: its reason travels in the JSON
        // under "stop".
        if (!file) {
            PrintError(err, "cannot write " + options.workerFile);
            return 1;
        }
        return 0;
    }
    const std::filesystem::path dir(options.outDir);
    {
        // The enclosing block closes both files before the message below says they are written.
        std::ofstream json(dir / "economy.json", std::ios::binary);
        WriteEconomyJson(report, json);
        std::ofstream svg(dir / "economy.svg", std::ios::binary);
        WriteEconomySvg(report, svg);
        if (!json || !svg) {
            PrintError(err, "cannot write the report into " + options.outDir);
            return 1;
        }
    }
    out << report.levels.size() << " of " << options.levels << " levels played; "
        << (dir / "economy.json").string() << " and " << (dir / "economy.svg").string() << " written\n";
    // A run cut short still leaves its files, holding the levels played so far, but returns 1.
    if (!report.stopReason.empty()) {
        out << "stopped early: " << report.stopReason << '\n';
        PrintError(err, "the run stopped early: " + report.stopReason);
        return 1;
    }
    return 0;
}

}  // namespace

bool ContentFolderExists(const std::string& dir, std::ostream& err) {
    // With an error code the query does not throw; a path that cannot be examined is reported like
    // a missing folder.
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    PrintError(err, "--content " + dir + ": no such folder");
    return false;
}

// The body's own status is passed through, and the errors caught here become printed lines and 1.
// Other exceptions go on to the caller.
int SayingWhatStops(std::ostream& err, const std::function<int()>& body) {
    try {
        return body();
    } catch (const Autoplay::ProfileError& e) {
        PrintError(err, e.what());
    } catch (const Platform::ContentError& e) {
        for (const Platform::ContentIssue& issue : e.issues()) PrintError(err, issue.ToString());
    } catch (const Platform::Error& e) {
        PrintError(err, e.what());
    }
    return 1;
}

int RunEconomy(const EconomyOptions& options, std::ostream& out, std::ostream& err) {
    RegisterGameTypes();
    ErrorsOnly log(err);
    // Installed before the options are checked and the game boots. The sink is declared first, so
    // it is still alive when this scope ends.
    Platform::ScopedLogSink logScope(log);
    Platform::AdOutcome ads{};
    if (CheckOptions(options, ads, err) != 0) return 1;
    EconomyReport report;
    report.seed = options.seed;
    report.adsPolicy = options.ads;
    report.levelsAsked = options.levels;
    bool balanced = false;
    if (SayingWhatStops(err, [&] { return PlayRun(options, ads, report, balanced, out, err); }) != 0)
        return 1;
    // Needs the finished list of levels, and must come before writing because the reports use the
    // levels it sets on the items.
    report.MarkFirstAffordable();
    if (WriteReports(options, report, balanced, out, err) != 0) return 1;
    return options.workerFile.empty() && log.errors > 0 ? 1 : 0;
}

}  // namespace ratshot
