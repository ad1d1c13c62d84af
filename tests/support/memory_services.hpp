#pragma once
// Memory stand-ins for the program's services, installed in an engine the way a program installs
// the real ones, and the frame-loop systems a booted engine has.
//
//     TestSupport::MemoryServices services;
//     Platform::Engine engine(services.Record());
//     TestSupport::EngineSystems systems(engine, services.resources);
#include "platform/animation/animation_system.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/calendar/daily_rewards.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input_system.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/scene/scene_loading.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/analytics_sinks.hpp"
#include "platform/services/haptics.hpp"
#include "platform/services/remote_config.hpp"
#include "platform/services/rewarded_ads.hpp"
#include "platform/tween/tween.hpp"

namespace TestSupport {

struct MemoryServices {
    Platform::PreferenceStore prefs;  // memory only
    Platform::Resources resources;    // nothing mounted until a test mounts a pack
    Platform::Analytics analytics;
    Platform::AnalyticsMemorySink events;  // every analytics event, in order
    Platform::RewardedAds ads;
    Platform::RemoteConfig remoteConfig;
    Platform::Haptics haptics;
    Platform::DailyRewards dailyRewards;  // no days

    MemoryServices() { analytics.AddSink(&events); }
    MemoryServices(const MemoryServices&) = delete;
    MemoryServices& operator=(const MemoryServices&) = delete;

    Platform::EngineServices Record() {
        return {.prefs = &prefs,
                .resources = &resources,
                .analytics = &analytics,
                .ads = &ads,
                .remoteConfig = &remoteConfig,
                .haptics = &haptics,
                .dailyRewards = &dailyRewards};
    }
};

// Every frame-loop system, attached to `engine` (they enter its record). Destroy it before the
// engine, after the engine's scenes if their components use the systems.
struct EngineSystems {
    Platform::InputSystem input;
    Platform::PhysicsWorld physics;
    Platform::TweenEngine tweens;
    Platform::AudioMixer mixer;
    Platform::AnimationSystem animation;
    Platform::SceneLoading sceneLoading;

    EngineSystems(Platform::Engine& engine, Platform::Resources& resources)
        : input(engine),
          physics(engine),
          tweens(engine),
          mixer(engine),
          animation(engine),
          sceneLoading(engine, resources) {}
};

// A booted engine over memory services; its scenes go first, while everything they use lives.
struct MemoryEngine : MemoryServices {
    Platform::Engine engine{Record()};
    EngineSystems systems{engine, resources};

    ~MemoryEngine() { engine.DestroyAllScenes(); }
    void Frame(double seconds = 1.0 / 60.0) { engine.Step(seconds); }
};

}  // namespace TestSupport
