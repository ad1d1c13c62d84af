// The game on the engine layer: its types registered, the pack's loading scene booted on a memory
// save, and five seconds of frames run. Nobody touches the screen, so the first level waits.
#include <iostream>

#include "game_types.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/runtime/runtime.hpp"
#include "progression/coins/money_brain.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: game_boot PACK_DIR (the installed PREFIX/share/ratshot/content)\n";
        return 2;
    }
    ratshot::RegisterGameTypes();
    Platform::Runtime runtime({.contentDir = argv[1]});  // no save path: a memory save
    if (!runtime.LoadScene("LoadingScene")) {
        std::cerr << "game_boot: the pack has no scene \"LoadingScene\"\n";
        return 1;
    }
    runtime.Run(5.0);
    const MoneyBrain* money = Platform::FindObjectOfType<MoneyBrain>();
    std::cout << "after " << Platform::Time::frameCount() << " frames: "
              << (money ? std::to_string(money->CurrentMoney()) + " coins"
                        : std::string("no coin balance yet"))
              << '\n';
    return 0;
}
