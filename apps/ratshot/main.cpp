// ratshot: the game's command-line program.
#include <CLI/CLI.hpp>

#include <cmath>
#include <iostream>
#include <map>
#include <string>

#include "autoplay.hpp"
#include "demo.hpp"
#include "economy.hpp"
#include "game_types.hpp"
#include "platform/content/validate.hpp"
#include "view_commands.hpp"

namespace {

// The longest run of simulated time an option may ask for (about eleven days): the frame count
// derived from it must stay far inside a 64-bit integer.
constexpr double kMaxSeconds = 1e6;

// Simulated seconds: finite, from `min` (0 or more) to kMaxSeconds; NaN fails every comparison, so
// it is refused by name rather than slipping through a range check.
CLI::Validator SecondsIn(double min, bool allowZero) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0;
            if (!CLI::detail::lexical_cast(text, value)) return "'" + text + "' is not a number of seconds";
            if (!std::isfinite(value)) return "the seconds must be a finite number, got " + text;
            if (value < min || (!allowZero && value == 0) || value > kMaxSeconds)
                return "the seconds must be " + std::string(allowZero ? "from 0" : "more than 0") + " to " +
                       std::to_string(static_cast<long long>(kMaxSeconds)) + ", got " + text;
            return {};
        },
        allowZero ? "SECONDS in [0, 1e6]" : "SECONDS in (0, 1e6]");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"ratshot: a first-person rat shooting game, run headless"};
    app.require_subcommand(1);

    ratshot::DemoOptions demo;
    auto* demoCmd = app.add_subcommand("demo", "Run the engine demo");
    demoCmd->add_option("--seconds", demo.seconds, "Simulated seconds to run")->check(SecondsIn(0, false));
    demoCmd->add_option("--seed", demo.seed, "Random seed");

    ratshot::AutoplayOptions play;
    play.contentDir = RATSHOT_DEFAULT_CONTENT;
    auto* autoplayCmd = app.add_subcommand("autoplay", "Play the game headless with the autoplay bot");
    autoplayCmd->add_option("--seconds", play.seconds, "Simulated seconds to run (0: until interrupted)")
        ->check(SecondsIn(0, true));
    autoplayCmd->add_option("--seed", play.seed, "Random seed");
    autoplayCmd->add_option("--save", play.savePath, "Save file")->capture_default_str();
    autoplayCmd->add_flag("--fresh", play.fresh, "Start a new save, keeping the old one beside it renamed");
    autoplayCmd->add_option("--content", play.contentDir, "Content pack folder")->capture_default_str();
    autoplayCmd->add_option("--scene", play.scene, "Scene to boot")->capture_default_str();
    autoplayCmd->add_option("--level", play.level, "Start a fresh run on level number N of the pack's list")
        ->check(CLI::PositiveNumber);
    const std::map<std::string, Platform::AdOutcome> adPolicies{{"accept", Platform::AdOutcome::Reward},
                                                                {"refuse", Platform::AdOutcome::Refuse},
                                                                {"none", Platform::AdOutcome::Unavailable}};
    autoplayCmd
        ->add_option("--ads", play.ads,
                     "Rewarded advertisements the bot asks for are watched (accept), refused, or unavailable "
                     "(none)")
        ->transform(CLI::CheckedTransformer(adPolicies, CLI::ignore_case))
        ->default_str("accept");
    autoplayCmd->add_option("--levels", play.levels, "End the run once N levels are finished")
        ->check(CLI::PositiveNumber);
    autoplayCmd
        ->add_option("--levels-per-day", play.levelsPerDay,
                     "Finished levels per day of the run's calendar (the real day at the start)")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    autoplayCmd->add_option("--analytics", play.analyticsPath,
                            "Write every analytics event to FILE as JSON lines");

    ratshot::EconomyOptions economy;
    economy.contentDir = RATSHOT_DEFAULT_CONTENT;
    auto* economyCmd = app.add_subcommand("economy", "Play N levels headless and chart the coin economy");
    economyCmd->add_option("--levels", economy.levels, "Levels to play")
        ->required()
        ->check(CLI::PositiveNumber);
    economyCmd->add_option("--seed", economy.seed, "Random seed");
    economyCmd
        ->add_option("--ads", economy.ads,
                     "Rewarded advertisements the bot asks for are watched (accept), refused, or unavailable "
                     "(none)")
        ->capture_default_str()
        ->check(CLI::IsMember({"accept", "refuse", "none"}));
    economyCmd
        ->add_option("--levels-per-day", economy.levelsPerDay, "Levels won per day of the daily calendar")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    economyCmd->add_option("--content", economy.contentDir, "Content pack folder")->capture_default_str();
    economyCmd->add_option("--out", economy.outDir, "Folder for economy.json and economy.svg")->required();

    std::string packDir = RATSHOT_DEFAULT_CONTENT;
    auto* validateCmd = app.add_subcommand("validate", "Check a content pack and print every error");
    validateCmd->add_option("dir", packDir, "Content pack folder (default: the default pack)");

    // The view's commands: a window to play in, pictures of a headless run.
    const auto sizeCheck = CLI::Validator(
        [](std::string& text) -> std::string {
            int w = 0, h = 0;
            return ratshot::ParseSize(text, w, h) ? ""
                                                  : "the size must be WIDTHxHEIGHT (16 to 8192), got " + text;
        },
        "WxH");
    ratshot::PlayOptions window;
    window.contentDir = RATSHOT_DEFAULT_CONTENT;
    std::string windowSize = "1280x720";
    auto* playCmd = app.add_subcommand("play", "Play the game in a window, the mouse as the finger");
    playCmd->add_option("--level", window.level, "Start a fresh run on level number N of the pack's list")
        ->check(CLI::PositiveNumber);
    playCmd->add_flag("--bot", window.bot, "Let the autoplay bot play, at real speed");
    playCmd->add_option("--save", window.savePath, "Save file")->capture_default_str();
    playCmd->add_option("--content", window.contentDir, "Content pack folder")->capture_default_str();
    playCmd->add_option("--size", windowSize, "Window size")->capture_default_str()->check(sizeCheck);
    playCmd->add_option("--seed", window.seed, "Random seed");

    ratshot::ShotOptions shot;
    shot.contentDir = RATSHOT_DEFAULT_CONTENT;
    std::string shotSize = "1280x720";
    auto* shotCmd =
        app.add_subcommand("shot", "Run the game headless and write what the screen shows as PNG");
    shotCmd->add_option("--level", shot.level, "Start on level number N of the pack's list")
        ->check(CLI::PositiveNumber);
    shotCmd->add_option("--at", shot.at, "Simulated seconds to run first")
        ->capture_default_str()
        ->check(SecondsIn(0, true));
    shotCmd->add_flag("--bot", shot.bot, "Let the autoplay bot play meanwhile");
    shotCmd->add_option("--every", shot.every, "A numbered picture every SECONDS up to --at")
        ->check(SecondsIn(0, false));
    shotCmd->add_option("--size", shotSize, "Picture size")->capture_default_str()->check(sizeCheck);
    shotCmd->add_option("--content", shot.contentDir, "Content pack folder")->capture_default_str();
    shotCmd->add_option("--seed", shot.seed, "Random seed");
    shotCmd->add_option("--out", shot.out, "The PNG file")->required();

    CLI11_PARSE(app, argc, argv);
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
        return Platform::RunValidate(packDir, std::cout);
    }
    if (*economyCmd) return ratshot::RunEconomy(economy, std::cout, std::cerr);
    if (*autoplayCmd) return ratshot::RunAutoplay(play, std::cout, std::cerr);
    if (*demoCmd) return ratshot::RunEngineDemo(demo, std::cout);
    return 0;
}
