// The interface as the view draws it, on a hand-built screen of 200 x 100 pixels: canvas-group
// alpha, a button that takes no input, a scroll view's content clipped to its viewport, text.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_particle.hpp"
#include "view/viewer.hpp"
#include "view_fixture.hpp"

namespace {

using namespace Platform;

// Draws small hand-built interfaces without a window and checks the colours of the pixels read
// back. Each test builds a canvas from the fixture's helpers, steps the engine, lets the viewer
// draw it and reads the picture. Elements are placed by centre with y up, so a test can work out
// which pixel to look at. The screen's resolution is shared state, set to the viewer's size for
// each test and reset afterwards.
constexpr int kW = 200, kH = 100;

struct UiDrawTest : ::testing::Test {
    UiDrawTest() {
        TestSupport::KeepGlDriversLoaded();
        Screen::SetResolution(kW, kH);
    }
    // Screen is static, so without the reset this size would carry over into the next test.
    ~UiDrawTest() override { Screen::Reset(); }

    Engine engine;
    View::Viewer viewer{{.width = kW, .height = kH}};

    // An element centred `center` pixels from its parent's centre.
    static SceneObject* Element(const char* name, SceneObject* parent, Vector2 center, Vector2 size) {
        SceneObject* o = SceneObject::Create(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(center);
        return o;
    }
    static Image* ImageAt(const char* name, SceneObject* parent, Vector2 center, Vector2 size, Color c) {
        auto* image = Element(name, parent, center, size)->AddComponent<Image>();
        image->SetColor(c);
        // Picture rows run from the top, so y is flipped: y 70 reads row 29, and y 0 reads row 99,
        // the last.
        return image;
    }
    // The pixel at a screen point (y up), as 0-255 channels.
    const std::uint8_t* At(const View::Picture& p, int x, int y) { return p.at(x, kH - 1 - y); }
};

// EXPECT rather than ASSERT, so one bad channel does not hide the others. The casts to int matter:
// a uint8_t would print as a character.
void ExpectNear(const std::uint8_t* c, int r, int g, int b, const char* what) {
    EXPECT_LE(std::abs(c[0] - r), 3) << what << ": " << int(c[0]) << " " << int(c[1]) << " " << int(c[2]);
    EXPECT_LE(std::abs(c[1] - g), 3) << what << ": " << int(c[0]) << " " << int(c[1]) << " " << int(c[2]);
    EXPECT_LE(std::abs(c[2] - b), 3) << what << ": " << int(c[0]) << " " << int(c[1]) << " " << int(c[2]);
}

TEST_F(UiDrawTest, GroupsFadeDisabledButtonsDimScrollViewsClipAndTextsShow) {
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();

    SceneObject* faded = Element("Faded", canvas, {-70, 20}, {40, 40});
    faded->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    // The image itself is opaque, so any fading comes from the group: red 0.5 * 255 + 0.5 * 23 is
    // 139.
    ImageAt("Red", faded, {0, 0}, {40, 40}, {1, 0, 0, 1});

    Image* face = ImageAt("Button", canvas, {-20, 20}, {40, 40}, Color::white());
    face->gameObject().AddComponent<Button>()->SetInteractable(false);

    SceneObject* view = Element("Scroll", canvas, {40, 20}, {40, 40});
    auto* scroll = view->AddComponent<ScrollRect>();
    // The view covers x 120 to 160 and the content 120 to 240, so x 130 lies inside both and x 170
    // in the content alone.
    Image* green = ImageAt("Content", view, {40, 0}, {120, 40}, {0, 1, 0, 1});
    scroll->SetContent(&green->rectTransform());

    // The letters need white behind them: the bare background's red is about 23 and would count as
    // dark. The paper comes before the label, which must paint over it.
    ImageAt("Paper", canvas, {0, -30}, {120, 36}, Color::white());
    auto* text = Element("Label", canvas, {0, -30}, {120, 36})->AddComponent<Text>();
    text->SetText("Hi <b>there</b>");
    text->SetFontSize(20);
    text->SetColor(Color::black());

    engine.Step(1.0 / 60.0);
    viewer.Draw(engine);
    const View::Picture p = viewer.Read();
    // The background is (0.09, 0.10, 0.13).
    ExpectNear(At(p, 30, 70), 139, 13, 17, "red at half alpha");
    ExpectNear(At(p, 80, 70), 111, 112, 116, "a disabled button, dimmed");
    ExpectNear(At(p, 130, 70), 0, 255, 0, "the content inside the viewport");
    ExpectNear(At(p, 170, 70), 23, 26, 33, "the content beyond the viewport is clipped");
    int dark = 0;
    // The paper's own rectangle: centre (100, 20), size 120 x 36.
    for (int y = 2; y < 38; ++y)
        for (int x = 40; x < 160; ++x) dark += At(p, x, y)[0] < 100 ? 1 : 0;
    EXPECT_GT(dark, 60) << "the label's letters";
    // A stroke crossed by the line gives two edges, so a solid block gives at most 2, while more
    // than 12 takes several strokes.
    int edges = 0;  // along the line through the letters' middle
    for (int x = 41; x < 160; ++x) edges += (At(p, x, 20)[0] < 100) != (At(p, x - 1, 20)[0] < 100) ? 1 : 0;
    EXPECT_GT(edges, 12) << "letters, not a block";
    EXPECT_EQ(viewer.primitivesDrawn(), 0) << "no camera, no 3D view";
}

// A playing effect is a ring of gold coins spreading from its place, gone once it stops.
TEST_F(UiDrawTest, APlayingParticleEffectIsACoinBurst) {
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto* burst = Element("Burst", canvas, {0, 0}, {10, 10})->AddComponent<UIParticle>();
    burst->SetDuration(1.0f);

    // Drawing does not step the engine, so the effect's time advances only in the loops below.
    auto goldPixels = [&] {
        viewer.Draw(engine);
        const View::Picture p = viewer.Read();
        int gold = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::uint8_t* c = At(p, x, y);
                gold += c[0] > 150 && c[1] > 110 && c[2] < 90 ? 1 : 0;
            }
        return gold;
    };
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(goldPixels(), 0) << "not played yet";
    burst->Play();
    for (int i = 0; i < 15; ++i) engine.Step(1.0 / 60.0);
    EXPECT_GT(goldPixels(), 0) << "a quarter of the way";
    // With the 15 earlier steps this makes 75, or 1.25 seconds, past the duration of 1.
    for (int i = 0; i < 60; ++i) engine.Step(1.0 / 60.0);
    EXPECT_FALSE(burst->isPlaying());
    EXPECT_EQ(goldPixels(), 0) << "stopped";
}

}  // namespace
