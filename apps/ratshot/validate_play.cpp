/*
 * Checks a pack's content, then plays it: the pack is booted once to collect its level names, and
 * PlayLevel boots it again for each of them with a bot as the input source. A level advances in
 * fixed steps, and after a step the events, the log, the bot and the ledger are looked at in that
 * order. PlayLevel returns an empty string for a win and otherwise the reason, which
 * RunValidatePlay prints and turns into the exit code.
 */
#include "validate_play.hpp"

#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include "autoplay/bot.hpp"
#include "autoplay/level_ledger.hpp"
#include "autoplay/play_watch.hpp"
#include "autoplay/state_entries.hpp"
#include "framework/level/level_brain.hpp"
#include "framework/settings/global_settings_holder.hpp"
#include "framework/settings/level_settings.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/states/states.hpp"
#include "game_types.hpp"
#include "platform/content/content_error.hpp"
#include "platform/content/validate.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/runtime/runtime.hpp"

namespace ratshot {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// What an onlooker saw last: state changes, calls of the play, log lines, each with its time.
class LastThing final : public Platform::LogSink {
  public:
    void Write(Platform::LogLevel level, std::string_view message) override {
        Saw(std::string(Platform::LogLevelName(level)) + ": " + std::string(message));
        // The first error is copied with its time stamp, which Saw has just put into last_; later
        // errors do not replace it.
        if (level == Platform::LogLevel::Error && firstError_.empty()) firstError_ = last_;
    }
    void Saw(const std::string& what) {
        std::ostringstream line;
        const auto* engine = Platform::Engine::CurrentOrNull();
        line << "at " << std::fixed << std::setprecision(2) << (engine ? engine->time().unscaledTime : 0.0)
             << " s, " << what;
        last_ = line.str();
    }
    void WatchStates() {
        states_.Watch([this](const char* state) { Saw(std::string("state ") + state); });
    }
    void Unwatch() { states_.Unwatch(); }
    const std::string& last() const { return last_; }
    const std::string& firstError() const { return firstError_; }

  private:
    std::string last_ = "nothing yet";
    std::string firstError_;
    Autoplay::StateEntries states_;
};

class Silent final : public Platform::LogSink {
  public:
    void Write(Platform::LogLevel, std::string_view) override {}
};

// The outcome of one level: empty when it was won and the next level started in time.
std::string PlayLevel(const ValidatePlayOptions& options, int number, double& took) {
    // Made before the runtime and so destroyed after it: the sink can still take what is logged
    // while the runtime boots or shuts down.
    LastThing seen;
    Platform::ScopedLogSink logScope(seen);
    Platform::Runtime runtime({.contentDir = options.contentDir, .savePath = "", .seed = options.seed});
    // The index counts from 0 and the number from 1: level 3 sets 2 and 3. Both are set before the
    // scene loads.
    Vantor::Core::PrefsBrain::SetLevelIndex(number - 1);
    Vantor::Core::PrefsBrain::SetLevelNumber(number);
    Vantor::Core::States::ResetStateInstances();
    seen.WatchStates();
    Autoplay::Bot bot;
    Autoplay::PlayWatch watch;
    Autoplay::LevelLedger ledger(0);
    runtime.input().SetSource(&bot);
    // Declared after the bot and the runtime, so on each return below it runs first and the
    // runtime is not left pointing at a destroyed bot.
    struct Unsource {
        Platform::Runtime& rt;
        ~Unsource() { rt.input().SetSource(nullptr); }
    } unsource{runtime};
    if (!runtime.LoadScene("LoadingScene")) return "the pack has no scene \"LoadingScene\"";

    // Adding 0.5 rounds to the nearest frame, since the cast cuts off: 180 s gives 10800 frames
    // even if the division falls a hair short.
    const auto frames = static_cast<long long>(options.secondsPerLevel / kFrame + 0.5);
    for (long long run = 0; run < frames; ++run) {
        runtime.Step(kFrame);
        for (const Autoplay::PlayEvent& e : watch.Poll()) seen.Saw(e.text);
        // Checked before the ledger, so an error logged in the very frame the level is won still
        // fails it.
        if (!seen.firstError().empty()) return "an error was logged " + seen.firstError();
        if (bot.stopped()) return "the bot stops: " + bot.stopReason() + "; last " + seen.last();
        for (const Autoplay::LevelRecord& record : ledger.Poll()) {
            if (record.result != "won") return "the level was " + record.result + "; last " + seen.last();
            took = runtime.engine().time().unscaledTime;
            return {};
        }
    }
    std::ostringstream stall;
    stall << "stalls: not won and left within " << options.secondsPerLevel << " s; last " << seen.last();
    return stall.str();
}

}  // namespace

int RunValidatePlay(const ValidatePlayOptions& options, std::ostream& out) {
    RegisterGameTypes();
    if (Platform::RunValidate(options.contentDir, out) != 0) return 1;
    int count = 0;
    std::vector<std::string> names;
    try {
        Silent silent;  // what the boot says is said again when each level plays
        Platform::ScopedLogSink quiet(silent);
        // This runtime ends with the block, before PlayLevel makes its own, so the names are
        // copied out. A null level keeps its place under an empty name, which keeps the numbers in
        // step with the list.
        Platform::Runtime runtime({.contentDir = options.contentDir, .savePath = "", .seed = options.seed});
        if (const auto levels = GlobalSettingsHolder::LevelSettings())
            for (const auto& level : levels->Levels)
                names.push_back(level ? level->levelName : std::string());
    } catch (const Platform::Error& e) {
        out << "error: " << e.what() << '\n';
        return 1;
    }
    count = static_cast<int>(names.size());
    int failed = 0;
    for (int number = 1; number <= count; ++number) {
        const std::string label =
            "level " + std::to_string(number) + " \"" + names[static_cast<std::size_t>(number - 1)] + "\"";
        double took = 0.0;
        std::string problem;
        try {
            problem = PlayLevel(options, number, took);
        } catch (const Platform::Error& e) {
            // A throw fails this level, and the loop goes on with the next.
            problem = std::string("the game stopped: ") + e.what();
        }
        if (problem.empty()) {
            out << label << ": won, next level after " << std::fixed << std::setprecision(2) << took
                << " s\n";
            out.unsetf(std::ios::floatfield);
        } else {
            out << "error: " << label << ": " << problem << '\n';
            ++failed;
        }
    }
    if (failed > 0) {
        out << failed << (failed == 1 ? " level" : " levels") << " of " << count << " not won\n";
        return 1;
    }
    out << "ok: " << count << (count == 1 ? " level" : " levels") << " won\n";
    return 0;
}

}  // namespace ratshot
