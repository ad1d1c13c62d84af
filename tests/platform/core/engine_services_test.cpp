// The record of an engine's services: what the game reaches, what it gets when something was not
// installed, and which engine is current as engines come and go.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/ui/event_system.hpp"
#include "support/memory_services.hpp"

using namespace Platform;

namespace {

// Pairs a service with the call that finds it. The name must match the wording of
// ServiceMissingError, because the tests build the expected message from it.
struct Lookup {
    const char* name;
    std::function<const void*()> current;  // the service the game reaches
};

// Built once, on the first call. The order matters, since one test compares the entries by
// position with its own list. The lambdas look the service up anew at each call, so one table
// serves with and without an engine; the cast to const void* lets unrelated types share one
// signature.
const std::vector<Lookup>& Lookups() {
    static const std::vector<Lookup> lookups = {
        {"PreferenceStore", [] { return static_cast<const void*>(&PreferenceStore::Current()); }},
        {"Resources", [] { return static_cast<const void*>(&Resources::Current()); }},
        {"Analytics", [] { return static_cast<const void*>(&Analytics::Current()); }},
        {"RewardedAds", [] { return static_cast<const void*>(&RewardedAds::Current()); }},
        {"RemoteConfig", [] { return static_cast<const void*>(&RemoteConfig::Current()); }},
        {"Haptics", [] { return static_cast<const void*>(&Haptics::Current()); }},
        {"DailyRewards", [] { return static_cast<const void*>(&DailyRewards::Current()); }},
        {"InputSystem", [] { return static_cast<const void*>(&InputSystem::Current()); }},
        {"PhysicsWorld", [] { return static_cast<const void*>(&PhysicsWorld::Current()); }},
        {"TweenEngine", [] { return static_cast<const void*>(&TweenEngine::Current()); }},
        {"SceneLoading", [] { return static_cast<const void*>(&SceneLoading::Current()); }},
        {"AudioMixer", [] { return static_cast<const void*>(&AudioMixer::Of(Engine::Current())); }},
    };
    return lookups;
}

// The message of the ServiceMissingError that `f` throws; empty when it returns.
std::string MissingMessage(const std::function<const void*()>& f) {
    try {
        f();
    } catch (const ServiceMissingError& e) {
        return e.what();
    }
    return {};
}

TEST(EngineServices, AServiceThatWasNotInstalledIsAnErrorNamingIt) {
    for (const Lookup& l : Lookups()) {
        SCOPED_TRACE(l.name);
        // Its lambda first calls Engine::Current(), which throws when no engine exists, so the
        // error would be about the engine and not about the mixer.
        if (std::string(l.name) == "AudioMixer") continue;  // asks an engine by name
        EXPECT_EQ(MissingMessage(l.current),
                  std::string(l.name) + " is not installed (no engine is running)");
    }
    // A bare engine has no services, so the lookups still fail, but the message loses its remark
    // about no engine running. The mixer can take part now.
    Engine engine;
    for (const Lookup& l : Lookups()) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(MissingMessage(l.current), std::string(l.name) + " is not installed");
    }
}

TEST(EngineServices, TheGameReachesWhatTheProgramInstalledAndSystemsLeaveWhenTheyDie) {
    // Declared before the engine, whose record points at these services; locals are destroyed in
    // reverse order, so the services outlive it.
    TestSupport::MemoryServices services;
    Engine engine(services.Record());
    // Held by pointer so that the test can destroy the systems while the engine lives on.
    auto systems = std::make_unique<TestSupport::EngineSystems>(engine, services.resources);
    const std::vector<const void*> installed = {
        &services.prefs,        &services.resources, &services.analytics,    &services.ads,
        &services.remoteConfig, &services.haptics,   &services.dailyRewards, &systems->input,
        &systems->physics,      &systems->tweens,    &systems->sceneLoading, &systems->mixer,
    };
    // Guards the pairing by position: a service added to one list but not to the other stops the
    // test here.
    ASSERT_EQ(installed.size(), Lookups().size());
    for (std::size_t k = 0; k < installed.size(); ++k) {
        SCOPED_TRACE(Lookups()[k].name);
        EXPECT_EQ(Lookups()[k].current(), installed[k]);
    }

    // A swapped store is what the game writes to from then on.
    PreferenceStore reopened;
    // Changing the record is enough, because Current() goes through it at each call and keeps no
    // store of its own.
    engine.services().prefs = &reopened;
    PreferenceStore::Current().SetInt("coins", 3);
    EXPECT_EQ(reopened.GetInt("coins"), 3);
    EXPECT_FALSE(services.prefs.HasKey("coins"));

    // A system that dies must take its entry out of the record, or the game would reach a dead
    // object.
    systems.reset();
    for (const char* name : {"InputSystem", "PhysicsWorld", "TweenEngine", "SceneLoading", "AudioMixer"}) {
        SCOPED_TRACE(name);
        // The result is used unchecked, so the names in the loop have to exist in Lookups().
        auto it = std::find_if(Lookups().begin(), Lookups().end(),
                               [&](const Lookup& l) { return std::string(l.name) == name; });
        EXPECT_EQ(MissingMessage(it->current), std::string(name) + " is not installed");
    }
}

TEST(EngineServices, EachEngineKeepsItsOwnServices) {
    PreferenceStore older, newer;
    // Both stores are declared before the engines that point at them.
    Engine first({.prefs = &older});
    {
        Engine second({.prefs = &newer});
        PreferenceStore::Current().SetInt("levelindex", 2);
        PhysicsWorld world(first);  // an older engine's system does not serve the newer one
        EXPECT_EQ(MissingMessage([] { return &PhysicsWorld::Current(); }), "PhysicsWorld is not installed");
    }
    // The second engine is gone, so the first is current again and the write lands in its store: 1
    // in older, while newer keeps its 2.
    PreferenceStore::Current().SetInt("levelindex", 1);
    EXPECT_EQ(older.GetInt("levelindex"), 1);
    EXPECT_EQ(newer.GetInt("levelindex"), 2);
}

// Engines die in every order: the current one is always the newest that is still alive.
TEST(EngineServices, TheCurrentEngineIsTheNewestAliveWhateverOrderEnginesDieIn) {
    // Has to start sorted: next_permutation returns false after the last ordering, so this start
    // yields all 3! = 6 orders.
    std::array<std::size_t, 3> order = {0, 1, 2};
    do {
        SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
        // Made afresh for each order, and before the engines, so that they outlive them.
        std::array<PreferenceStore, 3> stores;
        std::array<std::unique_ptr<Engine>, 3> engines;
        for (std::size_t i = 0; i < 3; ++i)
            engines[i] = std::make_unique<Engine>(EngineServices{.prefs = &stores[i]});
        // With the order 2, 0, 1, engine 1 becomes current when 2 dies, stays so when 0 dies, and
        // none is left after 1.
        for (std::size_t dying : order) {
            engines[dying].reset();
            // The size, 3, is no valid index and so can mean "none". The loop keeps the last hit,
            // which is the newest engine because they were built in index order.
            std::size_t newest = engines.size();  // none alive
            for (std::size_t i = 0; i < 3; ++i)
                if (engines[i]) newest = i;
            if (newest == engines.size()) {
                // The absence of an engine shows in two ways: a null pointer from one call and an
                // exception from the other.
                EXPECT_EQ(Engine::CurrentOrNull(), nullptr);
                EXPECT_THROW(Engine::Current(), InvalidOperationError);
                continue;
            }
            ASSERT_EQ(&Engine::Current(), engines[newest].get());
            EXPECT_EQ(&PreferenceStore::Current(), &stores[newest]);
            // Objects go to the current engine's scene, which must be a live one.
            EXPECT_EQ(SceneObject::Create("probe")->scene()->engine(), engines[newest].get());
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

// Writes progress every frame; without a store that must be loud, not a silent stand-in.
class SavesEveryFrame : public Component {
  public:
    void Update() override { PreferenceStore::Current().SetInt("coins", 10); }
};
// A witness beside the failing component: its count shows whether the frame carried on.
class CountsFrames : public Component {
  public:
    int frames = 0;
    void Update() override { ++frames; }
};

TEST(EngineServices, AComponentReachingAMissingServiceIsLoggedByNameAndTheFrameGoesOn) {
    MemorySink log;
    // Declared after the sink and before the engine, so the engine ends first and the sink
    // outlasts its use.
    ScopedLogSink scope{log};
    Engine engine;
    SceneObject::Create("saver")->AddComponent<SavesEveryFrame>();
    auto* counter = SceneObject::Create("counter")->AddComponent<CountsFrames>();
    // Playback state lives in the mixer, pointer events come from the input system.
    auto clip = std::make_unique<AudioClip>();
    auto* source = SceneObject::Create("speaker")->AddComponent<AudioSource>();
    source->clip = clip.get();
    // Called from the test and not from within a frame, so the error reaches the caller as an
    // exception.
    EXPECT_THROW(source->Play(), ServiceMissingError);
    EXPECT_FALSE(source->isPlaying());
    SceneObject::Create("events")->AddComponent<EventSystem>();

    // Within a frame the same kind of error must not leave Step; it goes to the log instead.
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(counter->frames, 1);
    // Counts entries at error level that name the given service, so other log lines do not disturb
    // the result.
    const auto errors = [&](const std::string& missing) {
        return std::count_if(log.Entries().begin(), log.Entries().end(), [&](const LogEntry& e) {
            return e.level == LogLevel::Error &&
                   e.message.find(missing + " is not installed") != std::string::npos;
        });
    };
    // One frame and one saver make one entry. The next line does the same for the event system,
    // which needs input.
    EXPECT_EQ(errors("PreferenceStore"), 1);
    EXPECT_EQ(errors("InputSystem"), 1);
}

TEST(EngineServices, TheRuntimeInstallsEveryServiceItOffers) {
    Runtime runtime({.contentDir = RATSHOT_DEFAULT_CONTENT, .loadWholePack = false});
    // Left is what the game reaches, right is what the runtime holds; equal addresses rule out a
    // second instance. A service that was not installed throws while this list is being built.
    const std::vector<std::pair<const void*, const void*>> pairs = {
        {&PreferenceStore::Current(), &runtime.prefs()},
        {&Resources::Current(), &runtime.resources()},
        {&Analytics::Current(), &runtime.analytics()},
        {&RewardedAds::Current(), &runtime.ads()},
        {&RemoteConfig::Current(), &runtime.remoteConfig()},
        {&Haptics::Current(), &runtime.haptics()},
        {&DailyRewards::Current(), &runtime.dailyRewards()},
        {&InputSystem::Current(), &runtime.input()},
        {&PhysicsWorld::Current(), &runtime.physics()},
        {&TweenEngine::Current(), &runtime.tweens()},
        {&SceneLoading::Current(), &runtime.sceneLoading()},
        {&AudioMixer::Of(runtime.engine()), &runtime.mixer()},
    };
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        // The pairs carry no names, so the index identifies a failure: 0 is PreferenceStore and 11
        // is AudioMixer.
        SCOPED_TRACE(k);
        EXPECT_EQ(pairs[k].first, pairs[k].second);
    }
}

}  // namespace
