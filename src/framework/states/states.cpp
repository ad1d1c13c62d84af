#include "framework/states/states.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace Vantor::Core::States {

namespace {
template <class T>
T* InstanceOf() {
    if (!detail::InstanceSlot<T>::value) T::Create();
    return detail::InstanceSlot<T>::value.get();
}
}  // namespace

void ResetStateInstances() {
    detail::InstanceSlot<MainMenuState>::value.reset();
    detail::InstanceSlot<GamePlayState>::value.reset();
    detail::InstanceSlot<PauseState>::value.reset();
    detail::InstanceSlot<CutSceneState>::value.reset();
    detail::InstanceSlot<LevelSuccessState>::value.reset();
    detail::InstanceSlot<LevelFailedState>::value.reset();
}

// ---- main menu ----

MainMenuState* MainMenuState::Instance() {
    return InstanceOf<MainMenuState>();
}
std::shared_ptr<MainMenuState> MainMenuState::Create() {
    std::shared_ptr<MainMenuState> s(new MainMenuState());
    detail::InstanceSlot<MainMenuState>::Claim(s);
    return s;
}
void MainMenuState::BeforeEnter() {
    MainMenu_OnBeforeEntered.Invoke();
}
void MainMenuState::Enter() {
    isStateEntered = true;
    BeforeEnter();
    MainMenu_OnEntered.Invoke();
}
void MainMenuState::FixedExecute() {
    MainMenu_OnFixedExecuted.Invoke();
}
void MainMenuState::Execute() {
    if (!isStateEntered) Enter();
    MainMenu_OnExecuted.Invoke();
}
void MainMenuState::LateExecute() {
    MainMenu_OnLateExecuted.Invoke();
}
void MainMenuState::Exit() {
    MainMenu_OnExited.Invoke();
    isStateEntered = false;
}

// ---- gameplay ----

GamePlayState* GamePlayState::Instance() {
    return InstanceOf<GamePlayState>();
}
std::shared_ptr<GamePlayState> GamePlayState::Create() {
    std::shared_ptr<GamePlayState> s(new GamePlayState());
    detail::InstanceSlot<GamePlayState>::Claim(s);
    return s;
}
void GamePlayState::BeforeEnter() {
    Gameplay_OnBeforeEntered.Invoke();
}
void GamePlayState::Enter() {
    isStateEntered = true;
    BeforeEnter();
    Gameplay_OnEntered.Invoke();
}
void GamePlayState::FixedExecute() {
    Gameplay_OnFixedExecuted.Invoke();
}
void GamePlayState::Execute() {
    if (!isStateEntered) Enter();
    Gameplay_OnExecuted.Invoke();
}
void GamePlayState::LateExecute() {
    Gameplay_OnLateExecuted.Invoke();
}
// The entered flag survives: coming back from pause, a cut-scene or the store is not a new entry.
void GamePlayState::Exit() {
    Gameplay_OnExited.Invoke();
}

// ---- pause ----

PauseState* PauseState::Instance() {
    return InstanceOf<PauseState>();
}
std::shared_ptr<PauseState> PauseState::Create() {
    std::shared_ptr<PauseState> s(new PauseState());
    detail::InstanceSlot<PauseState>::Claim(s);
    return s;
}
void PauseState::BeforeEnter() {
    Pause_OnBeforeEntered.Invoke();
}
void PauseState::Enter() {
    isStateEntered = true;
    BeforeEnter();
    Platform::Time::SetTimeScale(0.0f);
    Pause_OnEntered.Invoke();
}
void PauseState::FixedExecute() {
    Pause_OnFixedExecuted.Invoke();
}
void PauseState::Execute() {
    if (!isStateEntered) Enter();
    Pause_OnExecuted.Invoke();
}
void PauseState::LateExecute() {
    Pause_OnLateExecuted.Invoke();
}
void PauseState::Exit() {
    Platform::Log::Info("Pause Exit");
    Platform::Time::SetTimeScale(1.0f);
    Pause_OnExited.Invoke();
    isStateEntered = false;
}

// ---- cut-scene ----

CutSceneState* CutSceneState::Instance() {
    return InstanceOf<CutSceneState>();
}
std::shared_ptr<CutSceneState> CutSceneState::Create() {
    std::shared_ptr<CutSceneState> s(new CutSceneState());
    detail::InstanceSlot<CutSceneState>::Claim(s);
    return s;
}
void CutSceneState::BeforeEnter() {
    CutScene_OnBeforeEntered.Invoke();
}
void CutSceneState::Enter() {
    BeforeEnter();
    isStateEntered = true;
    CutScene_OnEntered.Invoke();
}
void CutSceneState::FixedExecute() {
    CutScene_OnFixedExecuted.Invoke();
}
void CutSceneState::Execute() {
    if (!isStateEntered) Enter();
    CutScene_OnExecuted.Invoke();
}
void CutSceneState::LateExecute() {
    CutScene_OnLateExecuted.Invoke();
}
void CutSceneState::Exit() {
    CutScene_OnExited.Invoke();
    isStateEntered = false;
}

// ---- level success ----

LevelSuccessState* LevelSuccessState::Instance() {
    return InstanceOf<LevelSuccessState>();
}
std::shared_ptr<LevelSuccessState> LevelSuccessState::Create() {
    std::shared_ptr<LevelSuccessState> s(new LevelSuccessState());
    detail::InstanceSlot<LevelSuccessState>::Claim(s);
    return s;
}
void LevelSuccessState::BeforeEnter() {
    LevelSuccess_OnBeforeEntered.Invoke();
}
void LevelSuccessState::Enter() {
    isStateEntered = true;
    BeforeEnter();
    LevelSuccess_OnEntered.Invoke();
}
void LevelSuccessState::FixedExecute() {
    LevelSuccess_OnFixedExecuted.Invoke();
}
void LevelSuccessState::Execute() {
    if (!isStateEntered) Enter();
    LevelSuccess_OnExecuted.Invoke();
}
void LevelSuccessState::LateExecute() {
    LevelSuccess_OnLateExecuted.Invoke();
}
void LevelSuccessState::Exit() {
    LevelSuccess_OnExited.Invoke();
    isStateEntered = false;
}

// ---- level failed ----

LevelFailedState* LevelFailedState::Instance() {
    return InstanceOf<LevelFailedState>();
}
std::shared_ptr<LevelFailedState> LevelFailedState::Create() {
    std::shared_ptr<LevelFailedState> s(new LevelFailedState());
    detail::InstanceSlot<LevelFailedState>::Claim(s);
    return s;
}
void LevelFailedState::BeforeEnter() {
    LevelFailed_OnBeforeEntered.Invoke();
}
void LevelFailedState::Enter() {
    isStateEntered = true;
    BeforeEnter();
    LevelFailed_OnEntered.Invoke();
}
void LevelFailedState::FixedExecute() {
    LevelFailed_OnFixedExecuted.Invoke();
}
void LevelFailedState::Execute() {
    if (!isStateEntered) Enter();
    LevelFailed_OnExecuted.Invoke();
}
void LevelFailedState::LateExecute() {
    LevelFailed_OnLateExecuted.Invoke();
}
void LevelFailedState::Exit() {
    LevelFailed_OnExited.Invoke();
    isStateEntered = false;
}

}  // namespace Vantor::Core::States
