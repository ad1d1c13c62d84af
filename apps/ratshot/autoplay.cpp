#include "autoplay.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "autoplay/bot.hpp"
#include "autoplay/level_ledger.hpp"
#include "autoplay/play_watch.hpp"
#include "autoplay/profile_lookup.hpp"
#include "autoplay/state_entries.hpp"
#include "cli_error.hpp"
#include "framework/level/level_brain.hpp"
#include "framework/settings/level_settings.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/states/states.hpp"
#include "game_types.hpp"
#include "platform/calendar/daily_rewards.hpp"
#include "platform/calendar/day_clock.hpp"
#include "platform/content/content_checks.hpp"
#include "platform/content/content_error.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/reflect.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/prefs/save_lock.hpp"
#include "platform/prefs/storage_error.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/analytics_sinks.hpp"
#include "progression/coins/money_brain.hpp"
#include "save_rules.hpp"

namespace ratshot {
namespace {

// A volatile sig_atomic_t is what a signal handler may portably write. The frame loop tests it
// between frames, so an interrupt lets the current frame finish and the closing report still
// follows.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}

// Prints what the game does, each line stamped with the simulated time.
class Reporter final : public Platform::AnalyticsSink {
  public:
    explicit Reporter(std::ostream& out) : out_(out) {}
    // The state handlers capture `this`, so their connections are dropped with the reporter.
    // Copying is deleted for the same reason: a copy would hold connections whose handlers point
    // at the original.
    ~Reporter() override { UnwatchStates(); }
    Reporter(const Reporter&) = delete;
    Reporter& operator=(const Reporter&) = delete;

    // Writes the stamp and hands back the stream; the caller adds the text and the newline.
    // Unscaled time is used so that a paused or slowed game does not distort the stamps. At 3.5 s
    // the stamp reads "[   3.50s] ".
    std::ostream& Line() {
        if (const auto* engine = Platform::Engine::CurrentOrNull()) time_ = engine->time().unscaledTime;
        out_ << "[" << std::fixed << std::setprecision(2) << std::setw(7) << time_ << "s] ";
        // Takes back `fixed`, so that it does not leak into what the caller prints. The precision
        // of 2 stays set on the stream.
        out_.unsetf(std::ios::floatfield);
        return out_;
    }

    void Write(const Platform::AnalyticsEvent& e) override {
        Line() << "analytics " << ToJsonLine(e) << '\n';
    }

    // Reports the entry of every game state.
    void WatchStates() {
        states_.Watch([this](const char* state) { Line() << "state " << state << '\n'; });
    }
    void UnwatchStates() { states_.Unwatch(); }

    // Called after every frame: reports scene and level changes.
    void Poll(Platform::Engine& engine) {
        const std::string& scene = engine.activeScene().name();
        if (scene != sceneName_) {
            sceneName_ = scene;
            Line() << "scene " << scene << '\n';
        }
        auto brain = Vantor::Core::Level::LevelBrain::Instance();
        Platform::SceneObject* level = brain ? brain->currentLevelObject.get() : nullptr;
        if (level == levelObject_) return;
        levelObject_ = level;
        if (!level || !brain->currentLevel) return;
        const auto& data = *brain->currentLevel;
        Line() << "level loaded: number " << Vantor::Core::PrefsBrain::LevelNumber() << ", index "
               << Vantor::Core::PrefsBrain::LevelIndex() << ", name " << data.levelName << ", type "
               << Platform::EnumNames<Vantor::Core::Level::LevelType>::names[static_cast<std::size_t>(
                      data.levelType)]
               << '\n';
    }

  private:
    std::ostream& out_;
    double time_ = 0.0;  // the last engine time seen, kept after the engine is gone
    Autoplay::StateEntries states_;
    std::string sceneName_;
    // Compared but never dereferenced, so it may outlive the object it points to.
    Platform::SceneObject* levelObject_ = nullptr;
};

// Log lines go to the report, stamped like the rest; debug lines only when asked for.
class ReportLogSink final : public Platform::LogSink {
  public:
    ReportLogSink(Reporter& reporter, bool verbose) : reporter_(reporter), verbose_(verbose) {}
    void Write(Platform::LogLevel level, std::string_view message) override {
        if (level == Platform::LogLevel::Debug && !verbose_) return;
        reporter_.Line() << Platform::LogLevelName(level) << ": " << message << '\n';
        if (level == Platform::LogLevel::Error) ++errors_;
    }
    int errors() const { return errors_; }

  private:
    Reporter& reporter_;
    bool verbose_;
    int errors_ = 0;
};

// A run that logged errors did not go as the game intends: it fails, saying how many there were.
int ExitStatus(Reporter& reporter, const ReportLogSink& log, std::ostream& err) {
    if (log.errors() == 0) return 0;
    const std::string count = std::to_string(log.errors()) + (log.errors() == 1 ? " error" : " errors");
    reporter.Line() << count << " logged\n";
    PrintError(err, "the run logged " + count + " (its report says which)");
    return 1;
}

// Everything about the arguments that needs neither the pack nor the save.
void CheckArguments(const AutoplayOptions& options) {
    CheckSaveArgument(options.savePath);
    if (!options.analyticsPath.empty())
        CheckFileArgument("--analytics", options.analyticsPath, "events.jsonl");
    std::error_code ec;
    if (!std::filesystem::is_directory(options.contentDir, ec))
        throw Refusal("--content " + options.contentDir + ": no such folder");
}

// What the run needs of the pack, checked before the save is touched.
void CheckPack(const AutoplayOptions& options, Platform::Resources& pack) {
    // The whole pack is loaded: the rules that look across files decide whether it can boot.
    if (auto issues = Platform::ContentChecks::CheckPack(pack); !issues.empty())
        throw Platform::ContentError(std::move(issues));
    if (!pack.PrepareScene(options.scene)) throw Refusal("the pack has no scene \"" + options.scene + "\"");
    if (options.level > 0) {
        const auto* levels = pack.Load<Vantor::Core::LevelSettings>("Level Settings");
        const int count = levels ? static_cast<int>(levels->Levels.size()) : 0;
        if (options.level > count)
            throw Refusal("--level " + std::to_string(options.level) + ": the pack's list has " +
                          std::to_string(count) + (count == 1 ? " level" : " levels"));
    }
}

// What a run carries from the pack's loading to its books.
struct Run {
    Vantor::Core::PlayerProfile profile;
    int levelsPerDay = 1;
    // The run's calendar: one day further every `levelsPerDay` finished levels, so that a long run
    // meets the daily rewards. It starts on the real day, or on the save's last claim when a run
    // before this one played further ahead, so that a run never goes back to before a claim.
    int firstDay = Platform::LocalDayNumber();
    int levelsFinished = 0;
    std::string kept;       // where --fresh kept the old save
    bool existing = false;  // the save existed when the run began
    std::unique_ptr<Platform::AnalyticsJsonLinesSink> eventFile;
    std::vector<std::string> ledgerLines;
    std::int64_t expected = 0;
};

// The pack is loaded and the save not yet touched: the pack is checked, the profile found, and the
// old save set aside for a fresh run.
void PrepareRun(const AutoplayOptions& options, Platform::Resources& pack, Run& run) {
    CheckPack(options, pack);
    try {
        run.profile = Autoplay::FindProfile(pack, options.profile);
    } catch (const Autoplay::ProfileError& e) {
        throw Refusal(e.what());
    }
    run.levelsPerDay = options.levelsPerDay > 0 ? options.levelsPerDay : run.profile.levelsPerDay;
    // A run on a chosen level is a fresh run.
    if ((options.fresh || options.level > 0) && SaveExists(options.savePath)) {
        run.kept = KeptSaveName(options.savePath);
        KeepOldSave(options.savePath, run.kept);
    }
    run.existing = std::filesystem::exists(options.savePath);
}

// The run holds its save: the report's first lines, the events file, the calendar's first day.
void SaveOpened(const AutoplayOptions& options, Platform::PreferenceStore& save, Reporter& reporter,
                std::ostream& out, Run& run) {
    reporter.Line() << "ratshot autoplay: content " << options.contentDir << ", save " << options.savePath
                    << (run.existing ? " (continued)" : " (new)") << ", seed " << options.seed;
    // The perfect player's report reads as it did before there were profiles.
    if (run.profile.name != Autoplay::kDefaultProfile) out << ", profile " << run.profile.name;
    out << '\n';
    if (!run.kept.empty()) reporter.Line() << "the old save is kept as " << run.kept << '\n';
    // Opened (and emptied) only once the run holds its save.
    if (!options.analyticsPath.empty())
        run.eventFile = std::make_unique<Platform::AnalyticsJsonLinesSink>(options.analyticsPath);
    if (const auto claimed = Platform::DailyRewards::LastClaimDate(save))
        run.firstDay = std::max(run.firstDay, *claimed);
}

// The bot plays frame after frame until it stops, the levels are finished, the seconds are up
// or the run is interrupted; the levels and what happened are reported as they come.
void PlayFrames(const AutoplayOptions& options, Platform::Runtime& runtime, Reporter& reporter, Run& run,
                std::ostream& err) {
    Autoplay::BotSettings botSettings;
    botSettings.profile = run.profile;
    botSettings.seed = options.seed;
    Autoplay::Bot bot(botSettings);
    Autoplay::PlayWatch watch;
    Autoplay::LevelLedger ledger(Platform::PreferenceStore::Current().GetInt(MoneyBrain::PREF_MONEYTEXT, 0));
    runtime.input().SetSource(&bot);

    if (!runtime.LoadScene(options.scene)) throw Refusal("the pack has no scene \"" + options.scene + "\"");
    reporter.Line() << "boot " << options.scene << '\n';
    const double frame = 1.0 / options.frameRate;
    const auto frames = static_cast<long long>(options.seconds * options.frameRate + 0.5);
    long long played = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    auto levelsDone = [&] { return options.levels > 0 && ledger.levelsFinished() >= options.levels; };
    for (; !g_stop && !bot.stopped() && !levelsDone() && (options.seconds <= 0.0 || played < frames);
         ++played) {
        runtime.Step(frame);
        for (const Autoplay::LevelRecord& record : ledger.Poll())
            reporter.Line() << record.ToString() << '\n';
        run.levelsFinished = ledger.levelsFinished();
        reporter.Poll(runtime.engine());
        for (const Autoplay::PlayEvent& e : watch.Poll()) reporter.Line() << e.text << '\n';
    }
    runtime.input().SetSource(nullptr);
    if (bot.stopped()) reporter.Line() << "bot stops: " << bot.stopReason() << '\n';
    if (!levelsDone())
        if (const auto record = ledger.Unfinished()) reporter.Line() << record->ToString() << '\n';
    run.ledgerLines = ledger.Lines();
    run.expected = ledger.Expected();
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    reporter.Line() << (g_stop ? "stopped" : "done") << " after " << played << " frames\n";
    const double simulated = static_cast<double>(played) * frame;
    err << "autoplay speed: " << simulated << " simulated s in " << wall.count() << " wall s ("
        << (wall.count() > 0 ? simulated / wall.count() : 0.0) << "x)\n";
}

// Boots the game on the run's pack and save and plays it.
void PlayRun(const AutoplayOptions& options, Reporter& reporter, Run& run, std::ostream& out,
             std::ostream& err) {
    CheckArguments(options);
    Platform::Runtime runtime(
        {.contentDir = options.contentDir,
         .savePath = options.savePath,
         .seed = options.seed,
         .loadWholePack = true,
         .dayClock = [&] { return run.firstDay + run.levelsFinished / run.levelsPerDay; },
         .packLoaded = [&](Platform::Resources& pack) { PrepareRun(options, pack, run); },
         .saveOpened =
             [&](Platform::PreferenceStore& save) { SaveOpened(options, save, reporter, out, run); }});
    runtime.analytics().AddSink(&reporter);
    runtime.ads().SetPolicy(options.ads);
    if (run.eventFile) runtime.analytics().AddSink(run.eventFile.get());
    if (options.level > 0) {
        Vantor::Core::PrefsBrain::SetLevelIndex(options.level - 1);
        Vantor::Core::PrefsBrain::SetLevelNumber(options.level);
        reporter.Line() << "starting on level " << options.level << '\n';
    }
    Vantor::Core::States::ResetStateInstances();
    reporter.WatchStates();
    PlayFrames(options, runtime, reporter, run, err);
    runtime.analytics().RemoveSink(&reporter);
    if (run.eventFile) runtime.analytics().RemoveSink(run.eventFile.get());
}

// What stops a run before its books, said on `err`; 1 then.
int Refused(const AutoplayOptions& options, std::ostream& err, const std::function<void()>& body) {
    try {
        body();
        return 0;
    } catch (const Refusal& e) {
        PrintError(err, e.what());
    } catch (const Platform::ContentError& e) {
        for (const Platform::ContentIssue& issue : e.issues()) PrintError(err, issue.ToString());
    } catch (const Platform::SaveInUseError& e) {
        PrintError(err, e.what());
    } catch (const Platform::StorageError& e) {
        // Only opening the save throws this; the player decides what becomes of the file.
        PrintError(err, UnopenableSaveMessage(e.what(), options.savePath, "--fresh"));
    } catch (const Platform::Error& e) {
        PrintError(err, e.what());
    }
    return 1;
}

// The ledger is printed and checked against the file as saved, opened anew.
int CheckBooks(const AutoplayOptions& options, const Run& run, Reporter& reporter, std::ostream& err) {
    reporter.Line() << "save written to " << options.savePath << '\n';
    for (const std::string& line : run.ledgerLines) reporter.Line() << line << '\n';
    std::int64_t saved = 0;
    try {
        saved = Platform::PreferenceStore::OpenFile(options.savePath)->GetInt(MoneyBrain::PREF_MONEYTEXT, 0);
    } catch (const Platform::StorageError& e) {
        PrintError(err, e.what());
        return 1;
    }
    if (saved != run.expected) {
        PrintError(err, "the saved balance is " + std::to_string(saved) + ", the ledger adds up to " +
                            std::to_string(run.expected));
        return 1;
    }
    reporter.Line() << "the saved balance " << saved << " matches the ledger\n";
    return 0;
}

}  // namespace

int RunAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err) {
    RegisterGameTypes();
    Reporter reporter(out);
    ReportLogSink logSink(reporter, options.verbose);
    Platform::ScopedLogSink logScope(logSink);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    Run run;
    if (Refused(options, err, [&] { PlayRun(options, reporter, run, out, err); }) != 0) return 1;
    if (CheckBooks(options, run, reporter, err) != 0) return 1;
    return ExitStatus(reporter, logSink, err);
}

}  // namespace ratshot
