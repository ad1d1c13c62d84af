/*
 * Builds the whole game around one engine and takes it apart again. The constructor goes from
 * content pack to save, then daily rewards, the engine and the systems attached to it, since each
 * stage uses the ones before. The engine receives plain pointers to services that Impl owns, so
 * these must outlive it. Frames are then driven through Step or Run, with ServicePump serving the
 * advertisements and preferences at the phases it picks out. The destructor ends the scenes first
 * and flushes the preferences last.
 */
#include "platform/runtime/runtime.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "platform/animation/animation_system.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/calendar/daily_calendar.hpp"
#include "platform/calendar/daily_rewards.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"
#include "platform/input/input_system.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/scene/scene_loading.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/haptics.hpp"
#include "platform/services/remote_config.hpp"
#include "platform/services/rewarded_ads.hpp"
#include "platform/tween/tween.hpp"

namespace Platform {
namespace {

// Per-frame work of the services that are not systems of their own: advertisement completions
// arrive at the start of a frame, preference changes are handed over at its end.
class ServicePump final : public EngineSystem {
  public:
    ServicePump(Engine& engine, PreferenceStore& prefs, RewardedAds& ads)
        : engine_(engine), prefs_(prefs), ads_(ads) {
        // The engine is given this object's address, so the pump must stay where it is and be
        // destroyed while the engine still exists.
        engine_.AddSystem(this);
    }
    ~ServicePump() override { engine_.RemoveSystem(this); }
    // A copy would never have been added to the engine, yet its destructor would ask for its
    // removal.
    ServicePump(const ServicePump&) = delete;
    ServicePump& operator=(const ServicePump&) = delete;

    void OnPhase(EnginePhase phase, const TimeState& time) override {
        if (phase == EnginePhase::FrameBegin) ads_.Tick();
        // The store gets real time since startup as its clock; phases other than these two are
        // ignored.
        if (phase == EnginePhase::EndOfFrame) prefs_.EndFrame(time.realtimeSinceStartup);
    }

  private:
    Engine& engine_;
    PreferenceStore& prefs_;
    RewardedAds& ads_;
};

}  // namespace

struct Runtime::Impl {
    // Declaration order is construction order; members die in reverse, the engine's scenes having
    // been destroyed by ~Runtime before any of them.
    std::unique_ptr<PreferenceStore> prefs;
    Resources resources;
    Analytics analytics;
    RewardedAds ads;
    RemoteConfig remoteConfig;
    Haptics haptics;
    std::unique_ptr<DailyRewards> dailyRewards;
    // Sits below everything its services point to and above the systems built on it. If the
    // constructor throws, ~Runtime does not run and this order alone decides the teardown.
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SceneLoading> sceneLoading;
    std::unique_ptr<AudioMixer> mixer;
    std::unique_ptr<AnimationSystem> animation;
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<TweenEngine> tweens;
    std::unique_ptr<ServicePump> pump;
};

Runtime::Runtime(const RuntimeOptions& options) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    RegisterCalendarTypes();  // the runtime reads the pack's calendar, whatever the program registered
    if (options.loadWholePack)
        m.resources.LoadPack(options.contentDir);
    else
        m.resources.Mount(options.contentDir);
    // Comes before the store exists, so a throw here leaves m.prefs null and the save unopened.
    if (options.packLoaded) options.packLoaded(m.resources);
    m.prefs = options.savePath.empty() ? std::make_unique<PreferenceStore>()
                                       : PreferenceStore::OpenFile(options.savePath);
    if (options.saveOpened) options.saveOpened(*m.prefs);
    // Seeding follows both callbacks, so random numbers drawn in them do not shift the sequence
    // the game starts with.
    Random::InitState(options.seed);
    std::vector<DailyReward> days;
    // A pack without the calendar is not an error: days stays empty. The list is copied, which
    // leaves the loaded asset as it was.
    if (const auto* calendar = m.resources.Load<DailyRewardCalendar>(DailyRewardCalendar::kResourceName))
        days = calendar->days;
    m.dailyRewards = std::make_unique<DailyRewards>(std::move(days), *m.prefs, options.dayClock);

    // The pointers lead into Impl, which is on the heap and never moves. The store and the daily
    // rewards must already exist here, or null would be passed.
    m.engine = std::make_unique<Engine>(EngineServices{.prefs = m.prefs.get(),
                                                       .resources = &m.resources,
                                                       .analytics = &m.analytics,
                                                       .ads = &m.ads,
                                                       .remoteConfig = &m.remoteConfig,
                                                       .haptics = &m.haptics,
                                                       .dailyRewards = m.dailyRewards.get()});
    m.sceneLoading = std::make_unique<SceneLoading>(*m.engine, m.resources);
    m.mixer = std::make_unique<AudioMixer>(*m.engine);
    m.animation = std::make_unique<AnimationSystem>(*m.engine);
    m.input = std::make_unique<InputSystem>(*m.engine);
    m.physics = std::make_unique<PhysicsWorld>(*m.engine);
    m.tweens = std::make_unique<TweenEngine>(*m.engine);
    // Made last, as it needs the engine, the store and the advertisements.
    m.pump = std::make_unique<ServicePump>(*m.engine, *m.prefs, m.ads);
}

Runtime::~Runtime() {
    Impl& m = *impl_;
    // Has to precede the resets below, because components may still use the systems while their
    // scene is destroyed.
    m.engine->DestroyAllScenes();
    // The systems go in reverse order of creation, all before the engine they hold a reference to;
    // the pump's destructor, for one, still calls it.
    m.pump.reset();
    m.tweens.reset();
    m.physics.reset();
    m.input.reset();
    m.animation.reset();
    m.mixer.reset();
    m.sceneLoading.reset();
    m.engine.reset();
    // Flushing after the engine is gone includes preferences changed during the teardown above.
    // The store itself dies later with Impl, after the daily rewards that refer to it.
    m.prefs->Flush(true);
}

// This and the accessors below return references into Impl, valid only while the Runtime lives.
Engine& Runtime::engine() {
    return *impl_->engine;
}
Resources& Runtime::resources() {
    return impl_->resources;
}
PreferenceStore& Runtime::prefs() {
    return *impl_->prefs;
}
Analytics& Runtime::analytics() {
    return impl_->analytics;
}
RewardedAds& Runtime::ads() {
    return impl_->ads;
}
RemoteConfig& Runtime::remoteConfig() {
    return impl_->remoteConfig;
}
Haptics& Runtime::haptics() {
    return impl_->haptics;
}
DailyRewards& Runtime::dailyRewards() {
    return *impl_->dailyRewards;
}
SceneLoading& Runtime::sceneLoading() {
    return *impl_->sceneLoading;
}
AudioMixer& Runtime::mixer() {
    return *impl_->mixer;
}
InputSystem& Runtime::input() {
    return *impl_->input;
}
PhysicsWorld& Runtime::physics() {
    return *impl_->physics;
}
TweenEngine& Runtime::tweens() {
    return *impl_->tweens;
}

Scene* Runtime::LoadScene(std::string_view name) {
    return impl_->resources.LoadScene(name, *impl_->engine);
}

void Runtime::Step(double realDelta) {
    impl_->engine->Step(realDelta);
}

void Runtime::Run(double seconds, double frameDelta) {
    impl_->engine->Run(seconds, frameDelta);
}

}  // namespace Platform
