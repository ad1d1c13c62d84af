#pragma once
// Background scene loading. A load is spread over a few frames; its progress climbs to 0.9 and
// stays there while activation is held back. Once activation is allowed, the loaded scene replaces
// the others at the start of a frame: it becomes the active scene, its objects are created, and
// every other scene is unloaded at the end of that frame.
//
//     SceneLoading loading(engine, resources);  // one per engine, before any load is asked for
//     auto op = SceneLoading::LoadSceneAsync("SampleScene");
//     op->SetAllowSceneActivation(false);
//     ... later, when a loading bar has caught up:
//     op->SetAllowSceneActivation(true);
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/engine_loop.hpp"

namespace Platform {

class Resources;

class SceneLoadOperation {
  public:
    explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    const std::string& sceneName() const { return sceneName_; }
    // 0..1; at most 0.9 until the scene has been activated.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // True when the load ended without a scene (the file is missing or broken; the log says why).
    bool failed() const { return failed_; }
    // Allowed by default, as a load is normally meant to finish.
    bool allowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    // The activated scene once done, until that scene is unloaded in turn.
    Scene* scene() const { return scene_; }

  private:
    friend class SceneLoading;
    std::string sceneName_;
    float progress_ = 0.0f;
    int framesDone_ = 0;
    bool allowActivation_ = true;
    bool done_ = false;
    bool failed_ = false;
    Scene* scene_ = nullptr;
};

class SceneLoading final : public EngineSystem {
  public:
    // Hooks into `engine` and enters its record of services; it must die before the engine.
    SceneLoading(Engine& engine, Resources& resources);
    ~SceneLoading() override;
    SceneLoading(const SceneLoading&) = delete;
    SceneLoading& operator=(const SceneLoading&) = delete;

    // The loader of the current engine; throws ServiceMissingError when none is installed.
    static SceneLoading& Current();
    // Starts loading `name` with the current loader.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);

    std::shared_ptr<SceneLoadOperation> Begin(std::string_view name);
    // Frames a load takes to reach 0.9 (at least 1; 3 unless set).
    void SetLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }
    int pendingCount() const { return static_cast<int>(queue_.size()); }

    void OnPhase(EnginePhase phase, const TimeState& time) override;

  private:
    void Advance(SceneLoadOperation& op);
    void Activate(SceneLoadOperation& op);

    Engine& engine_;
    Resources& resources_;
    std::deque<std::shared_ptr<SceneLoadOperation>> queue_;  // loads run one at a time, in order
    int loadFrames_ = 3;
};

}  // namespace Platform
