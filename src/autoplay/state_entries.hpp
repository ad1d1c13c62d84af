#pragma once
// Hears the game enter each of its states and says which, by the state's name ("MainMenu",
// "Gameplay", "Pause", "CutScene", "LevelSuccess", "LevelFailed"): what a report of a run, or the
// last thing seen before a stall, tells of the game's flow.
#include <functional>
#include <vector>

#include "platform/core/event.hpp"

namespace Autoplay {

class StateEntries {
  public:
    using Heard = std::function<void(const char* state)>;

    StateEntries() = default;
    StateEntries(const StateEntries&) = delete;
    StateEntries& operator=(const StateEntries&) = delete;

    // Subscribes to the entry of every game state; the state instances must exist.
    void Watch(Heard heard);
    void Unwatch() { watched_.clear(); }

  private:
    Heard heard_;
    std::vector<Platform::Connection> watched_;
};

}  // namespace Autoplay
