#pragma once
// Everything a program needs to run the game headless, made and torn down in the right order:
// the engine, the resource store over a content pack, the preference store (a durable file or
// memory), the publisher services and the systems hooked into the frame loop. The services are
// handed to the engine when it is created, and the systems enter its record of services.
//
//     Runtime rt({.contentDir = "content/default", .savePath = "save.db", .seed = 7});
//     rt.LoadScene("SampleScene");
//     rt.Run(10.0);
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/calendar/day_clock.hpp"

namespace Platform {

class Engine;
class Resources;
class PreferenceStore;
class Analytics;
class RewardedAds;
class RemoteConfig;
class Haptics;
class DailyRewards;
class SceneLoading;
class AudioMixer;
class AnimationSystem;
class InputSystem;
class PhysicsWorld;
class TweenEngine;
class Scene;

struct RuntimeOptions {
    std::filesystem::path contentDir;
    // Empty: a memory-only preference store.
    std::string savePath;
    std::uint32_t seed = 1;
    // Loads every file of the pack up front, so that a broken pack fails at once.
    bool loadWholePack = true;
    // The daily-rewards calendar's notion of today; empty: the local calendar day. A driver that
    // plays many days in one run passes a clock it advances itself.
    DayClock dayClock;
    // Called with the loaded pack before the save file is opened: what a program must know of the
    // pack before it touches the save (a scene, a level) is checked here, and what it throws passes
    // through with the save untouched.
    std::function<void(Resources&)> packLoaded;
    // Called with the open save before anything reads it, the calendar's clock included.
    std::function<void(PreferenceStore&)> saveOpened;
};

class Runtime {
  public:
    // Loads the pack, then opens the save. Throws ContentError for a broken pack (the save is not
    // opened then) and StorageError for a save file that cannot be used.
    explicit Runtime(const RuntimeOptions& options);
    // Tears the scenes down first, while every service their components use is still alive, then
    // flushes the preference store and waits for its writer.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Engine& engine();
    Resources& resources();
    PreferenceStore& prefs();
    Analytics& analytics();
    RewardedAds& ads();
    RemoteConfig& remoteConfig();
    Haptics& haptics();
    // The days of the pack's "Daily Rewards" calendar (none when the pack has no such asset).
    DailyRewards& dailyRewards();
    SceneLoading& sceneLoading();
    AudioMixer& mixer();
    InputSystem& input();
    PhysicsWorld& physics();
    TweenEngine& tweens();

    // Instantiates a scene of the pack as the active scene; null when the pack has no such scene.
    Scene* LoadScene(std::string_view name);
    void Step(double realDelta);
    void Run(double seconds, double frameDelta = 1.0 / 60.0);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Platform
