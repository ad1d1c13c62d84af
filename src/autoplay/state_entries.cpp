/*
 * Passes the entry event of each game state named below to one listener. The connections are kept
 * together in one list, so a new Watch drops the earlier ones.
 */
#include "autoplay/state_entries.hpp"

#include "framework/states/states.hpp"

namespace Autoplay {

void StateEntries::Watch(Heard heard) {
    using namespace Vantor::Core::States;
    heard_ = std::move(heard);
    watched_.clear();
    const auto watch = [this](Vantor::Core::StateHandler& event, const char* state) {
        // The name is captured as a bare pointer, which holds because string literals are passed.
        watched_.push_back(event.Add(this, state, [this, state] { heard_(state); }));
    };
    watch(MainMenuState::Instance()->MainMenu_OnEntered, "MainMenu");
    watch(GamePlayState::Instance()->Gameplay_OnEntered, "Gameplay");
    watch(PauseState::Instance()->Pause_OnEntered, "Pause");
    watch(CutSceneState::Instance()->CutScene_OnEntered, "CutScene");
    watch(LevelSuccessState::Instance()->LevelSuccess_OnEntered, "LevelSuccess");
    watch(LevelFailedState::Instance()->LevelFailed_OnEntered, "LevelFailed");
}

}  // namespace Autoplay
