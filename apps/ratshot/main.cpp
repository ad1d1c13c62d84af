// ratshot: the game's command-line program.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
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
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0;
            if (!CLI::detail::lexical_cast(text, value)) return Quoted(text) + " is not a number of seconds";
            if (!std::isfinite(value))
                return "the seconds must be a finite number, got " + ratshot::OneLine(text);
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
    const std::string range = std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            long long value = 0;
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
    std::string list, choices;
    for (std::size_t i = 0; i < words.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
        choices += (i == 0 ? "" : "|") + words[i];
    }
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            std::string lower = text;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (std::find(words.begin(), words.end(), lower) == words.end())
                return Quoted(text) + " is not one of " + list;
            text = lower;
            return {};
        },
        "{" + choices + "}");
}

Platform::AdOutcome AdOutcomeOf(const std::string& word) {
    if (word == "refuse") return Platform::AdOutcome::Refuse;
    if (word == "none") return Platform::AdOutcome::Unavailable;
    return Platform::AdOutcome::Reward;
}

constexpr const char* kAdsHelp =
    "Rewarded advertisements the bot asks for are watched (accept), refused (refuse) or unavailable (none)";

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"ratshot: a first-person rat shooting game, run headless"};
    app.require_subcommand(1);
    app.set_version_flag("--version",
                         std::string("ratshot ") + RATSHOT_VERSION + " (commit " + RATSHOT_COMMIT + ")",
                         "Print the version and the commit it was built from, and exit");

    ratshot::DemoOptions demo;
    auto* demoCmd = app.add_subcommand("demo", "Run the engine demo");
    demoCmd->add_option("--seconds", demo.seconds, "Simulated seconds to run")
        ->capture_default_str()
        ->check(SecondsIn(0, false));
    demoCmd->add_option("--seed", demo.seed, "Random seed")->capture_default_str();

    // The default pack lies beside the program; a command that needs it and is not given --content
    // is refused, naming where it looked, only when none is there.
    const ratshot::DefaultPack defaultPack = ratshot::FindDefaultPack();
    const std::string defaultPackDir = defaultPack.found.string();
    const std::string noPack = "none found";

    ratshot::AutoplayOptions play;
    play.contentDir = defaultPackDir;
    std::string playAds = "accept";
    auto* autoplayCmd = app.add_subcommand("autoplay", "Play the game headless with the autoplay bot");
    auto* playSeconds =
        autoplayCmd
            ->add_option(
                "--seconds", play.seconds,
                "Simulated seconds to run (0: until interrupted); with --levels and no --seconds, no "
                "limit")
            ->capture_default_str()
            ->check(SecondsIn(0, true));
    autoplayCmd->add_option("--seed", play.seed, "Random seed")
        ->capture_default_str()
        ->check(WholeIn(0, UINT32_MAX));
    autoplayCmd->add_option("--save", play.savePath, "Save file, created when missing")
        ->capture_default_str();
    autoplayCmd->add_flag("--fresh", play.fresh, "Start a new save, keeping the old one beside it renamed");
    auto* playContent = autoplayCmd->add_option("--content", play.contentDir, "Content pack folder")
                            ->default_str(defaultPack.found.empty() ? noPack : defaultPackDir);
    autoplayCmd->add_option("--scene", play.scene, "Scene to boot")->capture_default_str();
    autoplayCmd
        ->add_option("--level", play.level,
                     "Start a fresh run on level number N of the pack's list (default: the save's level)")
        ->check(WholeIn(1, INT_MAX));
    autoplayCmd->add_option("--ads", playAds, kAdsHelp)
        ->capture_default_str()
        ->check(OneOf({"accept", "refuse", "none"}));
    auto* playLevels = autoplayCmd
                           ->add_option("--levels", play.levels,
                                        "End the run once N levels are finished (default: no level limit)")
                           ->check(WholeIn(1, INT_MAX));
    autoplayCmd
        ->add_option("--levels-per-day", play.levelsPerDay,
                     "Finished levels per day of the run's calendar, which starts on the real day or on the "
                     "save's last daily claim, whichever is later (default: the profile's)")
        ->check(WholeIn(1, INT_MAX));
    autoplayCmd
        ->add_option("--profile", play.profile,
                     "The player profile the bot plays, by name, from the pack's Player Profiles")
        ->capture_default_str();
    autoplayCmd->add_option("--analytics", play.analyticsPath,
                            "Write every analytics event to FILE as JSON lines (default: none)");
    autoplayCmd->add_flag("--verbose", play.verbose, "Also print the game's debug log lines");

    ratshot::EconomyOptions economy;
    economy.contentDir = defaultPackDir;
    auto* economyCmd = app.add_subcommand("economy", "Play N levels headless and chart the coin economy");
    auto* economyLevels = economyCmd->add_option("--levels", economy.levels, "Levels to play (required)")
                              ->check(WholeIn(1, INT_MAX));
    economyCmd->add_option("--seed", economy.seed, "Random seed")
        ->capture_default_str()
        ->check(WholeIn(0, UINT32_MAX));
    economyCmd->add_option("--ads", economy.ads, kAdsHelp)
        ->capture_default_str()
        ->check(OneOf({"accept", "refuse", "none"}));
    economyCmd
        ->add_option("--levels-per-day", economy.levelsPerDay,
                     "Levels won per day of the daily calendar (default: the profile's)")
        ->check(WholeIn(1, INT_MAX));
    ratshot::EconomyPlayersOptions many;
    std::string economyProfiles = "perfect";
    auto* economyPlayers =
        economyCmd
            ->add_option("--players", many.players,
                         "Play N players of each profile, each on its own fresh save and seed (the seed, the "
                         "seed + 1, ...), and report the spread")
            ->check(WholeIn(1, 10000000));
    economyCmd
        ->add_option("--profile", economyProfiles,
                     "The player profiles, by name, comma-separated (with --players; otherwise one)")
        ->capture_default_str();
    economyCmd
        ->add_option("--jobs", many.jobs, "Workers playing at the same time (default: the machine's cores)")
        ->check(WholeIn(1, 4096));
    std::string shard;
    economyCmd->add_option("--shard", shard,
                           "K/N: play only the K-th of N slices of the players and write "
                           "economy-part-K-of-N.json (with --players); `economy merge` combines the parts");
    std::vector<std::string> mergeDirs;
    std::string mergeOut;
    auto* mergeCmd = economyCmd->add_subcommand(
        "merge", "Combine the parts of a sharded run into the report one run would write");
    mergeCmd->add_option("dirs", mergeDirs, "Folders holding economy-part-*.json")->required();
    mergeCmd->add_option("--out", mergeOut, "Folder for the report (default: the first folder)");
    // A worker of a many-player run, started by the program itself: one player's rows to FILE.
    economyCmd->add_option("--worker", economy.workerFile)->group("");
    auto* economyContent = economyCmd->add_option("--content", economy.contentDir, "Content pack folder")
                               ->default_str(defaultPack.found.empty() ? noPack : defaultPackDir);
    auto* economyOut = economyCmd->add_option(
        "--out", economy.outDir, "Folder for economy.json and economy.svg, created when missing (required)");

    std::string packDir = defaultPackDir;
    auto* validateCmd = app.add_subcommand("validate", "Check a content pack and print every error");
    auto* validateDir =
        validateCmd->add_option("dir", packDir, "Content pack folder (default: the default pack)");
    bool validatePlay = false;
    validateCmd->add_flag("--play", validatePlay, "Then let the bot win each level of the pack");

    // The view's commands: a window to play in, pictures of a headless run.
    const auto sizeCheck = CLI::Validator(
        [](std::string& text) -> std::string {
            int w = 0, h = 0;
            return ratshot::ParseSize(text, w, h) ? ""
                                                  : "the size must be WIDTHxHEIGHT (16 to 8192), got " + text;
        },
        "WxH");
    ratshot::PlayOptions window;
    window.contentDir = defaultPackDir;
    std::string windowSize = "1280x720";
    auto* playCmd = app.add_subcommand("play", "Play the game in a window, the mouse as the finger");
    playCmd->add_option("--level", window.level, "Start a fresh run on level number N of the pack's list")
        ->check(WholeIn(1, INT_MAX));
    playCmd->add_flag("--bot", window.bot, "Let the autoplay bot play, at real speed");
    playCmd->add_option("--save", window.savePath, "Save file")->capture_default_str();
    auto* windowContent = playCmd->add_option("--content", window.contentDir, "Content pack folder")
                              ->default_str(defaultPack.found.empty() ? noPack : defaultPackDir);
    playCmd->add_option("--size", windowSize, "Window size")->capture_default_str()->check(sizeCheck);
    playCmd->add_option("--seed", window.seed, "Random seed")
        ->capture_default_str()
        ->check(WholeIn(0, UINT32_MAX));

    ratshot::ShotOptions shot;
    shot.contentDir = defaultPackDir;
    std::string shotSize = "1280x720";
    auto* shotCmd =
        app.add_subcommand("shot", "Run the game headless and write what the screen shows as PNG");
    shotCmd->add_option("--level", shot.level, "Start on level number N of the pack's list")
        ->check(WholeIn(1, INT_MAX));
    shotCmd->add_option("--at", shot.at, "Simulated seconds to run first")
        ->capture_default_str()
        ->check(SecondsIn(0, true));
    shotCmd->add_flag("--bot", shot.bot, "Let the autoplay bot play meanwhile");
    shotCmd->add_option("--every", shot.every, "A numbered picture every SECONDS up to --at")
        ->check(SecondsIn(0, false));
    shotCmd->add_option("--size", shotSize, "Picture size")->capture_default_str()->check(sizeCheck);
    auto* shotContent = shotCmd->add_option("--content", shot.contentDir, "Content pack folder")
                            ->default_str(defaultPack.found.empty() ? noPack : defaultPackDir);
    shotCmd->add_option("--seed", shot.seed, "Random seed")
        ->capture_default_str()
        ->check(WholeIn(0, UINT32_MAX));
    shotCmd->add_option("--out", shot.out, "The PNG file")->required();

    // A first word that is no command is named, rather than taken for a missing one.
    if (argc > 1 && argv[1][0] != '-') {
        const std::string word = argv[1];
        const auto commands = app.get_subcommands([](CLI::App*) { return true; });
        if (std::none_of(commands.begin(), commands.end(),
                         [&](CLI::App* c) { return c->get_name() == word; })) {
            ratshot::PrintError(std::cerr,
                                "unknown command " + Quoted(word) +
                                    ": the commands are autoplay, economy, validate, demo, play and shot");
            return 2;
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
        std::string message = e.what();
        if (dynamic_cast<const CLI::RequiredError*>(&e) && !*demoCmd && !*autoplayCmd && !*economyCmd &&
            !*validateCmd && !*playCmd && !*shotCmd)
            message =
                "name a command: autoplay, economy, validate, demo, play or shot (ratshot --help says more)";
        ratshot::PrintError(std::cerr, message);
        return 2;
    }
    const bool wantsDefaultPack = (*validateCmd && !*validateDir) || (*autoplayCmd && !*playContent) ||
                                  (*economyCmd && !*economyContent) || (*playCmd && !*windowContent) ||
                                  (*shotCmd && !*shotContent);
    if (wantsDefaultPack && defaultPack.found.empty()) {
        ratshot::PrintError(std::cerr, ratshot::NoDefaultPackMessage(
                                           defaultPack, *validateCmd ? "validate DIR" : "--content DIR"));
        return 1;
    }
    if (*playCmd) {
        ratshot::ParseSize(windowSize, window.width, window.height);
        return ratshot::RunPlay(window, std::cout, std::cerr);
    }
    if (*shotCmd) {
        ratshot::ParseSize(shotSize, shot.width, shot.height);
        return ratshot::RunShot(shot, std::cout, std::cerr);
    }
    if (*validateCmd) {
        ratshot::RegisterGameTypes();  // with the game's content checks
        // The list of errors is the command's report; what it comes to is said like any refusal.
        const int status = validatePlay ? ratshot::RunValidatePlay({.contentDir = packDir}, std::cout)
                                        : Platform::RunValidate(packDir, std::cout);
        if (status != 0)
            ratshot::PrintError(
                std::cerr, packDir + (validatePlay ? ": the pack has errors or levels not won, listed above"
                                                   : ": the pack has errors, listed above"));
        return status;
    }
    if (*economyCmd) {
        if (*mergeCmd)
            return ratshot::MergeEconomyParts(mergeDirs, mergeOut.empty() ? mergeDirs.front() : mergeOut,
                                              std::cout, std::cerr);
        for (const auto& [option, name] :
             {std::pair{economyLevels, "--levels"}, std::pair{economyOut, "--out"}})
            if (!*option) {
                ratshot::PrintError(std::cerr, std::string(name) + " is required");
                return 2;
            }
        if (!shard.empty()) {
            int k = 0, n = 0;
            char rest = 0;
            if (std::sscanf(shard.c_str(), "%d/%d%c", &k, &n, &rest) != 2 || n < 1 || k < 1 || k > n) {
                ratshot::PrintError(std::cerr, "--shard " + Quoted(shard) + ": must be K/N with 1 <= K <= N");
                return 2;
            }
            if (!*economyPlayers) {
                ratshot::PrintError(std::cerr, "--shard needs --players");
                return 2;
            }
            many.shard = k;
            many.shards = n;
        }
        if (*economyPlayers) {
            many.profiles.clear();
            std::string name;
            for (const char c : economyProfiles + ",") {
                if (c != ',') {
                    name += c;
                } else if (!name.empty()) {
                    many.profiles.push_back(name);
                    name.clear();
                }
            }
            many.run = economy;
            return ratshot::RunEconomyPlayers(many, std::cout, std::cerr);
        }
        if (economyProfiles.find(',') != std::string::npos) {
            ratshot::PrintError(std::cerr,
                                "--profile " + Quoted(economyProfiles) + ": several profiles need --players");
            return 2;
        }
        economy.profile = economyProfiles;
        return ratshot::RunEconomy(economy, std::cout, std::cerr);
    }
    if (*autoplayCmd) {
        play.ads = AdOutcomeOf(playAds);
        // A run asked for a number of levels ends after them, however long they take.
        if (*playLevels && !*playSeconds) play.seconds = 0;
        return ratshot::RunAutoplay(play, std::cout, std::cerr);
    }
    if (*demoCmd) return ratshot::RunEngineDemo(demo, std::cout);
    return 0;
}
