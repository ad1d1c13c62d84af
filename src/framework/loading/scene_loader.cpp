/*
 * Starts loading as soon as the component wakes, then advances the bar once per frame until the
 * operation is done.
 */
#include "framework/loading/scene_loader.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/scene/scene_loading.hpp"

void SceneLoader::Awake() {
    StartCoroutine(LoadAsync());
}

void SceneLoader::SetFill(float value) {
    if (targetFillImage) targetFillImage->SetFillAmount(value);
}

Platform::Routine SceneLoader::LoadAsync() {
    SetFill(0.0f);
    operation_ = Platform::SceneLoading::LoadSceneAsync(kGameSceneName);
    // Held back so that a fast load cannot switch scenes while the bar is still short.
    operation_->SetAllowSceneActivation(false);
    shownProgress_ = 0.0f;
    while (!operation_->isDone()) {
        shownProgress_ =
            Platform::Mathf::MoveTowards(shownProgress_, operation_->progress(), Platform::Time::deltaTime());
        SetFill(shownProgress_);
        // Activation is released at 0.9, and the bar jumps to full.
        if (shownProgress_ >= 0.9f) {
            SetFill(1.0f);
            operation_->SetAllowSceneActivation(true);
        }
        co_await Platform::NextFrame{};
    }
}
