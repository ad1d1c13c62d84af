/*
 * Boots the game and reports how levels end. Awake configures the frame loop and builds the
 * managers, Start selects the main menu, and from then on the engine's ticks go to the state
 * machine. Both level endings go through ReportEnd, which switches the state and sends one
 * analytics event.
 */
#include "framework/startup/game_brain.hpp"

#include <string>

#include "framework/analytics_events.hpp"
#include "framework/level/level_brain.hpp"
#include "framework/pool/pool_brain.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/sounds/sound_brain.hpp"
#include "framework/states/states.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/analytics.hpp"
#include "shooting/weapons/weapons_brain.hpp"

namespace Vantor::Core {

void GameBrain::Awake() {
    Platform::Analytics::Current().Initialize();
    Platform::Application::SetVSyncCount(0);
    Platform::Application::SetTargetFrameRate(60);
    Platform::Engine::Current().settings().multiTouchEnabled = false;

    // Pool objects may play sounds when created, and the first level reads the pools and the
    // equipped weapon while its content is created.
    Sounds::SoundBrain::Instance()->InitializeBrain();
    Pool::PoolBrain::Instance()->InitializeBrain();
    WeaponsBrain::Instance()->InitializeBrain();
    Level::LevelBrain::Instance()->InitializeBrain();
}

void GameBrain::Start() {
    // Only selects the state; its Enter runs from the first UpdateState.
    _stateBrain.SetState(States::MainMenuState::Instance());
}

void GameBrain::Update() {
    _stateBrain.UpdateState();
}
void GameBrain::FixedUpdate() {
    _stateBrain.FixedUpdateState();
}
void GameBrain::LateUpdate() {
    _stateBrain.LateUpdateState();
}

void GameBrain::SuccessLevel() {
    ReportEnd(States::LevelSuccessState::Instance(), true);
}
void GameBrain::FailLevel() {
    ReportEnd(States::LevelFailedState::Instance(), false);
}

void GameBrain::ReportEnd(States::State* endState, bool success) {
    // The old state's exit handlers run inside this call, so the level number and start time below
    // are read after them.
    _stateBrain.SetState(endState);
    const std::string levelName = FrameworkEvents::Level(PrefsBrain::LevelNumber());
    Platform::Ref<Level::LevelBrain> levelBrain = Level::LevelBrain::Instance();
    // Whole seconds with the fraction dropped: a level started at 10.0 and ended at 52.7 reports
    // 42.
    const int elapsed = static_cast<int>(Platform::Time::time() - levelBrain->startTime);
    Platform::Analytics::Current().ProgressionEvent(
        success ? Platform::ProgressionStatus::Complete : Platform::ProgressionStatus::Fail, levelName, "",
        elapsed);
    levelBrain->startTime = 0.0f;
}

}  // namespace Vantor::Core
