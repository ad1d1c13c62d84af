// What the view draws for images without pictures, on hand-built screens of 240 x 120 pixels: the
// pack's sprite-shape table and its errors, the map's points and line from the points' own state,
// the chest that opens with its animation, and the multiplier bar whose needle follows its sweep.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "framework/states/states.hpp"
#include "platform/animation/animation_clip.hpp"
#include "platform/animation/animation_player.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/text.hpp"
#include "progression/loot/loot_panel.hpp"
#include "progression/loot/multiply_bar.hpp"
#include "progression/map/map_brain.hpp"
#include "progression/map/map_point.hpp"
#include "support/temp_dir.hpp"
#include "view/picture.hpp"
#include "view/sprite_shapes.hpp"
#include "view/viewer.hpp"
#include "view_fixture.hpp"

namespace {

using namespace Platform;

// Builds small interface scenes by hand, renders one frame and judges single pixels by colour. The
// fixture writes the shape table into a temporary pack, which the viewer takes as its content
// folder, and then creates the canvas the elements hang from. Shot steps the engine, draws and
// reads the picture back; At picks a pixel by its offset from the screen's centre, and the colour
// predicates or channel comparisons decide. Animated parts are posed by playing a clip at speed 0
// from a chosen time, so the step inside Shot does not move them.
constexpr int kW = 240, kH = 120;

constexpr const char* kTable = R"({
  "coin": {"shape": "disc", "color": [1, 0.8, 0.2, 1]},
  "button": {"shape": "button", "color": [0.2, 0.5, 0.9, 1]},
  "chest": {"shape": "chest", "color": [0.55, 0.33, 0.14, 1], "rim": [1, 0.8, 0.2, 1]},
  "bar": {"shape": "meter bar", "color": [0.16, 0.18, 0.24, 1], "rim": [1, 1, 1, 1]}
})";

std::string PackWithTable(const TestSupport::TempDir& dir) {
    std::filesystem::create_directories(dir.File("UI"));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the path is handed to the viewer.
    std::ofstream(dir.File(std::string(View::SpriteShapes::kFile))) << kTable;
    return dir.Path();
}

struct ShapedUiTest : ::testing::Test {
    ShapedUiTest() {
        // The members are built before this body runs, so the engine and viewer already exist when
        // the canvas is created.
        TestSupport::KeepGlDriversLoaded();
        Screen::SetResolution(kW, kH);
        Vantor::Core::States::ResetStateInstances();
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    // The resolution is set through a static call and would otherwise outlast the fixture.
    ~ShapedUiTest() override { Screen::Reset(); }

    // The order of these members matters: the viewer's initialiser writes the table into dir, so
    // dir must be declared first, and being destroyed last it also outlives the viewer.
    TestSupport::TempDir dir;
    Engine engine;
    View::Viewer viewer{{.width = kW, .height = kH, .contentDir = PackWithTable(dir)}};
    SceneObject* canvas = nullptr;

    // An element centred `center` pixels from its parent's centre.
    static SceneObject* Element(const char* name, SceneObject* parent, Vector2 center, Vector2 size) {
        SceneObject* o = SceneObject::Create(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(center);
        return o;
    }
    static Image* ImageAt(const char* name, SceneObject* parent, Vector2 center, Vector2 size,
                          std::string_view sprite = {}) {
        auto* image = Element(name, parent, center, size)->AddComponent<Image>();
        image->SetSprite(sprite);
        return image;
    }
    View::Picture Shot() {
        engine.Step(1.0 / 60.0);
        viewer.Draw(engine);
        return viewer.Read();
    }
    // The pixel at a point measured from the screen's centre (y up).
    static const std::uint8_t* At(const View::Picture& p, float x, float y) {
        // Rows count from the top while y points up, hence the flip. The point (-80, -8) is column
        // 120 - 80 = 40 and row 119 - (60 - 8) = 67.
        return p.at(static_cast<int>(kW / 2 + x), kH - 1 - static_cast<int>(kH / 2 + y));
    }
};

bool Gold(const std::uint8_t* c) {
    // The table's coin colour, 1, 0.8, 0.2, is about 255, 204, 51 and falls inside these ranges;
    // the margins leave room for shading.
    return c[0] > 200 && c[1] > 140 && c[1] < 220 && c[2] < 90;
}
bool Green(const std::uint8_t* c) {
    return c[1] > c[0] + 50 && c[1] > c[2] + 50;
}
bool Grey(const std::uint8_t* c) {
    // The three channels must lie close together, and the limits on red keep out both the dark
    // background and white rims.
    return std::abs(c[0] - c[1]) < 16 && std::abs(c[1] - c[2]) < 24 && c[0] > 50 && c[0] < 180;
}
std::string Rgb(const std::uint8_t* c) {
    // to_string widens each byte to int, so a failure message shows numbers and not characters.
    return std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]);
}

TEST(SpriteShapeTable, RefusesWhatItCannotDrawNamingTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"[1]", "t.view: the top level: expected an object of sprite names"},
        {R"({"coin": 3})", R"(t.view: "coin": expected an object with "shape")"},
        {R"({"coin": {"color": [1, 1, 1]}})", R"(t.view: "coin".shape: missing or not a string)"},
        {R"({"coin": {"shape": "star"}})",
         R"(t.view: "coin".shape: unknown shape "star" (one of disc, button,)"},
        {R"({"coin": {"shape": "disc", "color": [1, 1]}})", R"(t.view: "coin".color: expected [r, g, b] or)"},
        {R"({"coin": {"shape": "disc", "rim": [1, 2, 1]}})",
         R"(t.view: "coin".rim: each channel is a number from 0 to 1, got 2)"},
        {R"({"coin": {"shape": "disc", "colour": [1, 1, 1]}})", R"(t.view: "coin".colour: unknown field)"},
        {R"({"coin": )", "t.view: malformed JSON at line 1"},
    };
    for (const Case& c : cases) {
        try {
            View::SpriteShapes::Parse(c.text, "t.view");
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const View::ViewError& e) {
            // rfind from position 0 finds the text only at the very start, so each expected
            // message is a prefix; that is why the list of known shapes can break off after
            // "button,".
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.text << "\n  " << e.what();
        }
    }
    const View::SpriteShapes table = View::SpriteShapes::Parse(kTable, "t.view");
    ASSERT_NE(table.Find("bar"), nullptr);
    EXPECT_EQ(table.Find("bar")->kind, View::ShapeKind::MeterBar);
    ASSERT_TRUE(table.Find("chest")->rim.has_value());
    EXPECT_FLOAT_EQ(table.Find("chest")->rim->g, 0.8f);
    EXPECT_EQ(table.Find("mystery"), nullptr);
    // A pack without a table draws placeholders; a bad table in a pack is refused by its path.
    TestSupport::TempDir pack;
    // A pack folder with no table file gives an empty table and does not throw.
    EXPECT_TRUE(View::SpriteShapes::LoadPack(pack.Path()).empty());
    std::filesystem::create_directories(pack.File("UI"));
    std::ofstream(pack.File(std::string(View::SpriteShapes::kFile))) << R"({"coin": {"shape": "cube"}})";
    // The inner catch checks the message and throws again, so the outer macro can still check the
    // type. The text is searched for anywhere, since the temporary folder's path may stand before
    // it.
    EXPECT_THROW(
        {
            try {
                View::SpriteShapes::LoadPack(pack.Path());
            } catch (const View::ViewError& e) {
                EXPECT_NE(std::string(e.what()).find("UI/Sprite Shapes.view: \"coin\".shape: unknown shape"),
                          std::string::npos)
                    << e.what();
                throw;
            }
        },
        View::ViewError);
}

TEST_F(ShapedUiTest, TheTableShapesItsSpritesAndTheRestKeepTheirPlaceholder) {
    ImageAt("Coin", canvas, {-80, 0}, {50, 50}, "coin");
    ImageAt("Button", canvas, {0, 0}, {60, 50}, "button");
    ImageAt("Mystery", canvas, {80, 0}, {50, 50}, "mystery");
    const View::Picture p = Shot();
    EXPECT_TRUE(Gold(At(p, -80, -8))) << "the coin's face: " << Rgb(At(p, -80, -8));
    // The probe is 23 pixels left of and 23 above the coin's centre, about 32.5 away. That is
    // inside the 50-pixel square but outside a disc of radius 25.
    EXPECT_LT(At(p, -80 - 23, 23)[0], 40) << "a disc leaves its square's corners: " << Rgb(At(p, -103, 23));
    // A button's face is lit from above: its upper half lighter than its lower.
    const std::uint8_t* upper = At(p, 0, 12);
    const std::uint8_t* lower = At(p, 0, -12);
    EXPECT_GT(upper[0], lower[0] + 20) << Rgb(upper) << " over " << Rgb(lower);
    EXPECT_GT(lower[2], lower[0] + 80) << "blue: " << Rgb(lower);
    // The sprite the table does not name: its place in the tint, darkened, rimmed in the tint.
    EXPECT_TRUE(Grey(At(p, 80, -10))) << Rgb(At(p, 80, -10));
    // The square's left edge is at 80 - 25 = 55, so x = 56 is just inside it, on the rim.
    EXPECT_GT(At(p, 80 - 24, -10)[0], 240) << "the rim";
}

// Three points in a row, the way the map builds them: a mark shown by its scale, a line image
// whose fill is the way to the next point.
struct MapFixture {
    MapFixture(SceneObject* canvas) {
        // The points are 80 pixels apart and 40 wide, which leaves 40 pixels of bare line between
        // neighbours for the tests to probe.
        SceneObject* map = SceneObject::Create("Map", canvas);
        map->AddComponent<RectTransform>()->SetSizeDelta({kW, kH});
        brain = map->AddComponent<MapBrain>();
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Point " + std::to_string(i + 1);
            Image* base = ShapedUiTest::ImageAt(name.c_str(), map,
                                                {-80.0f + 80.0f * static_cast<float>(i), 0}, {40, 40});
            auto* point = base->gameObject().AddComponent<MapPoint>();
            point->defaultImage = base;
            point->reachedImage =
                ShapedUiTest::ImageAt("Reached", &base->gameObject(), {0, 0}, {40, 40}, "mark");
            // The authored line stands anywhere; the view draws it from point to point.
            point->lineImage = ShapedUiTest::ImageAt("Line", &base->gameObject(), {0, 40}, {60, 10}, "line");
            point->lineImage->SetType(ImageType::Filled);
            // Mark and Fill look the point up in this list and use its images, so both images must
            // be set and the point added before they are called.
            brain->points.push_back(point);
            Mark(i, 0.0f);
            Fill(i, 0.0f);
        }
    }
    void Mark(int i, float scale) {
        // The scale stands for the mark's state: 0 is not reached, 1 is fully shown, and values
        // between are the mark popping in.
        brain->points[static_cast<std::size_t>(i)]->reachedImage->gameObject().transform().SetLocalScale(
            {scale, scale, scale});
    }
    void Fill(int i, float f) { brain->points[static_cast<std::size_t>(i)]->lineImage->SetFillAmount(f); }
    MapBrain* brain;
};

TEST_F(ShapedUiTest, MapPointsShowPassedNextAndLockedAndTheLineItsFill) {
    MapFixture map(canvas);
    // With marks on the first two points, the last marked one is the point to play next, the one
    // before it is passed, and the third is locked.
    map.Mark(0, 1), map.Mark(1, 1);
    map.Fill(0, 1), map.Fill(1, 0.5f);
    View::Picture p = Shot();
    EXPECT_TRUE(Green(At(p, -80, -6))) << "passed: " << Rgb(At(p, -80, -6));
    EXPECT_TRUE(Gold(At(p, 0, -6))) << "the one to play next: " << Rgb(At(p, 0, -6));
    EXPECT_TRUE(Grey(At(p, 80, -6))) << "locked: " << Rgb(At(p, 80, -6));
    EXPECT_TRUE(Gold(At(p, -40, 0))) << "a full line: " << Rgb(At(p, -40, 0));
    // Half a line: filled from its point as far as the middle, a bare track after.
    EXPECT_TRUE(Gold(At(p, 28, 0))) << Rgb(At(p, 28, 0));
    EXPECT_TRUE(Grey(At(p, 52, 0))) << Rgb(At(p, 52, 0));
    EXPECT_FALSE(Gold(At(p, -80, 40)) || Grey(At(p, -80, 40)))
        << "the authored line's own rectangle: " << Rgb(At(p, -80, 40));
    EXPECT_FALSE(Gold(At(p, -80, -30))) << "below the points, nothing";

    // The last point's mark pops in: it is next, the middle one passed; half popped, it is smaller.
    map.Mark(2, 0.5f);
    p = Shot();
    EXPECT_TRUE(Green(At(p, 0, -6))) << Rgb(At(p, 0, -6));
    EXPECT_TRUE(Gold(At(p, 80, -4))) << Rgb(At(p, 80, -4));
    EXPECT_TRUE(Grey(At(p, 80, -14)))
        << "beyond the half-popped mark, the locked disc: " << Rgb(At(p, 80, -14));
}

TEST_F(ShapedUiTest, TheChestOpensWithItsAnimationAndShowsThePanelsCount) {
    SceneObject* loot = Element("Loot", canvas, {0, 0}, {kW, kH});
    auto* panel = loot->AddComponent<LootPanel>();
    panel->percentText = Element("Percent", loot, {0, 50}, {60, 20})->AddComponent<Text>();
    Image* chest = ImageAt("Chest", loot, {0, 10}, {100, 100}, "chest");
    auto* player = chest->gameObject().AddComponent<AnimationPlayer>();
    AnimationClip open;
    open.length = 1.2f;
    // Speed 0 holds the clip at its given time: 0 is the closed chest, and 1.2, the clip's full
    // length, the open one.
    player->Play(open, {.speed = 0.0f, .time = 0.0f});
    panel->percentText->SetText("50%");
    // The chest is 80 wide; its body 38 high, its lid 19 above it; the count runs below.
    const float lidMiddle = 10 - (38 + 19) * 0.5f + 38 + 9;
    View::Picture p = Shot();
    // Kept as a number because p is overwritten by the second picture before the two are compared.
    const int shut = At(p, -30, lidMiddle)[0];
    EXPECT_GT(shut, 120) << "the lid, closed: " << Rgb(At(p, -30, lidMiddle));
    const float countY = 10 - (38 + 19) * 0.5f - 22;
    // At 50% the gold reaches the middle of the count, so the probe 30 to the left is filled and
    // the one 30 to the right is not.
    EXPECT_TRUE(Gold(At(p, -30, countY))) << "half the count: " << Rgb(At(p, -30, countY));
    EXPECT_FALSE(Gold(At(p, 30, countY))) << Rgb(At(p, 30, countY));

    player->Play(open, {.speed = 0.0f, .time = 1.2f});
    panel->percentText->SetText("Sniper");
    p = Shot();
    const std::uint8_t* opened = At(p, -30, lidMiddle);
    EXPECT_LT(opened[0] + 30, shut) << "the lid swung up: the dark inside shows: " << Rgb(opened);
    EXPECT_FALSE(Gold(At(p, -30, countY))) << "a prize's name is no count";
}

TEST_F(ShapedUiTest, TheMultiplierBarsSegmentsComeFromItsSweepAndTheNeedleFollowsIt) {
    SceneObject* holder = Element("MultiplyBar", canvas, {0, 0}, {200, 40});
    auto* bar = holder->AddComponent<MultiplyBar>();
    auto* player = holder->AddComponent<AnimationPlayer>();
    AnimationClip sweep;
    sweep.length = 1.0f;
    sweep.loop = true;
    // The two SetCoeff events split the sweep at half its length, giving a segment worth 2 and
    // then one worth 5. The third event calls another function and must add no segment, although
    // its 9 is the largest number.
    sweep.events = {{.time = 0.0f, .functionName = "SetCoeff", .floatParameter = 2},
                    {.time = 0.5f, .functionName = "SetCoeff", .floatParameter = 5},
                    {.time = 0.7f, .functionName = "Other", .floatParameter = 9}};
    // The bar keeps a pointer to this local clip, so the clip has to live until the last Shot.
    bar->clip = &sweep;
    bar->myAnimator = player;
    ImageAt("Bar", holder, {0, 0}, {200, 40}, "bar");
    auto needleAt = [&](const View::Picture& p, float x) {
        // The bar is 40 high and ends at y = 20, so y = 23 is clear of it and a near-white pixel
        // there can only be the needle.
        const std::uint8_t* c = At(p, x, 23);  // above the bar, only the needle
        return c[0] > 200 && c[1] > 200 && c[2] > 200;
    };
    player->Play(sweep, {.speed = 0.0f, .time = 0.25f});
    View::Picture p = Shot();
    // The band inside the rim runs from -93 to 93.
    EXPECT_TRUE(needleAt(p, -93 + 186 * 0.25f));
    EXPECT_FALSE(needleAt(p, -93 + 186 * 0.75f));
    // The first segment covers -93 to 0 and the second 0 to 93, so -60 and 18 fall in different
    // ones. Had the 9 counted, its segment would start near 37 and the one at 18 would no longer
    // be the best.
    const std::uint8_t *low = At(p, -60, -12), *high = At(p, 18, -12);
    EXPECT_GT(low[1], low[0]) << "the low segment is green: " << Rgb(low);
    EXPECT_GT(high[0], high[1] + 60) << "the best one orange, and no segment for other events: " << Rgb(high);

    // The clip loops with length 1, so 1.75 must wrap to 0.75 and not stop at the end of the bar.
    player->Play(sweep, {.speed = 0.0f, .time = 1.75f});  // a loop and three quarters
    p = Shot();
    EXPECT_FALSE(needleAt(p, -93 + 186 * 0.25f));
    EXPECT_TRUE(needleAt(p, -93 + 186 * 0.75f));
}

}  // namespace
