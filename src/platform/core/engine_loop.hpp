#pragma once
// The engine: loaded scenes, the frame loop, time, routines and the record of its services
// (engine_services.hpp). The scene object model is only declared here, so that the engine's
// systems (input, audio, tweens...) do not rebuild with it; engine.hpp adds the scene-wide lookup.
//
// One frame, in this order:
//   1. Start of components enabled since the last frame
//   2. physics steps while the fixed-step accumulator allows: FixedUpdate, then each system's
//      FixedStep (the physics step and its trigger callbacks)
//   3. Update
//   4. routines that are due (scaled and real waits, next frame)
//   5. each system's AfterUpdate (tweens, animation)
//   6. LateUpdate
//   7. OnPostRender
//   8. end-of-frame routines
//   9. deferred destruction, scene unloading
//  10. each system's EndOfFrame (preference hand-over)
// The driver passes each frame's real duration, so a run is deterministic for a seed and input.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_services.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/safe_call.hpp"

namespace Platform {

class Scene;

struct TimeState {
    double time = 0.0;            // scaled game time since start
    double deltaTime = 0.0;       // scaled duration of this frame (of the step, during fixed steps)
    double frameDeltaTime = 0.0;  // scaled duration of this frame
    double fixedDeltaTime = 0.02;
    double fixedTime = 0.0;
    double unscaledTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double realtimeSinceStartup = 0.0;
    double maximumDeltaTime = 1.0 / 3.0;
    double timeScale = 1.0;
    double fixedAccumulator = 0.0;
    std::uint32_t frameCount = 0;
    bool inFixedStep = false;
};

struct FrameSettings {
    int targetFrameRate = -1;
    int vSyncCount = 1;
    bool multiTouchEnabled = true;
};

enum class EnginePhase { FrameBegin, FixedStep, AfterUpdate, EndOfFrame };

// A service hooked into the frame loop (physics, tweens, input, audio, preferences...).
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void OnPhase(EnginePhase phase, const TimeState& time) = 0;
    // Called for each scene object and component just before it is freed.
    virtual void OnObjectDestroyed(Object&) {}
};

class Engine {
  public:
    // `services` are the program's services (not owned; they must outlive the engine).
    explicit Engine(const EngineServices& services = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process: the most recently created one that is still alive, whatever
    // order engines die in. Current() throws InvalidOperationError when none is alive.
    static Engine& Current();
    static Engine* CurrentOrNull();

    // The record of this engine's services. Systems enter and leave it themselves; a test may
    // swap a program service (a reopened preference store) between frames.
    EngineServices& services() { return services_; }
    const EngineServices& services() const { return services_; }

    // Scenes. Objects created without a parent go to the active scene.
    Scene& activeScene();
    Scene& CreateScene(std::string name);
    void SetActiveScene(Scene& scene);
    // Unloads at the end of the frame: the scene's objects are destroyed.
    void UnloadScene(Scene& scene);
    // Destroys every scene now, with the objects' destruction callbacks: lets a program tear the
    // game down while the services its components use are still alive.
    void DestroyAllScenes();
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }

    // Runs one frame of `realDelta` seconds.
    void Step(double realDelta);
    // Runs frames of `frameDelta` until `seconds` of real time have passed.
    void Run(double seconds, double frameDelta = 1.0 / 60.0);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    FrameSettings& settings() { return settings_; }

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    // Routines.
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component& owner);
    bool IsRoutineRunning(RoutineHandle handle) const;
    int routineCount() const;
    // Makes room for `more` small routines (frames up to 256 bytes) running at once beyond those
    // running now, so that starting them during play allocates nothing.
    void ReserveRoutines(std::size_t more);

    // Lifecycle bookkeeping (used by scene objects and components).
    void OnComponentEnabled(Component& c);
    void OnComponentDisabled(Component& c);
    void QueueDestroy(Object& object);
    void NotifyDestroyed(Object& object);
    int updateListSize() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    EngineServices services_;
    // Live engines, oldest to newest: the newest is current.
    Engine* olderLive_ = nullptr;
    Engine* newerLive_ = nullptr;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    TimeState time_;
    FrameSettings settings_;

    void FlushStarts();
    void RunList(int list, void (Component::*fn)(), const char* what);
    void FlushDestroy();
};

// Time of the current engine, in seconds. During FixedUpdate, deltaTime is the fixed step.
class Time {
  public:
    static float time();
    static float deltaTime();
    static float fixedDeltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
};

// Frame settings of the current engine.
class Application {
  public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int vSyncCount();
    static void SetVSyncCount(int count);
};

}  // namespace Platform
