// The crosshair widget: redraw from its values, fades, and the sniper rule.
#include "shooting/crosshair/crosshair_reticle.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "shooting/weapons/gun_data.hpp"
#include "shooting/weapons/weapons_brain.hpp"

namespace {

using namespace Platform;

constexpr double kFrame = 1.0 / 60.0;

// Members are built in the order written and torn down in reverse: the tween engine needs the
// engine, and the sink needs the log it writes to. The guns are members because the weapons
// component only points at them.
struct CrosshairTest : ::testing::Test {
    Engine engine;
    TweenEngine tweens{engine};
    MemorySink log;
    ScopedLogSink sink{log};
    GunData pistol, sniper;
    WeaponsBrain* weapons = nullptr;
    std::vector<SceneObject*> parts;

    CrosshairTest() {
        pistol.gunName = "pistol";
        sniper.gunName = "sniper";
        weapons = SceneObject::Create("Weapons")->AddComponent<WeaponsBrain>();
        weapons->currentGun = &pistol;
    }
    // Runs before the members are destroyed, so the scene objects go while the guns and tweens are
    // still there.
    ~CrosshairTest() override { engine.DestroyAllScenes(); }

    void Frame() { engine.Step(kFrame); }
    void Seconds(double s) {
        // The small allowance absorbs rounding in the sum. For 0.05 s it keeps the loop at three
        // frames, where a total a hair too low would add a fourth.
        for (double t = 0; t < s - 1e-9; t += kFrame) Frame();
    }

    // A widget with `images` child images (its own object carries none).
    CrosshairReticle* Make(int images = 5) {
        SceneObject* canvas = SceneObject::Create("Canvas");
        RequireRectTransform(*canvas);
        canvas->AddComponent<Canvas>();
        SceneObject* cross = SceneObject::Create("Crosshair", canvas);
        RequireRectTransform(*cross);
        for (int i = 0; i < images; ++i) {
            SceneObject* part = SceneObject::Create("Part " + std::to_string(i), cross);
            RequireRectTransform(*part);
            part->AddComponent<Image>();
            // The list is not cleared between calls, so after a second Make it covers the parts of
            // both widgets.
            parts.push_back(part);
        }
        return cross->AddComponent<CrosshairReticle>();
    }
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        // Reads each part's own switch, in order of creation, whatever state its parents are in.
        for (auto* p : parts) out.push_back(p->activeSelf());
        return out;
    }
};

TEST_F(CrosshairTest, RedrawAppliesSizeColourLineSizesAndRotation) {
    CrosshairReticle* c = Make();
    c->size = 36;
    c->width = 3;
    c->height = 12;
    c->centerPointWidth = 5;
    c->rotation = 45;
    c->color = {1, 0, 0, 0.5f};
    Frame();
    EXPECT_EQ(c->GetComponent<RectTransform>()->sizeDelta(), (Vector2{36, 36}));
    // Two upright lines of width by height, two level lines with the values swapped, then a square
    // centre point.
    const Vector2 sizes[] = {{3, 12}, {3, 12}, {12, 3}, {12, 3}, {5, 5}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto* image = parts[static_cast<std::size_t>(i)]->GetComponent<Image>();
        EXPECT_EQ(image->rectTransform().sizeDelta(), sizes[i]);
        EXPECT_EQ(image->color(), (Color{1, 0, 0, 0.5f}));
    }
    EXPECT_NEAR(c->transform().localEulerAngles().z, 45.0f, 1e-3);
}

// A crosshair redrawn with the values it shows moves nothing: caches of placements stay valid.
TEST_F(CrosshairTest, AnUnchangedRedrawWritesNoPlacement) {
    CrosshairReticle* c = Make();
    // A rotation other than zero makes the check cover the rotation write as well.
    c->rotation = 30;
    Frame();
    // The counter is shared by all transforms, so a placement write anywhere in the scene during
    // the frame would raise it.
    const std::uint64_t before = Transform::placementVersion();
    Frame();
    EXPECT_EQ(Transform::placementVersion(), before);
    // The other half of the rule: values that did change must still be written.
    c->rotation = 60;
    c->size = 50;
    Frame();
    EXPECT_NEAR(c->transform().localEulerAngles().z, 60.0f, 1e-3);
    EXPECT_EQ(c->GetComponent<RectTransform>()->sizeDelta(), (Vector2{50, 50}));
}

TEST_F(CrosshairTest, LineSwitchesDecideWhichImagesShow) {
    CrosshairReticle* c = Make();
    struct Case {
        bool lines, topLine, centerPoint;
        std::vector<bool> shown;
    };
    // Turning lines off hides all four, even with topLine on. The centre point follows its own
    // switch only.
    const Case cases[] = {
        {true, true, true, {true, true, true, true, true}},
        {true, false, true, {false, true, true, true, true}},
        {false, true, true, {false, false, false, false, true}},
        {false, true, false, {false, false, false, false, false}},
    };
    for (const Case& k : cases) {
        c->lines = k.lines;
        c->topLine = k.topLine;
        c->centerPoint = k.centerPoint;
        Frame();
        EXPECT_EQ(Shown(), k.shown) << k.lines << k.topLine << k.centerPoint;
    }
}

TEST_F(CrosshairTest, SniperSwitchesItOffUntilAnotherWeaponIsEquipped) {
    CrosshairReticle* c = Make();
    Frame();
    weapons->currentGun = &sniper;
    Frame();
    EXPECT_TRUE(c->isOff);
    EXPECT_EQ(Shown(), std::vector<bool>(5, false));
    EXPECT_TRUE(c->gameObject().activeSelf()) << "the widget must keep running to come back";
    // Changed while the widget is off. It must not be drawn now, but the value is kept and shows
    // up once the pistol is back.
    c->size = 22;
    Frame();
    EXPECT_NE(c->GetComponent<RectTransform>()->sizeDelta().x, 22.0f);

    weapons->currentGun = &pistol;
    Frame();
    EXPECT_FALSE(c->isOff);
    EXPECT_EQ(Shown(), std::vector<bool>(5, true));
    EXPECT_EQ(c->GetComponent<RectTransform>()->sizeDelta(), (Vector2{22, 22}));
}

TEST_F(CrosshairTest, OffNeverSwitchesTheWidgetsOwnObject) {
    // Authoring that puts an image on the widget's own object.
    CrosshairReticle* c = Make(4);
    // Four children and this one make the five images the widget expects.
    c->gameObject().AddComponent<Image>();
    Frame();
    ASSERT_EQ(c->Sprites().size(), 5u);
    // Switching off the widget's own object would stop its updates, and with them the check that
    // turns it on again.
    c->Off();
    EXPECT_TRUE(c->gameObject().activeSelf());
    c->ON();
    EXPECT_EQ(Shown(), std::vector<bool>(4, true));
}

TEST_F(CrosshairTest, FadeKeepsTheColourAndANewFadeReplacesTheRunningOne) {
    CrosshairReticle* c = Make();
    c->color = {1, 0, 0, 1};
    c->Fade(true);
    Seconds(0.2);
    EXPECT_EQ(c->color, (Color{1, 0, 0, 0}));  // transparent red

    c->Fade(false);
    Seconds(0.05);
    // Starts while the fade in is still running, about three frames after it began.
    c->Fade(true);
    EXPECT_EQ(tweens.activeCount(), 1) << "the running fade was left to play";
    Seconds(0.3);
    // A fade in left running would have pulled the alpha up again by now.
    EXPECT_FLOAT_EQ(c->color.a, 0.0f);
}

TEST_F(CrosshairTest, FewerThanFiveImagesIsReportedAndRedrawsSafely) {
    CrosshairReticle* c = Make(3);
    Frame();
    Frame();
    // Two redraws but one error: the lack is reported once and not on each frame. Three images
    // also mean that positions 3 and 4 must not be touched.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(c->Sprites().size(), 3u);
    const auto problems = CheckCrosshairReticle(*c);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("found 3"), std::string::npos);
    // A full widget gives an empty list, which shows that the check does not complain about
    // everything.
    EXPECT_TRUE(CheckCrosshairReticle(*Make(5)).empty());
}

TEST_F(CrosshairTest, PresetPlaysEveryValueToThePreset) {
    CrosshairReticle* c = Make();
    PresetData preset;
    preset.size = 40;
    preset.width = 6;
    preset.height = 20;
    preset.rotation = 90;
    preset.centerPointWidth = 8;
    preset.color = {0, 1, 0, 1};
    c->PresetPlay(preset, 0.5f);
    // A tenth of a second more than the preset's half second, so the values are read after the
    // tweens have ended.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(c->size, 40);
    EXPECT_EQ(c->width, 6);
    EXPECT_EQ(c->height, 20);
    EXPECT_EQ(c->rotation, 90);
    EXPECT_FLOAT_EQ(c->centerPointWidth, 8);
    EXPECT_EQ(c->color, (Color{0, 1, 0, 1}));
}

}  // namespace
