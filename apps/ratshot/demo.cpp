/*
 * Runs a small scene for a set time, in which three components act on their own and report through
 * Say. RunEngineDemo sets the stream that Say writes to before any object exists, then seeds the
 * random numbers and creates the engine, the scene and the objects. The components share the
 * engine's clock, so the blinker's pause also holds up the walker and the spawner.
 */
#include "demo.hpp"

#include <cstdio>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"

namespace ratshot {
namespace {

using namespace Platform;

// Say uses this unchecked, so it must be set for as long as components run.
std::ostream* g_out = nullptr;

void Say(const std::string& what) {
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "[frame %3d  t=%5.2f] ", Time::frameCount(), Time::time());
    *g_out << stamp << what << '\n';
}

// Walks towards a target and reports when it arrives.
class Walker : public Component {
  public:
    Vector3 target{3, 0, 0};
    float speed = 2.0f;
    bool arrived = false;
    void Start() override { Say("walker starts towards (3, 0, 0)"); }
    void Update() override {
        if (arrived) return;
        Vector3 p = Vector3::MoveTowards(transform().position(), target, speed * Time::deltaTime());
        transform().SetPosition(p);
        // Exact comparison works because the last step is expected to land on the target itself,
        // not merely near it.
        if (p == target) {
            arrived = true;
            Say("walker arrived");
        }
    }
};

// Blinks its object's lamp through a routine, then pauses the game briefly.
class Blinker : public Component {
  public:
    int blinks = 0;
    void Start() override { StartCoroutine(Blink()); }
    Routine Blink() {
        for (int i = 0; i < 3; ++i) {
            co_await WaitForSeconds(0.5f);
            ++blinks;
            Say("blink " + std::to_string(blinks));
        }
        Say("time scale 0 for 0.5 s of real time");
        Time::SetTimeScale(0.0f);
        // Must wait in real time: at time scale 0 game time stands still, and a WaitForSeconds
        // would never end.
        co_await WaitForSecondsRealtime(0.5f);
        Time::SetTimeScale(1.0f);
        Say("time scale back to 1");
    }
};

class Spawner : public Component {
  public:
    void Start() override { StartCoroutine(SpawnLater()); }
    Routine SpawnLater() {
        co_await WaitForSeconds(1.0f);
        SceneObject* rat = SceneObject::Create("rat");
        Say("spawned '" + rat->name() + "'; it lives 0.75 s");
        StartCoroutine(KillLater(rat));
    }
    Routine KillLater(SceneObject* rat) {
        // The Ref is asked after the destruction because the raw pointer may then dangle. The
        // extra frame gives Destroy time to take effect.
        Ref<SceneObject> ref(rat);
        co_await WaitForSeconds(0.75f);
        Destroy(rat);
        co_await NextFrame{};
        Say(std::string("rat destroyed: reference reads ") + (ref ? "alive" : "none"));
    }
};

}  // namespace

int RunEngineDemo(const DemoOptions& options, std::ostream& out) {
    g_out = &out;
    Random::InitState(options.seed);
    Engine engine;
    engine.CreateScene("Demo");
    SceneObject::Create("walker")->AddComponent<Walker>();
    SceneObject::Create("lamp")->AddComponent<Blinker>();
    SceneObject::Create("spawner")->AddComponent<Spawner>();
    out << "engine demo: " << options.seconds << " s at 60 frames per second\n";
    engine.Run(options.seconds);
    out << "done after " << Time::frameCount() << " frames, game time " << Time::time() << " s\n";
    // The stream belongs to the caller, so no pointer to it is kept.
    g_out = nullptr;
    return 0;
}

}  // namespace ratshot
