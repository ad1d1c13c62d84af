#include "demo.hpp"

#include <cstdio>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/tween/transform_tweens.hpp"

namespace ratshot {
namespace {

using namespace Platform;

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
        co_await WaitForSecondsRealtime(0.5f);
        Time::SetTimeScale(1.0f);
        Say("time scale back to 1");
    }
};

std::string Format(const char* pattern, float a, float b = 0.0f, float c = 0.0f) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

// Pops a crate up, spins and grows it, then shakes it: one sequence of tweens, each step
// reported as it starts or ends.
class Crate : public Component {
  public:
    void Start() override {
        Transform& t = transform();
        TweenEngine& tweens = TweenEngine::Current();
        Say("crate sequence built: rise 0.5 s with a half turn, pause 0.25 s, grow 0.4 s, shake 0.5 s");
        tweens.NewSequence(&t)
            .AppendCallback([] { Say("crate: rise starts"); })
            .Append(MoveYTo(t, 1.0f, 0.5f).OnComplete([&t] {
                Say(Format("crate: risen to y=%.2f", t.position().y));
            }))
            .Join(LocalRotateTo(t, Vector3{0, 180, 0}, 0.5f).SetEase(Ease::InOutSine))
            .AppendInterval(0.25f)
            .AppendCallback([] { Say("crate: grow starts"); })
            .Append(ScaleTo(t, 1.5f, 0.4f).SetEase(Ease::OutBack).OnComplete([&t] {
                Say(Format("crate: scale %.2f", t.localScale().x));
            }))
            .Append(ShakeRotation(t, 0.5f, Vector3{0, 0, 15}, 10, 90.0f, true))
            .SetDelay(0.2f)
            .OnStart([] { Say("crate sequence starts after its 0.2 s delay"); })
            .OnComplete([&t] {
                Say(Format("crate sequence complete: y=%.2f, scale %.2f, yaw %.1f", t.position().y,
                           t.localScale().x, t.localEulerAngles().y));
            });
    }
};

// Counts from 0 to 100 in real time, so it keeps going while the game is paused.
class RealTimeCounter : public Component {
  public:
    int shown = -1;
    void Start() override {
        TweenEngine::Current()
            .Value(0, 100, 2.5f, [this](int v) { value = v; })
            .SetEase(Ease::Linear)
            .SetUpdate(true)
            .OnUpdate([this] {
                if (value / 25 != shown / 25 || shown < 0) {
                    shown = value;
                    Say("real-time counter at " + std::to_string(value));
                }
            })
            .OnComplete([this] { Say("real-time counter done at " + std::to_string(value)); });
    }

  private:
    int value = 0;
};

class Spawner : public Component {
  public:
    void Start() override { StartCoroutine(SpawnLater()); }
    Routine SpawnLater() {
        co_await WaitForSeconds(1.0f);
        SceneObject* rat = SceneObject::Create("rat");
        Say("spawned '" + rat->name() + "'; it lives 0.75 s, its 2 s walk tween dies with it");
        MoveTo(rat->transform(), {0, 0, 4}, 2.0f).OnKill([] { Say("rat's walk tween killed"); });
        StartCoroutine(KillLater(rat));
    }
    Routine KillLater(SceneObject* rat) {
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
    TweenEngine tweens(engine);
    engine.CreateScene("Demo");
    SceneObject::Create("walker")->AddComponent<Walker>();
    SceneObject::Create("lamp")->AddComponent<Blinker>();
    SceneObject::Create("spawner")->AddComponent<Spawner>();
    SceneObject::Create("crate")->AddComponent<Crate>();
    SceneObject::Create("counter")->AddComponent<RealTimeCounter>();
    out << "engine demo: " << options.seconds << " s at 60 frames per second\n";
    engine.Run(options.seconds);
    out << "done after " << Time::frameCount() << " frames, game time " << Time::time() << " s\n";
    g_out = nullptr;
    return 0;
}

}  // namespace ratshot
