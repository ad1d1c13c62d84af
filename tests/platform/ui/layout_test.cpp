/*
 * Checks how rectangles are placed from anchors, pivot, anchored position and size delta, against
 * screen rectangles worked out by hand, with y growing upwards from the bottom edge. The fixture
 * sets an 800 x 600 screen and builds a root canvas, and the tests hang rectangles under it. They
 * then change something around a rectangle, such as the resolution, its parent or the parent's
 * size, and read it again, so a stale placement or handle shows up as a wrong number.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"
#include "ui_fixture.hpp"

using namespace ui_test;

namespace {

struct LayoutTest : UiFixture {
    Canvas* canvas = nullptr;
    void SetUp() override { canvas = MakeCanvas(); }
    SceneObject* root() { return &canvas->gameObject(); }
    // The anchored position goes in last, so the value passed here stands whatever the other
    // setters do to the placement.
    RectTransform* Rt(std::string_view name, SceneObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                      Vector2 pivot, Vector2 anchored, Vector2 sizeDelta) {
        auto* rt = SceneObject::Create(name, parent)->AddComponent<RectTransform>();
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(sizeDelta);
        rt->SetAnchoredPosition(anchored);
        return rt;
    }
};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

}  // namespace

TEST_F(LayoutTest, RootCanvasCoversTheScreenAndElementsFollowItsEdges) {
    ExpectRect(canvas->rectTransform().screenRect(), 0, 0, 800, 600);
    // Pinned 10 px inside the top-right corner; a bar stretched along the bottom edge.
    RectTransform* corner = Rt("Pause", root(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50});
    // Between its anchors the width is the parent's 800 plus the delta of -40, so 760; centred on
    // x = 400, that starts at 20.
    RectTransform* bar = Rt("Bar", root(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 30});
    ExpectRect(corner->screenRect(), 690, 540, 100, 50);
    ExpectRect(bar->screenRect(), 20, 20, 760, 30);

    // Neither element is touched after this: the corner moves to 1000 - 10 - 100 = 890 and 500 -
    // 10 - 50 = 440, and the bar widens to 960.
    Screen::SetResolution(1000, 500);
    ExpectRect(canvas->rectTransform().screenRect(), 0, 0, 1000, 500);
    ExpectRect(corner->screenRect(), 890, 440, 100, 50);
    ExpectRect(bar->screenRect(), 20, 20, 960, 30);
    EXPECT_EQ(corner->anchoredPosition(), (Vector2{-10, -10}));
    EXPECT_EQ(Screen::width(), 1000);
    EXPECT_EQ(Screen::height(), 500);
}

TEST_F(LayoutTest, ReferenceResolutionScalesTheCanvas) {
    RectTransform* box = Rt("Box", root(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // 800 / 1600 and 600 / 1200 both give 0.5, so the box of 100 units covers 50 pixels around
    // (400, 300).
    canvas->SetReferenceResolution({1600, 1200});
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    ExpectRect(canvas->rectTransform().rect(), -800, -600, 1600, 1200);
    ExpectRect(box->screenRect(), 375, 275, 50, 50);

    // Blending the width ratio (2) and the height ratio (1) half and half.
    canvas->SetReferenceResolution({400, 600}, 0.5f);
    // The blend is geometric, 2^0.5 * 1^0.5 = 1.414; an arithmetic mean would give 1.5.
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2.0f), 1e-5f);
    ExpectRect(canvas->rectTransform().screenRect(), 0, 0, 800, 600);
}

TEST_F(LayoutTest, SizeWithAnchorsPivotAndLocalPoints) {
    RectTransform* panel = Rt("Panel", root(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-200, -200});
    ExpectRect(panel->rect(), -300, -200, 600, 400);
    // Axis 0 is horizontal. The anchors span 800, so a width of 100 means a size delta of -700,
    // while the centre stays at x = 400.
    panel->SetSizeWithCurrentAnchors(0, 100);
    ExpectRect(panel->screenRect(), 350, 100, 100, 400);

    RectTransform* child = Rt("Child", &panel->gameObject(), {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20});
    ExpectRect(child->screenRect(), 360, 110, 20, 20);
    Vector2 local;
    // Local points are measured from the pivot, here the child's lower left corner at (360, 110).
    ASSERT_TRUE(child->ScreenPointToLocal({365, 115}, local));
    EXPECT_NEAR(local.x, 5, 1e-4f);
    EXPECT_NEAR(local.y, 5, 1e-4f);

    // Moving the pivot keeps the anchored position: the rectangle moves around the pivot point.
    child->SetPivot({1, 1});
    // The pivot point stays at (360, 110) but is now the top right corner, hence 360 - 20 and 110
    // - 20.
    ExpectRect(child->screenRect(), 340, 90, 20, 20);

    // A zero x scale has no inverse, so a screen point has no local point to test; the answer must
    // be false.
    child->transform().SetLocalScale({0, 1, 1});
    EXPECT_FALSE(child->ContainsScreenPoint({340, 100})) << "scaled to nothing";
}

// Rectangles keep handles on their parent's rectangle and graphics on their own; a handle must
// never outlive a change of parent, a removed rectangle or a copy.
TEST_F(LayoutTest, RectangleHandlesFollowReparentingRemovalAndCopies) {
    RectTransform* wide = Rt("Wide", root(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
    RectTransform* narrow =
        Rt("Narrow", root(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    RectTransform* fill = Rt("Fill", &wide->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectRect(fill->rect(), -200, -50, 400, 100);

    fill->gameObject().SetParent(&narrow->gameObject(), false);
    EXPECT_EQ(fill->parentRect(), narrow);
    ExpectRect(fill->rect(), -50, -50, 100, 100);

    // Taken before the removal, because narrow dangles afterwards while its object lives on.
    SceneObject& holder = narrow->gameObject();
    DestroyImmediate(narrow);
    EXPECT_EQ(fill->parentRect(), nullptr);
    ExpectRect(fill->rect(), 0, 0, 0, 0);
    // Fill is not told about the new rectangle; it has to find it on its parent object again.
    RectTransform* again = holder.AddComponent<RectTransform>();
    again->SetSizeDelta({60, 20});
    EXPECT_EQ(fill->parentRect(), again);
    ExpectRect(fill->rect(), -30, -10, 60, 20);

    Image* image = SceneObject::Create("Icon", root())->AddComponent<Image>();
    RectTransform& own = image->rectTransform();
    EXPECT_EQ(&own.gameObject(), &image->gameObject());
    // The copied image must resolve the rectangle on its own object, not keep the handle of the
    // original.
    SceneObject* copy = Instantiate(image->gameObject());
    Image* copied = copy->GetComponent<Image>();
    EXPECT_EQ(&copied->rectTransform(), copy->GetComponent<RectTransform>());
    // The reference own dangles from here on, so the image is asked again and must answer with a
    // live rectangle.
    DestroyImmediate(&own);
    RectTransform& replaced = image->rectTransform();
    EXPECT_EQ(&replaced, image->gameObject().GetComponent<RectTransform>());
}

// A resized rectangle keeps its children's anchored positions, through children that stretch
// with it; a child whose anchors stay put is not written, so caches of placements stay valid.
TEST_F(LayoutTest, ResizingKeepsChildrenAnchoredAndLeavesStillOnesUnwritten) {
    RectTransform* box = Rt("Box", root(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    RectTransform* centred =
        Rt("Dot", &box->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {3, 4}, {10, 10});
    // The counter is shared by the transforms, so an unchanged value proves that the resize below
    // wrote no child's placement.
    const std::uint64_t before = Transform::placementVersion();
    box->SetSizeDelta({200, 60});
    EXPECT_EQ(Transform::placementVersion(), before) << "the centred child did not move";
    EXPECT_EQ(centred->anchoredPosition(), (Vector2{3, 4}));

    RectTransform* fill = Rt("Fill", &box->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    RectTransform* corner = Rt("Corner", &fill->gameObject(), {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {10, 10});
    box->SetSizeDelta({300, 100});
    EXPECT_EQ(corner->anchoredPosition(), (Vector2{-5, -5}));
    // Fill is 280 x 80 around (400, 300), so its top right corner is (540, 340); the offset of 5
    // and the size of 10 make up the 15.
    ExpectRect(corner->screenRect(), 400 + 140 - 15, 300 + 40 - 15, 10, 10);
    EXPECT_EQ(centred->anchoredPosition(), (Vector2{3, 4}));
    ExpectRect(centred->screenRect(), 400 + 3 - 5, 300 + 4 - 5, 10, 10);
}
