// ratshot: the game's command-line program.
#include <CLI/CLI.hpp>

#include <iostream>

#include "autoplay.hpp"
#include "demo.hpp"
#include "game_types.hpp"
#include "platform/content/validate.hpp"

int main(int argc, char** argv) {
    CLI::App app{"ratshot: a first-person rat shooting game, run headless"};
    app.require_subcommand(1);

    ratshot::DemoOptions demo;
    auto* demoCmd = app.add_subcommand("demo", "Run the engine demo");
    demoCmd->add_option("--seconds", demo.seconds, "Simulated seconds to run")->check(CLI::PositiveNumber);
    demoCmd->add_option("--seed", demo.seed, "Random seed");

    ratshot::AutoplayOptions play;
    play.contentDir = RATSHOT_DEFAULT_CONTENT;
    auto* autoplayCmd = app.add_subcommand("autoplay", "Play the game headless with the autoplay bot");
    autoplayCmd->add_option("--seconds", play.seconds, "Simulated seconds to run (0: until interrupted)")
        ->check(CLI::NonNegativeNumber);
    autoplayCmd->add_option("--seed", play.seed, "Random seed");
    autoplayCmd->add_option("--save", play.savePath, "Save file")->capture_default_str();
    autoplayCmd->add_flag("--fresh", play.fresh, "Start a new save, keeping the old one beside it renamed");
    autoplayCmd->add_option("--content", play.contentDir, "Content pack folder")->capture_default_str();
    autoplayCmd->add_option("--scene", play.scene, "Scene to boot")->capture_default_str();
    autoplayCmd->add_option("--analytics", play.analyticsPath,
                            "Write every analytics event to FILE as JSON lines");

    std::string packDir = RATSHOT_DEFAULT_CONTENT;
    auto* validateCmd = app.add_subcommand("validate", "Check a content pack and print every error");
    validateCmd->add_option("dir", packDir, "Content pack folder (default: the default pack)");

    CLI11_PARSE(app, argc, argv);
    if (*validateCmd) {
        ratshot::RegisterGameTypes();
        return Platform::RunValidate(packDir, std::cout);
    }
    if (*autoplayCmd) return ratshot::RunAutoplay(play, std::cout, std::cerr);
    if (*demoCmd) return ratshot::RunEngineDemo(demo, std::cout);
    return 0;
}
