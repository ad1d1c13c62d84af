// Swipe menus: page bands, snapping after a drag, page turns at either end and while one runs,
// a single page, pages added or moved at run time, the card each page selects, and the store tab
// record.
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/input/input_system.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/scrollbar.hpp"
#include "store/screen/store_screen_fixture.hpp"
#include "store/swipe/swipe_menu.hpp"
#include "support/memory_services.hpp"

namespace {

// With n pages, page i sits at i / (n - 1) and its band reaches half a step to each side, edges
// excluded. For three pages the step is 0.5 and the half step 0.25, so 0.25 belongs to no page and
// 0.26 to page 1. A single page owns each position, and no pages gives -1.
TEST(SwipePages, EveryPositionBelongsToAtMostOneBand) {
    struct Case {
        int count;
        float position;
        int page;
    };
    const Case cases[] = {
        {0, 0.0f, -1}, {1, 0.0f, 0},   {1, 0.9f, 0}, {1, -3.0f, 0},  {2, 0.49f, 0},
        {2, 0.5f, -1}, {2, 0.51f, 1},  {3, 0.0f, 0}, {3, 0.25f, -1}, {3, 0.26f, 1},
        {3, 1.0f, 2},  {3, 1.25f, -1}, {5, 0.5f, 2}, {5, -0.2f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " pages at " << c.position);
        EXPECT_EQ(SwipePages::PageAt(c.position, c.count), c.page);
    }
    // Page 2 of 5 lies at 2 / 4. With one page that formula would divide by zero, so the position
    // is 0.
    EXPECT_FLOAT_EQ(SwipePages::Position(2, 5), 0.5f);
    EXPECT_FLOAT_EQ(SwipePages::Position(0, 1), 0.0f);
}

// Members are set up in this order: the log sink is in place before the engine starts, and the
// engine exists before the scroll bar is created.
struct Swipe : ::testing::Test {
    Platform::MemorySink log;
    Platform::ScopedLogSink logScope{log};
    TestSupport::MemoryEngine game;
    Platform::Scrollbar* bar = Platform::SceneObject::Create("Bar")->AddComponent<Platform::Scrollbar>();
    Platform::SceneObject* content = nullptr;
    Platform::Transform* points = nullptr;
    SwipeMenu* menu = nullptr;

    void Build(int pages) {
        content = Platform::SceneObject::Create("Content");
        // The content stays inactive until the menu has its bar and points, so the menu isn't
        // enabled with those fields unset.
        content->SetActive(false);
        points = &Platform::SceneObject::Create("Points")->transform();
        for (int i = 0; i < pages; ++i) AddPage();
        menu = content->AddComponent<SwipeMenu>();
        menu->scrollBar = bar;
        menu->pagePoints = points;
        content->SetActive(true);
    }
    // Takes its number from the pages already there, so it also works after Build. Each page gets
    // a dot at the same index, whose first child is the mark that lights up.
    void AddPage() {
        const int i = content->transform().childCount();
        Platform::SceneObject::Create("Page " + std::to_string(i), content);
        Platform::SceneObject* dot = Platform::SceneObject::Create("Dot", &points->gameObject());
        Platform::SceneObject::Create("Mark", dot)->SetActive(false);
    }
    // Returns the index of the lit mark, or -1 if none is lit. Two lit marks fail the test at
    // once.
    int Lit() const {
        int lit = -1;
        for (int i = 0; i < points->childCount(); ++i)
            if (points->GetChild(i)->GetChild(0)->gameObject().activeSelf()) {
                EXPECT_EQ(lit, -1) << "two marks lit";
                lit = i;
            }
        return lit;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game.Frame();
    }
    // Holds the pointer, drags the bar to `value`, lets go.
    void DragTo(float value) {
        // The press, the move and the release each get a frame of their own, so the menu sees the
        // pointer held while the bar moves and then sees it let go.
        game.systems.input.MouseDown(0);
        game.Frame();
        bar->SetValue(value);
        game.Frame();
        game.systems.input.MouseUp(0);
        game.Frame();
    }
};

// Goes right to the last page and one step back, trying to leave at both ends. A swipe at an end
// must not set isSwiping, or later swipes would be ignored.
TEST_F(Swipe, ManyPagesTurnOneAtATimeAndStopAtEitherEnd) {
    Build(3);
    Frames(1);
    EXPECT_EQ(Lit(), 0);
    menu->Swipe(true);  // nothing left of the first page
    EXPECT_FALSE(menu->isSwiping);
    EXPECT_EQ(bar->value(), 0.0f);

    menu->Swipe(false);
    EXPECT_TRUE(menu->isSwiping);
    menu->Swipe(false);  // ignored while the first turn runs
    // Twelve frames are enough for a turn to finish. Had the second swipe counted as well, the bar
    // would end at 1.0 and not at 0.5.
    Frames(12);
    EXPECT_FALSE(menu->isSwiping);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    EXPECT_EQ(menu->CurrentPage(), 1);
    EXPECT_EQ(Lit(), 1);

    menu->Swipe(false);
    Frames(12);
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    menu->Swipe(false);  // nothing right of the last page
    EXPECT_FALSE(menu->isSwiping);
    // The marks follow the bar frame by frame, so they are read only after the menu has had frames
    // to update.
    Frames(2);
    EXPECT_EQ(Lit(), 2);
    menu->Swipe(true);  // still responsive
    Frames(12);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
}

TEST_F(Swipe, ASinglePageIsPageZeroEverywhere) {
    Build(1);
    // Far from the only page's position 0, yet still within its band, so its mark stays lit while
    // the bar eases back.
    bar->SetValue(0.8f);
    Frames(3);
    EXPECT_EQ(Lit(), 0);
    EXPECT_LT(bar->value(), 0.8f);  // easing back to the only page
    menu->Swipe(false);
    EXPECT_FALSE(menu->isSwiping);
    menu->Swipe(true);
    EXPECT_FALSE(menu->isSwiping);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

// 0.3 lies in the middle page's band, from 0.25 to 0.75, so the bar settles at 0.5 and not back at
// 0.
TEST_F(Swipe, ReleasedItEasesToThePageUnderThePointer) {
    Build(3);
    DragTo(0.3f);
    EXPECT_FLOAT_EQ(menu->ScrollPos(), 0.3f);
    // The easing approaches its target gradually, hence the many frames and the tolerance in the
    // next check.
    Frames(120);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-3f);
    EXPECT_EQ(Lit(), 1);

    // Exactly on a band edge: no page, so the bar stays and nothing is lit.
    DragTo(0.75f);
    Frames(5);
    EXPECT_FLOAT_EQ(bar->value(), 0.75f);
    EXPECT_EQ(Lit(), -1);
}

// Going from three pages to four changes the step from 1/2 to 1/3, so page 1 moves from 0.5 to 1/3
// while the bar stays where it was. One frame is enough for the menu to notice the new child.
TEST_F(Swipe, APageAddedAtRunTimeMovesEveryPage) {
    Build(3);
    menu->Swipe(false);
    Frames(12);
    AddPage();
    Frames(1);
    ASSERT_EQ(menu->pos.size(), 4u);
    EXPECT_FLOAT_EQ(menu->pos[1], 1.0f / 3.0f);
    // 0.5 now lies on the edge between pages 1 and 2 of four.
    EXPECT_EQ(menu->CurrentPage(), -1);
}

TEST_F(Swipe, AKilledTurnTakesInputAgainAndDisablingGoesBackToTheFirstPage) {
    Build(3);
    menu->Swipe(false);
    // Two frames leave the turn unfinished, so the kill hits a running tween. isSwiping has to be
    // cleared then as well, or the menu would ignore each later swipe.
    Frames(2);
    Platform::TweenEngine::Current().KillTarget(menu);
    EXPECT_FALSE(menu->isSwiping);
    menu->Swipe(false);
    EXPECT_TRUE(menu->isSwiping);
    Frames(12);

    // Disabling resets both the bar and the remembered scroll position; if only one were reset,
    // the menu could ease back to the old page when shown again.
    content->SetActive(false);
    EXPECT_EQ(bar->value(), 0.0f);
    EXPECT_EQ(menu->ScrollPos(), 0.0f);
}

// A menu of cards over an open store screen: the page under the scroll position is the card the
// store selects, and so the one a buy button buys.
struct SwipeSelection : StoreTest::ScreenFixture {
    Platform::Scrollbar* bar = Child("Cards Bar")->AddComponent<Platform::Scrollbar>();
    Platform::SceneObject* content = Child("Cards");
    SwipeMenu* menu = nullptr;

    SwipeSelection() {
        content->SetActive(false);
        for (const char* name : {"pistol", "sniper"}) Page(name);
        menu = content->AddComponent<SwipeMenu>();
        menu->scrollBar = bar;
        content->SetActive(true);
        store->OpenStore(false);
    }
    Platform::SceneObject* Page(const std::string& assetName) {
        Platform::SceneObject* page = Child("Page " + assetName, content);
        page->AddComponent<StoreAssetSetter>()->assetName = assetName;
        return page;
    }
    std::string Selected() const { return store->lastAsset ? store->lastAsset->assetName : "none"; }
    void Turn(bool left) {
        menu->Swipe(left);
        for (int i = 0; i < 12; ++i) game.Frame();
    }
};

TEST_F(SwipeSelection, EveryPageSelectsItsOwnCardThoughPagesComeAndMoveAtRunTime) {
    game.Frame();
    EXPECT_EQ(Selected(), "pistol");
    Turn(false);
    EXPECT_EQ(Selected(), "sniper");

    Page("winter");  // pages now at 0, 0.5 and 1
    Turn(false);
    EXPECT_EQ(menu->CurrentPage(), 2);
    EXPECT_EQ(Selected(), "winter");

    // The last page moves to the front: the page now last is the sniper's.
    content->transform().GetChild(2)->SetSiblingIndex(0);
    game.Frame();
    EXPECT_EQ(Selected(), "sniper");
    Turn(true);
    EXPECT_EQ(Selected(), "pistol");
}

// Opening hides the badge, and closing doesn't bring it back. The cards and the tab's clicks do
// follow the argument both ways: an open tab can't be clicked, a closed one can.
TEST(StoreUIPanelToggle, OpeningHidesTheBadgeForGoodAndLocksTheTab) {
    TestSupport::MemoryEngine game;
    StoreUIPanel panel;
    panel.panelSwitchImage = Platform::SceneObject::Create("Tab")->AddComponent<Platform::Image>();
    panel.panelScrollParent = Platform::SceneObject::Create("Cards");
    panel.panelBadgeObject = Platform::SceneObject::Create("Badge");
    panel.Toggle(true);
    EXPECT_FALSE(panel.panelBadgeObject->activeSelf());
    EXPECT_TRUE(panel.panelScrollParent->activeSelf());
    EXPECT_FALSE(panel.panelSwitchImage->raycastTarget());
    panel.Toggle(false);
    EXPECT_FALSE(panel.panelBadgeObject->activeSelf());
    EXPECT_FALSE(panel.panelScrollParent->activeSelf());
    EXPECT_TRUE(panel.panelSwitchImage->raycastTarget());
}

}  // namespace
