// ratshot: the game's command-line program.
#include <CLI/CLI.hpp>

#include <iostream>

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

    // Until the game boots, the main job runs the engine demo.
    auto* autoplayCmd = app.add_subcommand("autoplay", "Play the game headless with the autoplay bot");
    autoplayCmd->add_option("--seconds", demo.seconds, "Simulated seconds to run")
        ->check(CLI::PositiveNumber);
    autoplayCmd->add_option("--seed", demo.seed, "Random seed");

    std::string packDir = RATSHOT_DEFAULT_CONTENT;
    auto* validateCmd = app.add_subcommand("validate", "Check a content pack and print every error");
    validateCmd->add_option("dir", packDir, "Content pack folder (default: the default pack)");

    CLI11_PARSE(app, argc, argv);
    if (*validateCmd) {
        ratshot::RegisterGameTypes();
        return Platform::RunValidate(packDir, std::cout);
    }
    if (*demoCmd || *autoplayCmd) return ratshot::RunEngineDemo(demo, std::cout);
    return 0;
}
