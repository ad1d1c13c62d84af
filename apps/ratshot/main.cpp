// ratshot: the game's command-line program.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay.hpp"
#include "cli_error.hpp"
#include "default_pack.hpp"
#include "demo.hpp"
#include "economy.hpp"
#include "economy_players.hpp"
#include "game_types.hpp"
#include "platform/content/validate.hpp"
#include "validate_play.hpp"
#include "view_commands.hpp"

#ifndef RATSHOT_VERSION
// Stands in when the build passes no value. A build that does define it must supply a quoted
// string, because the Commands constructor joins it to a std::string; the same holds for
// RATSHOT_COMMIT.
#define RATSHOT_VERSION "unknown"
#endif
#ifndef RATSHOT_COMMIT
#define RATSHOT_COMMIT "unknown"
#endif

namespace {

// The longest run of simulated time an option may ask for (about eleven days): the frame count
// derived from it must stay far inside a 64-bit integer.
constexpr double kMaxSeconds = 1e6;

// Arguments are quoted back in messages: a value a user typed may hold any byte.
std::string Quoted(const std::string& text) {
    return "'" + ratshot::OneLine(text) + "'";
}

// Simulated seconds: finite, from `min` (0 or more) to kMaxSeconds; NaN fails every comparison, so
// it is refused by name rather than slipping through a range check.
CLI::Validator SecondsIn(double min, bool allowZero) {
    // The lambda captures `min` and `allowZero` by value because it runs during parsing, long
    // after this function has returned. By the library's convention an empty result accepts the
    // text and any other result is the error shown to the user.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            // Used for the checks alone: the text itself is left as typed, and the library
            // converts it again into the option's own variable.
            double value = 0;
            if (!CLI::detail::lexical_cast(text, value)) return Quoted(text) + " is not a number of seconds";
            // Comes before the range check because `value < min` and `value > kMaxSeconds` are
            // both false for NaN, which would otherwise pass as a valid length of time.
            if (!std::isfinite(value))
                return "the seconds must be a finite number, got " + ratshot::OneLine(text);
            // Both ends are inclusive except for zero, which depends on `allowZero`. SecondsIn(0,
            // false) refuses 0 and takes 0.5, SecondsIn(0, true) takes both, and 1000000 passes
            // either way.
            if (value < min || (!allowZero && value == 0) || value > kMaxSeconds)
                return "the seconds must be " + std::string(allowZero ? "from 0" : "more than 0") + " to " +
                       std::to_string(static_cast<long long>(kMaxSeconds)) + ", got " +
                       ratshot::OneLine(text);
            return {};
        },
        allowZero ? "SECONDS in [0, 1e6]" : "SECONDS in (0, 1e6]");
}

// A whole number from `min` to `max`, quoted back as typed when it is not one.
CLI::Validator WholeIn(long long min, long long max) {
    // Built once and captured by copy, so the error message and the type name shown in the help
    // state the same limits.
    const std::string range = std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            long long value = 0;
            // The character test narrows what the library's parser may accept to plain decimal:
            // 0x10 is refused for its x, and 1.5 for its dot. The test alone would let 1-2
            // through, so the conversion has to succeed as well.
            const bool whole = CLI::detail::lexical_cast(text, value) &&
                               text.find_first_not_of("+-0123456789") == std::string::npos;
            if (!whole || value < min || value > max)
                return "must be a whole number from " + range + ", got " + Quoted(text);
            return {};
        },
        "N in " + range);
}

// One of a few words, in any case; the word is stored in lower case.
CLI::Validator OneOf(std::vector<std::string> words) {
    // Two renderings of the same words: `list` goes into the error sentence and `choices` into the
    // help. For accept, refuse and none they become "accept, refuse or none" and
    // "accept|refuse|none".
    std::string list, choices;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The first word gets no separator, the last gets " or ", and those between get a comma.
        // Testing for the first word before the last keeps a single-word list free of a leading "
        // or ".
        list += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
        choices += (i == 0 ? "" : "|") + words[i];
    }
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            std::string lower = text;
            // The parameter is an unsigned char because std::tolower is undefined for negative
            // values, which a plain char can hold for bytes outside ASCII.
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // Only the typed text is lowered, so the words handed to OneOf must already be in
            // lower case or they could not match.
            if (std::find(words.begin(), words.end(), lower) == words.end())
                return Quoted(text) + " is not one of " + list;
            text = lower;
            return {};
        },
        "{" + choices + "}");
}

// Compares the exact text of the word. Whatever is neither "refuse" nor "none" gives Reward, which
// is how "accept" gets there without a test of its own.
Platform::AdOutcome AdOutcomeOf(const std::string& word) {
    if (word == "refuse") return Platform::AdOutcome::Refuse;
    if (word == "none") return Platform::AdOutcome::Unavailable;
    return Platform::AdOutcome::Reward;
}

constexpr const char* kAdsHelp =
    "Rewarded advertisements the bot asks for are watched (accept), refused (refuse) or unavailable (none)";

// The program's commands, their options and what each runs. Built in place (the command-line
// parser keeps the addresses of the options it fills).
class Commands {
  public:
    Commands() {
        // Exactly one command must be given. When it is missing the library throws a
        // RequiredError, which Parse turns into a message listing the commands.
        app_.require_subcommand(1);
        app_.set_version_flag("--version",
                              std::string("ratshot ") + RATSHOT_VERSION + " (commit " + RATSHOT_COMMIT + ")",
                              "Print the version and the commit it was built from, and exit");
        // The Add methods read defaultPackDir_ and store pointers into app_, so they can only run
        // here, once all the fields have been initialised.
        AddDemo();
        AddAutoplay();
        AddEconomy();
        AddValidate();
        AddView();
    }
    // A copy's App and Option pointers would still lead into the original's parser, so its Run
    // would be asking about another object's command line.
    Commands(const Commands&) = delete;
    Commands& operator=(const Commands&) = delete;

    // The exit status when the command line ends the program (an unknown command, a parse error,
    // --help or --version); none when a command is to run.
    std::optional<int> Parse(int argc, char** argv);
    // To be called only after Parse has returned no status, since it relies on the parsed state of
    // the commands and on option texts that have passed their checks. Returns the program's exit
    // status.
    int Run();

  private:
    void AddDemo();
    void AddAutoplay();
    void AddEconomy();
    void AddValidate();
    void AddView();
    // Shared by the commands that take a pack folder. The default_str call only changes what the
    // help shows, so the caller sets `dir` to the default pack beforehand. The returned option is
    // kept so that Run can tell a folder given by the user from the default one.
    CLI::Option* AddContent(CLI::App* command, std::string& dir) {
        return command->add_option("--content", dir, "Content pack folder")
            ->default_str(defaultPack_.found.empty() ? kNoPack : defaultPackDir_);
    }
    int RunValidate();
    int RunEconomyCommand();

    static constexpr const char* kNoPack = "none found";
    CLI::App app_{"ratshot: a first-person rat shooting game, run headless"};
    // The default pack lies beside the program; a command that needs it and is not given --content
    // is refused, naming where it looked, only when none is there.
    const ratshot::DefaultPack defaultPack_ = ratshot::FindDefaultPack();
    // Must stay below defaultPack_ and above packDir_: fields are initialised in the order of
    // declaration, and each of these reads the one before it. The string is empty when no pack was
    // found.
    const std::string defaultPackDir_ = defaultPack_.found.string();

    ratshot::DemoOptions demo_;
    // Owned by app_, as are the other App and Option pointers here. Dereferenced and tested as a
    // bool, a command says whether it appeared on the command line.
    CLI::App* demoCmd_ = nullptr;

    ratshot::AutoplayOptions play_;
    std::string playAds_ = "accept";
    CLI::App* autoplayCmd_ = nullptr;
    // Tested as a bool, an option says whether the user gave it, which the filled field cannot
    // show: a typed value may equal the default.
    CLI::Option* playSeconds_ = nullptr;
    CLI::Option* playContent_ = nullptr;
    CLI::Option* playLevels_ = nullptr;

    ratshot::EconomyOptions economy_;
    ratshot::EconomyPlayersOptions many_;
    std::string economyProfiles_ = "perfect";
    // The raw K/N text; RunEconomyCommand splits and checks it. Empty means the players are not
    // sliced.
    std::string shard_;
    std::vector<std::string> mergeDirs_;
    std::string mergeOut_;
    CLI::App* economyCmd_ = nullptr;
    CLI::App* mergeCmd_ = nullptr;
    CLI::Option* economyLevels_ = nullptr;
    CLI::Option* economyPlayers_ = nullptr;
    CLI::Option* economyContent_ = nullptr;
    CLI::Option* economyOut_ = nullptr;

    std::string packDir_ = defaultPackDir_;
    bool validatePlay_ = false;
    CLI::App* validateCmd_ = nullptr;
    CLI::Option* validateDir_ = nullptr;

    ratshot::PlayOptions window_;
    // Kept as text because the option is a single word while the window options hold a width and a
    // height; Run splits it just before the window opens. shotSize_ works the same way.
    std::string windowSize_ = "1280x720";
    CLI::App* playCmd_ = nullptr;
    CLI::Option* windowContent_ = nullptr;
    ratshot::ShotOptions shot_;
    std::string shotSize_ = "1280x720";
    CLI::App* shotCmd_ = nullptr;
    CLI::Option* shotContent_ = nullptr;
};

void Commands::AddDemo() {
    demoCmd_ = app_.add_subcommand("demo", "Run the engine demo");
    // Zero is refused here, unlike for autoplay, where it stands for a run without a time limit.
    demoCmd_->add_option("--seconds", demo_.seconds, "Simulated seconds to run")
        ->capture_default_str()
        ->check(SecondsIn(0, false));
    demoCmd_->add_option("--seed", demo_.seed, "Random seed")->capture_default_str();
}

void Commands::AddAutoplay() {
    play_.contentDir = defaultPackDir_;
    CLI::App* c = autoplayCmd_ =
        app_.add_subcommand("autoplay", "Play the game headless with the autoplay bot");
    // The option is kept because Run drops the default time limit when only --levels is given:
    // `--levels 5` sets the seconds to 0, while `--levels 5 --seconds 60` leaves them at 60.
    playSeconds_ =
        c->add_option("--seconds", play_.seconds,
                      "Simulated seconds to run (0: until interrupted); with --levels and no --seconds, no "
                      "limit")
            ->capture_default_str()
            ->check(SecondsIn(0, true));
    // The check keeps the seed within 32 unsigned bits, so -1 or 4294967296 is refused with a
    // message instead of being wrapped to another seed.
    c->add_option("--seed", play_.seed, "Random seed")->capture_default_str()->check(WholeIn(0, UINT32_MAX));
    c->add_option("--save", play_.savePath, "Save file, created when missing")->capture_default_str();
    c->add_flag("--fresh", play_.fresh, "Start a new save, keeping the old one beside it renamed");
    playContent_ = AddContent(c, play_.contentDir);
    c->add_option("--scene", play_.scene, "Scene to boot")->capture_default_str();
    c->add_option("--level", play_.level,
                  "Start a fresh run on level number N of the pack's list (default: the save's level)")
        ->check(WholeIn(1, INT_MAX));
    c->add_option("--ads", playAds_, kAdsHelp)
        ->capture_default_str()
        ->check(OneOf({"accept", "refuse", "none"}));
    playLevels_ = c->add_option("--levels", play_.levels,
                                "End the run once N levels are finished (default: no level limit)")
                      ->check(WholeIn(1, INT_MAX));
    c->add_option("--levels-per-day", play_.levelsPerDay,
                  "Finished levels per day of the run's calendar, which starts on the real day or on the "
                  "save's last daily claim, whichever is later (default: the profile's)")
        ->check(WholeIn(1, INT_MAX));
    c->add_option("--profile", play_.profile,
                  "The player profile the bot plays, by name, from the pack's Player Profiles")
        ->capture_default_str();
    c->add_option("--analytics", play_.analyticsPath,
                  "Write every analytics event to FILE as JSON lines (default: none)");
    c->add_flag("--verbose", play_.verbose, "Also print the game's debug log lines");
}

void Commands::AddEconomy() {
    economy_.contentDir = defaultPackDir_;
    CLI::App* c = economyCmd_ =
        app_.add_subcommand("economy", "Play N levels headless and chart the coin economy");
    // Not marked as required to the parser, although the help says so: the parser would then
    // demand it for `economy merge` too. RunEconomyCommand makes the check once it knows that no
    // merge was asked for. The same goes for --out.
    economyLevels_ =
        c->add_option("--levels", economy_.levels, "Levels to play (required)")->check(WholeIn(1, INT_MAX));
    c->add_option("--seed", economy_.seed, "Random seed")
        ->capture_default_str()
        ->check(WholeIn(0, UINT32_MAX));
    c->add_option("--ads", economy_.ads, kAdsHelp)
        ->capture_default_str()
        ->check(OneOf({"accept", "refuse", "none"}));
    c->add_option("--levels-per-day", economy_.levelsPerDay,
                  "Levels won per day of the daily calendar (default: the profile's)")
        ->check(WholeIn(1, INT_MAX));
    economyPlayers_ =
        c->add_option("--players", many_.players,
                      "Play N players of each profile, each on its own fresh save and seed (the seed, "
                      "the seed + 1, ...), and report the spread")
            ->check(WholeIn(1, 10000000));
    c->add_option("--profile", economyProfiles_,
                  "The player profiles, by name, comma-separated (with --players; otherwise one)")
        ->capture_default_str();
    c->add_option("--jobs", many_.jobs, "Workers playing at the same time (default: the machine's cores)")
        ->check(WholeIn(1, 4096));
    // Has no validator, since the text is only meaningful together with --players; both rules are
    // enforced in RunEconomyCommand.
    c->add_option("--shard", shard_,
                  "K/N: play only the K-th of N slices of the players and write "
                  "economy-part-K-of-N.json (with --players); `economy merge` combines the parts");
    // A command nested in economy, so `economy merge` marks both as parsed. Run therefore
    // dispatches to RunEconomyCommand, which has to look for the merge first.
    mergeCmd_ =
        c->add_subcommand("merge", "Combine the parts of a sharded run into the report one run would write");
    // Being required, it leaves at least one folder in mergeDirs_, which the fallback to the first
    // folder as output depends on.
    mergeCmd_->add_option("dirs", mergeDirs_, "Folders holding economy-part-*.json")->required();
    mergeCmd_->add_option("--out", mergeOut_, "Folder for the report (default: the first folder)");
    // A worker of a many-player run, started by the program itself: one player's rows to FILE.
    c->add_option("--worker", economy_.workerFile)->group("");
    economyContent_ = AddContent(c, economy_.contentDir);
    economyOut_ = c->add_option("--out", economy_.outDir,
                                "Folder for economy.json and economy.svg, created when missing (required)");
}

void Commands::AddValidate() {
    validateCmd_ = app_.add_subcommand("validate", "Check a content pack and print every error");
    // Positional, so the folder follows the command without a flag. When it is left out, packDir_
    // keeps the default pack it was initialised with.
    validateDir_ =
        validateCmd_->add_option("dir", packDir_, "Content pack folder (default: the default pack)");
    validateCmd_->add_flag("--play", validatePlay_, "Then let the bot win each level of the pack");
}

// The view's commands: a window to play in, pictures of a headless run.
void Commands::AddView() {
    // Checks only: the parsed width and height are thrown away, and Run parses the accepted text
    // again into the options of the command that was chosen.
    const auto sizeCheck = CLI::Validator(
        [](std::string& text) -> std::string {
            int w = 0, h = 0;
            return ratshot::ParseSize(text, w, h) ? ""
                                                  : "the size must be WIDTHxHEIGHT (16 to 8192), got " + text;
        },
        "WxH");
    window_.contentDir = defaultPackDir_;
    playCmd_ = app_.add_subcommand("play", "Play the game in a window, the mouse as the finger");
    playCmd_->add_option("--level", window_.level, "Start a fresh run on level number N of the pack's list")
        ->check(WholeIn(1, INT_MAX));
    playCmd_->add_flag("--bot", window_.bot, "Let the autoplay bot play, at real speed");
    playCmd_->add_option("--save", window_.savePath, "Save file")->capture_default_str();
    windowContent_ = AddContent(playCmd_, window_.contentDir);
    playCmd_->add_option("--size", windowSize_, "Window size")->capture_default_str()->check(sizeCheck);
    playCmd_->add_option("--seed", window_.seed, "Random seed")
        ->capture_default_str()
        ->check(WholeIn(0, UINT32_MAX));

    shot_.contentDir = defaultPackDir_;
    shotCmd_ = app_.add_subcommand("shot", "Run the game headless and write what the screen shows as PNG");
    shotCmd_->add_option("--level", shot_.level, "Start on level number N of the pack's list")
        ->check(WholeIn(1, INT_MAX));
    shotCmd_->add_option("--at", shot_.at, "Simulated seconds to run first")
        ->capture_default_str()
        ->check(SecondsIn(0, true));
    shotCmd_->add_flag("--bot", shot_.bot, "Let the autoplay bot play meanwhile");
    shotCmd_->add_option("--every", shot_.every, "A numbered picture every SECONDS up to --at")
        ->check(SecondsIn(0, false));
    shotCmd_->add_option("--size", shotSize_, "Picture size")->capture_default_str()->check(sizeCheck);
    shotContent_ = AddContent(shotCmd_, shot_.contentDir);
    shotCmd_->add_option("--seed", shot_.seed, "Random seed")
        ->capture_default_str()
        ->check(WholeIn(0, UINT32_MAX));
    shotCmd_->add_option("--out", shot_.out, "The PNG file")->required();
}

std::optional<int> Commands::Parse(int argc, char** argv) {
    // A first word that is no command is named, rather than taken for a missing one.
    if (argc > 1 && argv[1][0] != '-') {
        // Looked up before the library parses anything. An empty first argument also counts as a
        // word here, since its first character is the terminating zero and not a dash.
        const std::string word = argv[1];
        // The filter that accepts everything is needed: called without one, get_subcommands
        // returns the commands already parsed, and at this point there are none.
        const auto commands = app_.get_subcommands([](CLI::App*) { return true; });
        if (std::none_of(commands.begin(), commands.end(),
                         [&](CLI::App* c) { return c->get_name() == word; })) {
            ratshot::PrintError(std::cerr,
                                "unknown command " + Quoted(word) +
                                    ": the commands are autoplay, economy, validate, demo, play and shot");
            // Status 2 marks a command line that was wrong; a missing default pack gives 1 in Run.
            return 2;
        }
    }
    try {
        app_.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // The library reports --help and --version as exceptions too, with exit code 0. Its exit
        // call prints the requested text and returns that 0.
        if (e.get_exit_code() == 0) return app_.exit(e);  // --help, --version
        std::string message = e.what();
        // A missing option raises the same error type as a missing command, so the commands are
        // tested as well. `ratshot shot` without --out has shotCmd_ set and keeps the library's
        // own message, while a bare `ratshot` gets the list of commands.
        if (dynamic_cast<const CLI::RequiredError*>(&e) && !*demoCmd_ && !*autoplayCmd_ && !*economyCmd_ &&
            !*validateCmd_ && !*playCmd_ && !*shotCmd_)
            message =
                "name a command: autoplay, economy, validate, demo, play or shot (ratshot --help says more)";
        ratshot::PrintError(std::cerr, message);
        return 2;
    }
    return std::nullopt;
}

int Commands::RunValidate() {
    // Comes first so that the types are registered by the time either kind of validation reads the
    // pack.
    ratshot::RegisterGameTypes();  // with the game's content checks
    // The list of errors is the command's report; what it comes to is said like any refusal.
    const int status = validatePlay_ ? ratshot::RunValidatePlay({.contentDir = packDir_}, std::cout)
                                     : Platform::RunValidate(packDir_, std::cout);
    // The details have gone to standard output; this closing line goes to standard error, so
    // redirecting the report still leaves the verdict visible. The status is passed on unchanged.
    if (status != 0)
        ratshot::PrintError(
            std::cerr, packDir_ + (validatePlay_ ? ": the pack has errors or levels not won, listed above"
                                                 : ": the pack has errors, listed above"));
    return status;
}

// Settles the kind of run in order: a merge, then the options every other run needs, then the
// shard, then many players or a single one. Usage errors return 2 before anything is played.
int Commands::RunEconomyCommand() {
    if (*mergeCmd_)
        return ratshot::MergeEconomyParts(mergeDirs_, mergeOut_.empty() ? mergeDirs_.front() : mergeOut_,
                                          std::cout, std::cerr);
    // Checks the two options in turn and names the first one missing, so leaving out both reports
    // --levels.
    for (const auto& [option, name] :
         {std::pair{economyLevels_, "--levels"}, std::pair{economyOut_, "--out"}})
        if (!*option) {
            ratshot::PrintError(std::cerr, std::string(name) + " is required");
            return 2;
        }
    if (!shard_.empty()) {
        int k = 0, n = 0;
        char rest = 0;
        // The trailing %c catches leftover characters, so exactly two conversions mean a clean
        // K/N: "2/4" gives 2, "2/4x" gives 3 and "2" gives 1. Of the well-formed ones, 0/4 and 5/4
        // fall to the range tests.
        if (std::sscanf(shard_.c_str(), "%d/%d%c", &k, &n, &rest) != 2 || n < 1 || k < 1 || k > n) {
            ratshot::PrintError(std::cerr, "--shard " + Quoted(shard_) + ": must be K/N with 1 <= K <= N");
            return 2;
        }
        if (!*economyPlayers_) {
            ratshot::PrintError(std::cerr, "--shard needs --players");
            return 2;
        }
        many_.shard = k;
        many_.shards = n;
    }
    if (*economyPlayers_) {
        // Emptied first so that only the names from --profile are played, whatever the list held
        // by default.
        many_.profiles.clear();
        std::string name;
        // The added comma ends the last name, so no extra step is needed after the loop. Empty
        // names are dropped: "a,,b" yields a and b.
        for (const char c : economyProfiles_ + ",") {
            if (c != ',') {
                name += c;
            } else if (!name.empty()) {
                many_.profiles.push_back(name);
                name.clear();
            }
        }
        // Done only now because parsing fills economy_, not many_.run: the seed, ads, content and
        // output folder reach the many-player run through this assignment. The profile names
        // travel in many_.profiles instead.
        many_.run = economy_;
        return ratshot::RunEconomyPlayers(many_, std::cout, std::cerr);
    }
    // The split into names happens only with --players. Here the whole text is taken as one name,
    // so a comma is reported instead of being looked up as part of it.
    if (economyProfiles_.find(',') != std::string::npos) {
        ratshot::PrintError(std::cerr,
                            "--profile " + Quoted(economyProfiles_) + ": several profiles need --players");
        return 2;
    }
    economy_.profile = economyProfiles_;
    return ratshot::RunEconomy(economy_, std::cout, std::cerr);
}

int Commands::Run() {
    // True when the chosen command reads a pack and the user named none. The demo is absent
    // because it takes no pack folder.
    const bool wantsDefaultPack = (*validateCmd_ && !*validateDir_) || (*autoplayCmd_ && !*playContent_) ||
                                  (*economyCmd_ && !*economyContent_) || (*playCmd_ && !*windowContent_) ||
                                  (*shotCmd_ && !*shotContent_);
    // Tested before any dispatch, so no command starts with an empty folder name. A missing
    // default pack does not matter when the user gave a folder.
    if (wantsDefaultPack && defaultPack_.found.empty()) {
        ratshot::PrintError(std::cerr, ratshot::NoDefaultPackMessage(
                                           defaultPack_, *validateCmd_ ? "validate DIR" : "--content DIR"));
        return 1;
    }
    if (*playCmd_) {
        // The result can be ignored: a typed size has already passed the same ParseSize in the
        // option's check, and the default 1280x720 lies within the 16 to 8192 limits.
        ratshot::ParseSize(windowSize_, window_.width, window_.height);
        return ratshot::RunPlay(window_, std::cout, std::cerr);
    }
    if (*shotCmd_) {
        ratshot::ParseSize(shotSize_, shot_.width, shot_.height);
        return ratshot::RunShot(shot_, std::cout, std::cerr);
    }
    if (*validateCmd_) return RunValidate();
    if (*economyCmd_) return RunEconomyCommand();
    if (*autoplayCmd_) {
        // The parser fills a word while the autoplay options hold an outcome, so it is translated
        // here. The economy command passes its ads setting on as parsed.
        play_.ads = AdOutcomeOf(playAds_);
        // A run asked for a number of levels ends after them, however long they take.
        if (*playLevels_ && !*playSeconds_) play_.seconds = 0;
        return ratshot::RunAutoplay(play_, std::cout, std::cerr);
    }
    if (*demoCmd_) return ratshot::RunEngineDemo(demo_, std::cout);
    // The parser insists on a command and each one is handled above, so this only completes the
    // function.
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Commands commands;
    // The test asks whether a status is present, not whether it is nonzero: --help yields 0 and
    // still ends the program here.
    if (const std::optional<int> status = commands.Parse(argc, argv)) return *status;
    return commands.Run();
}
