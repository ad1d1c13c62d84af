/*
 * Boots a pack into a running game and turns what happens in it into stamped lines. The
 * constructor keeps a fixed order: logging, screen size, then the runtime, whose packLoaded
 * callback checks pack and level before the save is opened, then the level choice, the watchers,
 * the bot and finally the first scene. Step advances the runtime and then writes what the ledger
 * and the watch report. The destructor detaches what the runtime points to before taking it down.
 */
#include "view_session.hpp"

#include <iomanip>
#include <ostream>

#include "autoplay/bot.hpp"
#include "autoplay/level_ledger.hpp"
#include "autoplay/play_watch.hpp"
#include "framework/settings/level_settings.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/states/states.hpp"
#include "game_types.hpp"
#include "platform/content/content_checks.hpp"
#include "platform/content/content_error.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/render/camera.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/analytics_sinks.hpp"
#include "platform/ui/screen.hpp"
#include "progression/coins/money_brain.hpp"

namespace ratshot {

namespace {

// Log lines go to the session's lines, stamped with the simulated time; errors are counted.
class SessionLog final : public Platform::LogSink {
  public:
    explicit SessionLog(std::ostream& out) : out_(out) {}
    std::ostream& Line() {
        // Without a current engine the last known time is kept, so such a line repeats the stamp
        // of the one before.
        if (const auto* engine = Platform::Engine::CurrentOrNull()) time_ = engine->time().unscaledTime;
        out_ << "[" << std::fixed << std::setprecision(2) << std::setw(7) << time_ << "s] ";
        out_.unsetf(std::ios::floatfield);
        return out_;
    }
    void Write(Platform::LogLevel level, std::string_view message) override {
        if (level == Platform::LogLevel::Debug) return;
        Line() << Platform::LogLevelName(level) << ": " << message << '\n';
        if (level == Platform::LogLevel::Error) ++errors_;
    }
    int errors() const { return errors_; }

  private:
    std::ostream& out_;
    double time_ = 0.0;
    int errors_ = 0;
};

std::string IssuesText(const std::vector<Platform::ContentIssue>& issues) {
    std::string text;
    for (const Platform::ContentIssue& issue : issues) text += (text.empty() ? "" : "\n") + issue.ToString();
    return text;
}

}  // namespace

// Members are destroyed from the bottom up: the log comes first so that it outlives logScope,
// which refers to it, and the runtime, which may still log as it ends.
struct ViewSession::Impl {
    explicit Impl(std::ostream& out) : log(out), logScope(log) {}
    SessionLog log;
    Platform::ScopedLogSink logScope;
    std::unique_ptr<Platform::Runtime> runtime;
    std::unique_ptr<Platform::AnalyticsJsonLinesSink> events;
    std::unique_ptr<Autoplay::Bot> bot;
    std::unique_ptr<Autoplay::PlayWatch> watch;
    std::unique_ptr<Autoplay::LevelLedger> ledger;
};

ViewSession::ViewSession(const ViewSessionOptions& options, std::ostream& log)
    : impl_(std::make_unique<Impl>(log)) {
    RegisterGameTypes();
    Impl& m = *impl_;
    // The game lays its interface out for the screen it is shown on.
    Platform::Screen::SetResolution(options.width, options.height);
    Platform::Camera::SetScreenSize(options.width, options.height);
    // The pack and the level are checked before the save is touched.
    auto packLoaded = [&](Platform::Resources& pack) {
        // Thrown while the Runtime is being constructed; a SessionError is no ContentError, so it
        // passes the catch below unchanged.
        if (const auto issues = Platform::ContentChecks::CheckPack(pack); !issues.empty())
            throw SessionError(IssuesText(issues));
        if (options.level > 0) {
            // A pack without the list counts as 0 levels, so asking for one is refused: "--level
            // 3: the pack's list has 0 levels".
            const auto* levels = pack.Load<Vantor::Core::LevelSettings>("Level Settings");
            const int count = levels ? static_cast<int>(levels->Levels.size()) : 0;
            if (options.level > count)
                throw SessionError("--level " + std::to_string(options.level) + ": the pack's list has " +
                                   std::to_string(count) + (count == 1 ? " level" : " levels"));
        }
        // Comes after the checks because it may rename the old save: a refusal above leaves that
        // save where it was.
        if (options.beforeSave) options.beforeSave();
    };
    try {
        m.runtime =
            std::make_unique<Platform::Runtime>(Platform::RuntimeOptions{.contentDir = options.contentDir,
                                                                         .savePath = options.savePath,
                                                                         .seed = options.seed,
                                                                         .packLoaded = packLoaded});
    } catch (const Platform::ContentError& e) {
        throw SessionError(IssuesText(e.issues()));
    }
    Platform::Runtime& rt = *m.runtime;
    rt.ads().SetPolicy(options.ads);
    if (!options.analyticsPath.empty()) {
        // The analytics get a bare pointer while the session owns the sink, which is why the
        // destructor removes it before it is freed.
        m.events = std::make_unique<Platform::AnalyticsJsonLinesSink>(options.analyticsPath);
        rt.analytics().AddSink(m.events.get());
    }
    if (options.level > 0) {
        // Done once the runtime exists and its save is open: level 3 sets index 2 and number 3,
        // and 0 leaves the save's own level.
        Vantor::Core::PrefsBrain::SetLevelIndex(options.level - 1);
        Vantor::Core::PrefsBrain::SetLevelNumber(options.level);
    }
    Vantor::Core::States::ResetStateInstances();
    m.watch = std::make_unique<Autoplay::PlayWatch>();
    // Starts from the money already in the save, or 0 when none is stored.
    m.ledger = std::make_unique<Autoplay::LevelLedger>(
        Platform::PreferenceStore::Current().GetInt(MoneyBrain::PREF_MONEYTEXT, 0));
    if (options.bot) {
        m.bot = std::make_unique<Autoplay::Bot>();
        rt.input().SetSource(m.bot.get());
    }
    // Loaded last, so that the watch, the ledger and the bot are in place for the first frame.
    if (!rt.LoadScene("LoadingScene")) throw SessionError("the pack has no scene \"LoadingScene\"");
}

ViewSession::~ViewSession() {
    Impl& m = *impl_;
    if (!m.runtime) return;
    // The input and the analytics give up their raw pointers first, then the scenes go, then the
    // ledger and the watch, and the runtime after them.
    m.runtime->input().SetSource(nullptr);
    if (m.events) m.runtime->analytics().RemoveSink(m.events.get());
    m.runtime->engine().DestroyAllScenes();
    m.ledger.reset();
    m.watch.reset();
    m.runtime.reset();
    // These sizes are shared by the whole process, so they return to the defaults for whatever
    // runs next.
    Platform::Screen::Reset();
    Platform::Camera::SetScreenSize(Platform::Screen::kDefaultWidth, Platform::Screen::kDefaultHeight);
}

Platform::Runtime& ViewSession::runtime() {
    return *impl_->runtime;
}

Autoplay::Bot* ViewSession::bot() {
    return impl_->bot.get();
}

void ViewSession::Step(double realDelta) {
    Impl& m = *impl_;
    m.runtime->Step(realDelta);
    // Finished levels are written before the events of the same frame.
    for (const Autoplay::LevelRecord& record : m.ledger->Poll()) m.log.Line() << record.ToString() << '\n';
    for (const Autoplay::PlayEvent& e : m.watch->Poll()) m.log.Line() << e.text << '\n';
}

int ViewSession::levelsFinished() const {
    return impl_->ledger->levelsFinished();
}

int ViewSession::errorsLogged() const {
    return impl_->log.errors();
}

}  // namespace ratshot
