/*
 * Works through a queue of scene loads, one step at the start of each frame. Begin puts an
 * operation in the queue and shares it with the caller, who watches its progress and may hold back
 * activation. Advance checks the scene on the first step and paces the progress on the following
 * ones; Activate then creates the scene and sends the others away.
 */
#include "platform/scene/scene_loading.hpp"

#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"

namespace Platform {

SceneLoading::SceneLoading(Engine& engine, Resources& resources) : engine_(engine), resources_(resources) {
    EnterService(engine_.services().sceneLoading, this, "SceneLoading");
    engine_.AddSystem(this);
}

// Undoes the constructor's two steps in reverse, through engine_, which must therefore still be
// alive.
SceneLoading::~SceneLoading() {
    engine_.RemoveSystem(this);
    LeaveService(engine_.services().sceneLoading, this);
}

SceneLoading& SceneLoading::Current() {
    return CurrentService(&EngineServices::sceneLoading, "SceneLoading");
}

std::shared_ptr<SceneLoadOperation> SceneLoading::LoadSceneAsync(std::string_view name) {
    return Current().Begin(name);
}

std::shared_ptr<SceneLoadOperation> SceneLoading::Begin(std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>(std::string(name));
    queue_.push_back(op);
    return op;
}

void SceneLoading::OnPhase(EnginePhase phase, const TimeState&) {
    if (phase != EnginePhase::FrameBegin || queue_.empty()) return;
    const std::shared_ptr<SceneLoadOperation> op = queue_.front();
    Advance(*op);
    // An operation leaves the queue once it is done, whether it succeeded or failed. One whose
    // activation is held back stays at the front, and loads queued behind it wait.
    if (op->done_) queue_.pop_front();
}

void SceneLoading::Advance(SceneLoadOperation& op) {
    // With the default of 3 frames, progress reads 0.3, 0.6 and 0.9 after the first three steps.
    // If activation is allowed, it happens within that third step.
    if (op.framesDone_ < loadFrames_) {
        if (op.framesDone_ == 0) {
            // The real work: read and check the scene file. Later frames only pace the progress.
            std::string problem;
            try {
                if (!resources_.PrepareScene(op.sceneName_)) problem = "no such scene in the content pack";
            } catch (const std::exception& e) {
                problem = e.what();
            }
            if (!problem.empty()) {
                Log::Error("Scene '" + op.sceneName_ + "' couldn't be loaded: " + problem);
                // A failed check ends the operation with its progress still at 0, and OnPhase
                // drops it from the queue in the same frame.
                op.done_ = op.failed_ = true;
                return;
            }
        }
        ++op.framesDone_;
        // Exactly 0.9 once loaded: loading bars wait for progress to reach that value.
        op.progress_ = op.framesDone_ == loadFrames_
                           ? 0.9f
                           : 0.9f * static_cast<float>(op.framesDone_) / static_cast<float>(loadFrames_);
    }
    // A load held back skips the block above and comes straight here each frame until activation
    // is allowed.
    if (op.framesDone_ >= loadFrames_ && op.allowActivation_) Activate(op);
}

void SceneLoading::Activate(SceneLoadOperation& op) {
    Scene* scene = nullptr;
    try {
        scene = resources_.LoadScene(op.sceneName_, engine_);
    } catch (const std::exception& e) {
        Log::Error("Scene '" + op.sceneName_ + "' couldn't be loaded: " + e.what());
    }
    op.done_ = true;
    if (!scene) {
        op.failed_ = true;
        return;
    }
    // Reached only with a new scene in hand, so a failed activation leaves the current scenes in
    // place.
    for (const auto& other : engine_.scenes())
        if (other.get() != scene) engine_.UnloadScene(*other);
    op.scene_ = scene;
    op.progress_ = 1.0f;
}

}  // namespace Platform
