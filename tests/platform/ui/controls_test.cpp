/*
 * Exercises the UI controls through simulated pointer input and direct calls on one canvas. Taps
 * and drags are scripted in screen pixels and played frame by frame; the tests then compare
 * values, events and screen rectangles. The canvas is centred at (400, 300), and layouts are
 * chosen so that each expected number follows from pixel distances. Setters and input are checked
 * against each other throughout: both clamp, both report real changes, and only input is refused
 * when a control is not interactable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/scrollbar.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_particle.hpp"
#include "ui_fixture.hpp"

using namespace ui_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Gives each test an event system and an empty canvas. The event system is made first and turns
// the played input into events on the controls.
struct ControlsTest : UiFixture {
    Canvas* canvas = nullptr;
    void SetUp() override {
        MakeEventSystem();
        canvas = MakeCanvas();
    }
    SceneObject* root() { return &canvas->gameObject(); }
    // Presses and releases at one screen point. The left button goes through a new script that is
    // played to its end; the others are sent to the input directly, since the script's tap takes
    // no button.
    void Tap(Vector2 at, PointerButton button = PointerButton::Left) {
        if (button == PointerButton::Left) {
            script = ScriptedInput();
            script.Tap(0.0, at);
            Play();
            return;
        }
        const int b = static_cast<int>(button);
        input.MouseMove(at);
        input.MouseDown(b);
        // The press needs a frame of its own, so that down and up are not seen in the same one.
        Frame();
        input.MouseUp(b);
        Frame();
    }
};

// Receives events through a member function, to cover that form of Add and its matching Remove;
// the other tests listen with lambdas.
class Listener {
  public:
    std::vector<bool> values;
    void Changed(bool on) { values.push_back(on); }
};

}  // namespace

// ---------------------------------------------------------------- buttons

TEST_F(ControlsTest, ButtonClicksOnlyWhileInteractable) {
    struct Case {
        const char* name;
        // Applied after the button is built and before the tap. The button's parent is "Panel" and
        // its grandparent "Outer", which is how the cases reach the inner and outer groups.
        std::function<void(Button&)> setUp;
        bool clicks;
    };
    const std::vector<Case> cases = {
        {"interactable", [](Button&) {}, true},
        {"not interactable", [](Button& b) { b.SetInteractable(false); }, false},
        {"component disabled", [](Button& b) { b.SetEnabled(false); }, false},
        {"group not interactable",
         [](Button& b) { b.gameObject().parent()->AddComponent<CanvasGroup>()->SetInteractable(false); },
         false},
        {"disabled group does not apply",
         [](Button& b) {
             auto* g = b.gameObject().parent()->AddComponent<CanvasGroup>();
             g->SetInteractable(false);
             // A disabled group is skipped altogether, so its non-interactable flag no longer
             // blocks the button.
             g->SetEnabled(false);
         },
         true},
        {"group ignoring a non-interactable outer group",
         [](Button& b) {
             b.gameObject().parent()->parent()->AddComponent<CanvasGroup>()->SetInteractable(false);
             // The inner group cuts the search off before it reaches the blocking outer one.
             b.gameObject().parent()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         true},
        {"transparent group still takes input",
         [](Button& b) { b.gameObject().parent()->AddComponent<CanvasGroup>()->SetAlpha(0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* outer = Element("Outer", root(), {0, 0}, {800, 600});
        SceneObject* panel = Element("Panel", outer, {0, 0}, {400, 400});
        Image* face = ImageAt("Play", panel, {0, 0}, {200, 100});
        auto* button = face->gameObject().AddComponent<Button>();
        int clicks = 0;
        auto listening = button->onClick.Add(this, nullptr, [&] { ++clicks; });
        c.setUp(*button);

        Tap(OnScreen({0, 0}));
        EXPECT_EQ(clicks, c.clicks ? 1 : 0) << "tapped";
        // Click obeys the same conditions as a tap and returns whether it went through, so the
        // count below rises to 2 or stays at 0.
        EXPECT_EQ(button->Click(), c.clicks);
        EXPECT_EQ(clicks, c.clicks ? 2 : 0) << "clicked from code";
        // Each case builds its button at the same spot. The frame after the destruction lets the
        // old one go before the next is tapped.
        Destroy(outer);
        Frame();
    }
}

TEST_F(ControlsTest, ButtonIgnoresOtherMouseButtonsAndReleasesElsewhere) {
    Image* face = ImageAt("Play", root(), {0, 0}, {200, 100});
    auto* button = face->gameObject().AddComponent<Button>();
    int clicks = 0;
    auto listening = button->onClick.Add(this, nullptr, [&] { ++clicks; });

    Tap(OnScreen({0, 0}), PointerButton::Right);
    EXPECT_EQ(clicks, 0) << "right button";

    script = ScriptedInput();
    // The press lands on the button but the release is 300 px to the side, well past its half
    // width of 100 px. A click needs both on the button.
    script.Drag(0.0, OnScreen({0, 0}), OnScreen({300, 0}), 0.1);
    Play();
    EXPECT_EQ(clicks, 0) << "released off the button";

    // Close to a corner but still within the half extents of 100 and 50 px, and it shows that the
    // abandoned drag left the button usable.
    Tap(OnScreen({90, 40}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->image(), face) << "the button's own image is its target graphic";
}

// ---------------------------------------------------------------- toggles

TEST_F(ControlsTest, ToggleReportsEveryChangeOfItsValue) {
    Image* background = ImageAt("NightVision", root(), {0, 0}, {100, 100});
    auto* toggle = background->gameObject().AddComponent<Toggle>();
    Image* check = ImageAt("Check", &background->gameObject(), {0, 0}, {50, 50});
    toggle->SetGraphic(check);
    // Handing over the graphic applies the current value to it at once, without waiting for a
    // change.
    EXPECT_FALSE(check->enabled()) << "the check mark shows the value";
    Listener listener;
    auto listening = toggle->onValueChanged.Add<&Listener::Changed>(&listener);

    Tap(OnScreen({0, 0}));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    Tap(OnScreen({0, 0}));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_THAT(listener.values, ElementsAre(true, false));

    toggle->SetIsOn(false);  // no change, no event
    toggle->SetIsOn(true);
    // Updates the check mark but sends no event, so the third recorded value comes from the
    // SetIsOn(true) above.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->enabled());
    EXPECT_THAT(listener.values, ElementsAre(true, false, true));

    toggle->SetInteractable(false);
    Tap(OnScreen({0, 0}));
    // Click respects the interactable flag as a tap does and reports that nothing happened.
    EXPECT_FALSE(toggle->Click());
    EXPECT_FALSE(toggle->isOn());
    EXPECT_THAT(listener.values, ElementsAre(true, false, true)) << "a disabled toggle ignores input";
    toggle->SetIsOn(true);
    EXPECT_THAT(listener.values, ElementsAre(true, false, true, true)) << "code may still set it";

    // A removed listener hears nothing more.
    toggle->onValueChanged.Remove<&Listener::Changed>(&listener);
    // Made interactable again so that the tap does get through; the unchanged count is then due to
    // the removal alone.
    toggle->SetInteractable(true);
    Tap(OnScreen({0, 0}));
    EXPECT_EQ(listener.values.size(), 4u);
}

// ---------------------------------------------------------------- scroll bars

TEST_F(ControlsTest, ScrollbarValueStaysInRangeAndSnapsToSteps) {
    auto* bar = Element("Bar", root(), {0, 0}, {400, 20})->AddComponent<Scrollbar>();
    std::vector<float> seen;
    auto listening = bar->onValueChanged.Add(this, nullptr, [&](float v) { seen.push_back(v); });
    // Values are clamped to 0..1 before they are stored and reported, so the listener gets 1 and
    // then 0.
    bar->SetValue(1.7f);
    EXPECT_EQ(bar->value(), 1.0f);
    bar->SetValue(-3.0f);
    EXPECT_EQ(bar->value(), 0.0f);
    bar->SetValue(0.0f);  // no change
    // Five steps are the values 0, 0.25, 0.5, 0.75 and 1. 0.3 lies at 1.2 of the four intervals
    // and snaps to the first, 0.25; 0.32 lies at 1.28 and lands on the same step, so it sends no
    // event.
    bar->SetNumberOfSteps(5);
    bar->SetValue(0.3f);
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);
    bar->SetValue(0.32f);  // the same step
    // Snapping applies here too: 0.9 is 3.6 intervals and rounds to the fourth, 1.0. The listener
    // hears nothing of it.
    bar->SetValueWithoutNotify(0.9f);
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    EXPECT_THAT(seen, ElementsAre(1.0f, 0.0f, 0.25f));
}

TEST_F(ControlsTest, DraggingAScrollbarHandleMovesItsValue) {
    // A 400 px bar from x = 200 to 600 with a handle of a quarter of its length.
    SceneObject* barObject = Element("Bar", root(), {0, 0}, {400, 20});
    barObject->AddComponent<Image>();
    auto* bar = barObject->AddComponent<Scrollbar>();
    SceneObject* area = Element("Sliding Area", barObject, {0, 0}, {400, 20});
    // Has no size of its own; the bar lays it out from its size and value, here 0.25 * 400 = 100
    // px.
    SceneObject* handle = Element("Handle", area, {0, 0}, {0, 0});
    auto* handleRect = handle->GetComponent<RectTransform>();
    handle->AddComponent<Image>();
    bar->SetSize(0.25f);
    // Places the handle immediately: the two checks below run without a frame in between.
    bar->SetHandleRect(handleRect);
    EXPECT_FLOAT_EQ(handleRect->screenRect().xMin(), 200.0f);
    EXPECT_FLOAT_EQ(handleRect->screenRect().width, 100.0f);

    // Grab the handle at its centre (x = 250) and drag it to the far end.
    script = ScriptedInput();
    // The handle can travel 400 - 100 = 300 px. The pointer moves 450, so the value stops at 1 and
    // the handle at the bar's right end.
    script.Drag(0.0, {250, 300}, {700, 300}, 0.2);
    Play();
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    EXPECT_FLOAT_EQ(handleRect->screenRect().xMax(), 600.0f);

    // Half way: the handle's centre at x = 400.
    script = ScriptedInput();
    // The handle now spans 500 to 600, so this grabs its centre again. Moving back 150 of the 300
    // px of travel gives 0.5.
    script.Drag(0.0, {550, 300}, {400, 300}, 0.2);
    Play();
    EXPECT_NEAR(bar->value(), 0.5f, 1e-5f);

    bar->SetInteractable(false);
    script = ScriptedInput();
    script.Drag(0.0, {400, 300}, {200, 300}, 0.2);
    Play();
    EXPECT_NEAR(bar->value(), 0.5f, 1e-5f) << "a bar that is not interactable does not move";
}

// ---------------------------------------------------------------- images, texts, groups, particles

TEST_F(ControlsTest, ImageTextAndGroupKeepWhatTheyAreGiven) {
    Image* img = ImageAt("Health", root(), {0, 0}, {100, 10});
    EXPECT_EQ(img->fillAmount(), 1.0f);
    img->SetFillAmount(1.5f);
    EXPECT_EQ(img->fillAmount(), 1.0f);
    img->SetFillAmount(-0.5f);
    EXPECT_EQ(img->fillAmount(), 0.0f);
    img->SetFillAmount(0.5f);
    EXPECT_EQ(img->fillAmount(), 0.5f);
    img->SetSprite("heart");
    img->SetColor({0, 1, 0, 1});
    EXPECT_EQ(img->sprite(), "heart");
    EXPECT_EQ(img->color(), (Color{0, 1, 0, 1}));

    auto* label = Element("Price", root(), {0, 0}, {100, 10})->AddComponent<Text>();
    // Markup is handed back as it was given, tags included.
    const char* rich = "<sprite name=\"coin\"> 250";
    label->SetText(rich);
    EXPECT_EQ(label->text(), rich);

    SceneObject* outer = Element("Outer", root(), {0, 0}, {100, 10});
    outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    SceneObject* inner = Element("Inner", outer, {0, 0}, {100, 10});
    auto* group = inner->AddComponent<CanvasGroup>();
    // Clamped to 1 like the fill amount above.
    group->SetAlpha(2.0f);
    EXPECT_EQ(group->alpha(), 1.0f);
    group->SetAlpha(0.5f);
    // The effective alpha is the product along the parents, 0.5 * 0.5 = 0.25. Once the inner group
    // ignores its parents, only its own 0.5 counts.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*inner), 0.25f);
    group->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*inner), 0.5f);
}

TEST_F(ControlsTest, ParticlePlaysForItsDurationAndStopsWhenHidden) {
    SceneObject* o = Element("Gold", root(), {0, 0}, {10, 10});
    auto* fx = o->AddComponent<UIParticle>();
    fx->SetDuration(0.5f);
    EXPECT_FALSE(fx->isPlaying());
    fx->Play();
    EXPECT_TRUE(fx->isPlaying());
    // Twenty frames fall short of the 0.5 s duration, and the 35 reached below exceed it.
    Frames(20);
    EXPECT_TRUE(fx->isPlaying());
    Frames(15);
    EXPECT_FALSE(fx->isPlaying()) << "a one-shot effect ends by itself";

    fx->Play();
    Frames(20);
    fx->Play();  // restarts: the full duration again
    // Forty frames since the second Play, more than the 35 that ended the first run, so it is
    // still playing only because the third Play started the time over.
    Frames(20);
    EXPECT_TRUE(fx->isPlaying());
    // A restart counts as a play of its own.
    EXPECT_EQ(fx->playCount(), 3);
    fx->Stop();
    EXPECT_FALSE(fx->isPlaying());

    fx->SetLoop(true);
    fx->Play();
    Frames(100);
    EXPECT_TRUE(fx->isPlaying()) << "a looping effect plays on";
    // Deactivating the object stops even a looping effect, and Play has no effect while the object
    // stays inactive.
    o->SetActive(false);
    EXPECT_FALSE(fx->isPlaying());
    fx->Play();
    EXPECT_FALSE(fx->isPlaying()) << "an inactive effect does not start";
}

// ---------------------------------------------------------------- scroll views

TEST_F(ControlsTest, ScrollViewDragMovesContentWithinBoundsAndTheBarFollows) {
    // A 400 x 200 viewport at the screen centre over a strip of content three viewports wide.
    Image* viewImage = ImageAt("Cards", root(), {0, 0}, {400, 200});
    SceneObject* view = &viewImage->gameObject();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetVertical(false);
    SceneObject* content = SceneObject::Create("Content", view);
    auto* contentRect = content->AddComponent<RectTransform>();
    // Anchor and pivot both sit at the middle of the left edge, so an anchored position of 0 lines
    // the content's left edge up with the viewport's, at x = 200.
    contentRect->SetAnchorMin({0, 0.5f});
    contentRect->SetAnchorMax({0, 0.5f});
    contentRect->SetPivot({0, 0.5f});
    // 1200 px of content in a 400 px viewport leave 800 px hidden, the distance that the
    // normalized position 0 to 1 covers.
    contentRect->SetSizeDelta({1200, 200});
    contentRect->SetAnchoredPosition({0, 0});
    scroll->SetContent(contentRect);
    auto* bar = Element("Bar", root(), {0, -150}, {400, 20})->AddComponent<Scrollbar>();
    // Links the two both ways: dragging the view sets the bar's value and size, and setting the
    // bar moves the content.
    scroll->SetHorizontalScrollbar(bar);
    std::vector<Vector2> positions;
    auto listening = scroll->onValueChanged.Add(this, nullptr, [&](Vector2 p) { positions.push_back(p); });
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);

    script = ScriptedInput();
    script.Drag(0.0, {500, 300}, {100, 300}, 0.2);  // 400 px to the left: half of the hidden 800
    Play();
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-4f);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
    // The handle shows the visible share of the content, 400 / 1200.
    EXPECT_NEAR(bar->size(), 1.0f / 3.0f, 1e-4f);
    // The left edge started at 200 and moved 400 px to the left.
    EXPECT_NEAR(contentRect->screenRect().xMin(), -200.0f, 1e-3f);
    EXPECT_FALSE(positions.empty());

    script = ScriptedInput();
    // The pointer travels 580 px with only 400 still hidden, so the content stops with its right
    // edge on the viewport's, at x = 600.
    script.Drag(0.0, {590, 300}, {10, 300}, 0.1);  // far past the end: held at the last card
    Play();
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 1e-4f);
    EXPECT_NEAR(contentRect->screenRect().xMax(), 600.0f, 1e-3f);

    script = ScriptedInput();
    script.Drag(0.0, {300, 300}, {300, 100}, 0.1);  // vertical drags do not move a horizontal view
    Play();
    // The viewport spans y = 200 to 400 and the content has the same height, so its lower edge is
    // still at 200.
    EXPECT_NEAR(contentRect->screenRect().yMin(), 200.0f, 1e-3f);

    // A quarter of the 800 hidden pixels is 200, which moves the content's left edge from x = 200
    // to 0, with no frame needed.
    bar->SetValue(0.25f);  // the bar moves the content
    EXPECT_NEAR(contentRect->screenRect().xMin(), 0.0f, 1e-3f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-4f);

    scroll->SetEnabled(false);
    // The bar itself still takes the new value while the view is disabled. The view picks it up
    // when it is enabled again, so the two do not stay apart.
    bar->SetValue(0.0f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-4f) << "a disabled view does not listen";
    scroll->SetEnabled(true);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.0f, 1e-4f)
        << "enabled, the content follows the bar";
}
