// The tween engine hooked into the frame loop: stepping in the frame, time scale, and the tweens
// of destroyed objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/tween/transform_tweens.hpp"

using namespace Platform;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Members are destroyed in reverse order, so the tween engine goes before the engine it is
// attached to. The constructor of `tweens` does the attaching; no test here has to call Attach
// first.
struct Attached : ::testing::Test {
    Engine engine;
    TweenEngine tweens{engine};
    std::vector<std::string> events;

    // Tweens a caller's float through a captured pointer, so that variable must outlive the tween.
    // The name is copied into both callbacks, and `events` then tells a completed tween ("a
    // complete", "a kill") from one that was killed early ("a kill" alone). The returned handle
    // lets a test chain an ease or a target.
    Tween Track(float& value, float end, float duration, const std::string& name) {
        float* v = &value;
        return tweens.To([v] { return *v; }, [v](float x) { *v = x; }, end, duration)
            .OnComplete([this, name] { events.push_back(name + " complete"); })
            .OnKill([this, name] { events.push_back(name + " kill"); });
    }
};

// Reads a tweened value in Update and in LateUpdate.
class Watcher : public Component {
  public:
    // Must be set before the first frame, since both callbacks dereference it without a check.
    const float* value = nullptr;
    std::vector<float> inUpdate, inLate;
    void Update() override { inUpdate.push_back(*value); }
    void LateUpdate() override { inLate.push_back(*value); }
};

class Marker : public Component {};

TEST_F(Attached, OneCallAttachesAndMakesItCurrent) {
    EXPECT_EQ(&TweenEngine::Current(), &tweens);
    EXPECT_EQ(tweens.attachedEngine(), &engine);
    EXPECT_THROW(TweenEngine{engine}, InvalidOperationError) << "a second tween engine on one engine";
    {
        // A second engine may exist as long as it is not attached. The refused Attach must leave
        // it unattached and leave Current() pointing at the fixture's engine.
        TweenEngine loose;  // stepped by hand: never the engine's
        EXPECT_THROW(loose.Attach(engine), InvalidOperationError);
        EXPECT_EQ(loose.attachedEngine(), nullptr);
    }
    EXPECT_EQ(&TweenEngine::Current(), &tweens);

    Transform& t = SceneObject::Create("box")->transform();
    Tween move = MoveTo(t, {2, 0, 0}, 0.5f).SetEase(Ease::Linear);
    // Half of a linear 0.5 s move over 2 units, so x is 1. The second half must land on the end
    // value exactly, hence the equality check below.
    engine.Run(0.25);
    EXPECT_NEAR(t.position().x, 1.0f, 1e-3f);
    engine.Run(0.25);
    EXPECT_EQ(t.position(), (Vector3{2, 0, 0}));
    EXPECT_FALSE(move.IsActive());
}

TEST_F(Attached, StepsAfterUpdateAndBeforeLateUpdate) {
    float value = 0.0f;
    auto* w = SceneObject::Create("watcher")->AddComponent<Watcher>();
    w->value = &value;
    tweens.To([&] { return value; }, [&](float x) { value = x; }, 1.0f, 1.0f);
    engine.Step(kFrame);
    engine.Step(kFrame);
    ASSERT_EQ(w->inUpdate.size(), 2u);
    // The first Update still sees the start value because the tweens step after it. LateUpdate of
    // that frame sees the moved value, and the next Update sees that same value, so nothing steps
    // in between.
    EXPECT_EQ(w->inUpdate[0], 0.0f);
    EXPECT_GT(w->inLate[0], 0.0f);
    EXPECT_EQ(w->inUpdate[1], w->inLate[0]);
}

TEST_F(Attached, DetachedEngineStandsStill) {
    float value = 0.0f;
    Track(value, 1.0f, 0.5f, "a");
    // Detaching keeps the tween and only stops its clock. After Attach it plays from where it
    // stood and finishes its 0.5 s within the one-second run.
    tweens.Detach();
    engine.Run(1.0);
    EXPECT_EQ(value, 0.0f);
    tweens.Attach(engine);
    engine.Run(1.0);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(Attached, TimeScaleZeroFreezesScaledTweensOnly) {
    float scaled = 0.0f, real = 0.0f;
    Track(scaled, 1.0f, 1.0f, "scaled").SetEase(Ease::Linear);
    Track(real, 1.0f, 1.0f, "real").SetEase(Ease::Linear).SetUpdate(true);
    // Run counts real seconds: with the scale at zero the real-time tween still gets its 0.5 s
    // while the scaled one gets none.
    Time::SetTimeScale(0.0f);
    engine.Run(0.5);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(real, 0.5f, 1e-3f);
    engine.Run(0.5);
    EXPECT_EQ(real, 1.0f);
    // The scaled tween starts moving only now, so half a second later it is half way and has added
    // nothing to `events`.
    Time::SetTimeScale(1.0f);
    engine.Run(0.5);
    EXPECT_NEAR(scaled, 0.5f, 1e-3f);
    EXPECT_EQ(events, (std::vector<std::string>{"real complete", "real kill"}));
}

TEST_F(Attached, DestroyingAnObjectKillsTheTweensOfItsTransformComponentsAndItself) {
    SceneObject* doomed = SceneObject::Create("doomed");
    auto* marker = doomed->AddComponent<Marker>();
    Transform& survivor = SceneObject::Create("survivor")->transform();
    float a = 0.0f, b = 0.0f, c = 0.0f;
    // Four ties to the doomed object are covered: its transform, one of its components, the object
    // itself and a sequence that targets it. The tween on the survivor is the control.
    Tween move = MoveTo(doomed->transform(), {5, 0, 0}, 1.0f);
    Tween onComponent = Track(a, 1.0f, 1.0f, "component").SetTarget(marker);
    Tween onObject = Track(b, 1.0f, 1.0f, "object").SetTarget(doomed);
    // The appended tween has no target of its own; it is killed because its sequence is.
    Sequence seq = tweens.NewSequence(doomed).Append(Track(c, 1.0f, 1.0f, "item"));
    Tween other = MoveTo(survivor, {5, 0, 0}, 1.0f);
    engine.Step(kFrame);
    Destroy(doomed);
    EXPECT_TRUE(move.IsActive());  // destruction is deferred to the end of the frame
    engine.Step(kFrame);
    for (const Tween& t : {move, onComponent, onObject, Tween(seq)}) EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(other.IsActive());
    // Only kills are recorded, so destruction does not complete the tweens. The move has no
    // callbacks and leaves no entry.
    EXPECT_EQ(events, (std::vector<std::string>{"component kill", "object kill", "item kill"}));
    // Handles of the killed tweens stay harmless.
    move.Kill();
    onComponent.Complete();
    seq.Append(Track(a, 0.0f, 1.0f, "late"));
    engine.Run(1.0);
    // Two frames plus one second exceed the 1 s duration, so the survivor's tween has ended
    // exactly on its target.
    EXPECT_EQ(survivor.position(), (Vector3{5, 0, 0}));
}

// A tween whose completion destroys its own target at once, as a corpse or a hit effect does.
TEST_F(Attached, ACallbackMayDestroyItsOwnTarget) {
    SceneObject* o = SceneObject::Create("effect");
    Transform* t = &o->transform();
    // The object is destroyed while the tween engine is in the middle of a step. The spin would
    // run for a full second, so finding it inactive after 0.2 s shows that the destruction killed
    // it.
    Tween grow = ScaleTo(*t, 2.0f, 0.1f).OnComplete([o] { DestroyImmediate(o); });
    Tween spin = LocalRotateTo(*t, Vector3{0, 90, 0}, 1.0f);
    engine.Run(0.2);
    EXPECT_FALSE(grow.IsActive());
    EXPECT_FALSE(spin.IsActive());
    EXPECT_EQ(tweens.activeCount(), 0);
}

}  // namespace

namespace {

// Uses its tween handle during teardown, when the engine that made the tween may be gone.
class KillsItsTweenOnDestroy : public Component {
  public:
    Tween tween;
    void OnDestroy() override { tween.Kill(); }
};

// The tween engine dies before the engine, whose teardown then runs OnDestroy callbacks that
// still hold tween handles.
TEST(TweenHandles, OutliveTheirTweenEngine) {
    Engine engine;
    auto tweens = std::make_unique<TweenEngine>(engine);
    auto* holder = SceneObject::Create("holder")->AddComponent<KillsItsTweenOnDestroy>();
    float value = 0.0f;
    holder->tween = tweens->To([&] { return value; }, [&](float x) { value = x; }, 1.0f, 1.0f);
    const Tween copy = holder->tween;
    EXPECT_EQ(copy.engine(), tweens.get());
    // From here the handles have no engine to ask. They must notice that themselves: engine()
    // turns null and each chained call below does nothing.
    tweens.reset();
    EXPECT_EQ(copy.engine(), nullptr);
    EXPECT_FALSE(copy.IsActive());
    // `copy` is const, so the chain runs on a temporary copy of the handle.
    Tween(copy).SetEase(Ease::Linear).OnComplete([] {}).Kill();
    {
        TweenEngine replacement(engine);  // a new engine never answers for the old one's handles
        replacement.To([&] { return value; }, [&](float x) { value = x; }, 1.0f, 1.0f);
        EXPECT_FALSE(copy.IsActive());
    }
    // Both tween engines are gone by now, so this frame must not call into either of them.
    engine.Step(kFrame);
}

}  // namespace
