/*
 * Plays touches and mouse moves into an 800 by 600 UI and checks which elements receive pointer
 * events, in what order, and what a ray cast at a point finds. Elements passed to Record append
 * strings such as "Front:down" to the fixture's `events`, which the tests compare as ordered
 * lists. Input comes either from `script`, run by Play, or from direct calls on `input`, which
 * take effect at the next Frame. Tables of cases share one canvas and event system, so a case has
 * to remove what it built before the next one runs.
 */
#include "platform/ui/event_system.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/text.hpp"
#include "ui_fixture.hpp"

using namespace ui_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Takes drags only: a scroll list under buttons.
class DragOnly final : public Component,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
  public:
    // There is no handler for down, up or click here, so a press on a child button stays with the
    // button while the drag can climb to this component.
    int begins = 0, drags = 0, ends = 0;
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnEndDrag(PointerEventData&) override { ++ends; }
};

// Events of one object, with the drags folded into one entry.
std::vector<std::string> Folded(const std::vector<std::string>& events) {
    std::vector<std::string> out;
    // Compares with the last kept entry alone, so down, drag, drag, drag, up becomes down, drag,
    // up. A drag that came back after another event would show up as a second entry, which keeps
    // the order checks strict. How many drags a move produces depends on the number of frames, so
    // tests don't fix it.
    for (const std::string& e : events)
        if (out.empty() || out.back() != e) out.push_back(e);
    return out;
}

// `events_` is the event system under test, while the inherited `events` is the list of recorded
// strings. Both pointers are filled in by SetUp before a test body runs.
struct EventSystemTest : UiFixture {
    EventSystem* events_ = nullptr;
    Canvas* canvas = nullptr;
    void SetUp() override {
        events_ = MakeEventSystem();
        canvas = MakeCanvas();
    }
    // Parent for test elements. Positions given to ImageAt and Element are offsets from its
    // centre, the same origin that OnScreen uses.
    SceneObject* root() { return &canvas->gameObject(); }
};

}  // namespace

TEST_F(EventSystemTest, DownDragAndEndDragGoToTheTopmostElementThatCatchesRays) {
    Record(ImageAt("Back", root(), {0, 0}, {400, 400}));
    Record(ImageAt("Front", root(), {0, 0}, {100, 100}));
    // A later sibling on top of both that lets rays through.
    ImageAt("Glass", root(), {0, 0}, {800, 600})->SetRaycastTarget(false);

    // Front reaches 50 px to either side of the centre, so a drag ending at 40 is released over
    // the element that was pressed. That is why a click arrives although there was a drag; it
    // comes after up and before endDrag.
    script.Drag(0.0, OnScreen({0, 0}), OnScreen({40, 0}), 0.2);
    Play();

    EXPECT_THAT(Folded(events), ElementsAre("Front:down", "Front:beginDrag", "Front:drag", "Front:up",
                                            "Front:click", "Front:endDrag"));
}

TEST_F(EventSystemTest, TopmostIsDecidedBySortingOrderThenHierarchy) {
    // `build` gets the test itself because MakeCanvas and Record belong to the fixture. `receiver`
    // names the element expected to get the whole tap; the others must get nothing.
    struct Case {
        const char* name;
        // Builds under `world`; other root objects go to `extra`.
        std::function<void(EventSystemTest&, SceneObject* world, std::vector<SceneObject*>& extra)> build;
        const char* receiver;
    };
    const std::vector<Case> cases = {
        {"later sibling wins",
         [](EventSystemTest& t, SceneObject* w, auto&) {
             t.Record(ImageAt("A", w, {0, 0}, {100, 100}));
             t.Record(ImageAt("B", w, {0, 0}, {100, 100}));
         },
         "B"},
        {"a child is drawn over its parent",
         [](EventSystemTest& t, SceneObject* w, auto&) {
             // The parent is recorded after the child, so the order of the Record calls can't be
             // what puts the child first.
             Image* parent = ImageAt("Parent", w, {0, 0}, {100, 100});
             t.Record(ImageAt("Child", &parent->gameObject(), {0, 0}, {50, 50}));
             t.Record(parent);
         },
         "Child"},
        {"higher canvas order beats hierarchy",
         [](EventSystemTest& t, SceneObject* w, std::vector<SceneObject*>& extra) {
             // Order 5 has to win over both the canvas made after it and the fixture's canvas,
             // although "Later" is the newest of the three.
             Canvas* top = t.MakeCanvas("Top", 5);
             extra.push_back(&top->gameObject());
             t.Record(ImageAt("High", &top->gameObject(), {0, 0}, {100, 100}));
             // Enabled after the higher canvas and later in the scene: still below it.
             Canvas* later = t.MakeCanvas("Later", 0);
             extra.push_back(&later->gameObject());
             t.Record(ImageAt("Low", &later->gameObject(), {0, 0}, {100, 100}));
             t.Record(ImageAt("Lower", w, {0, 0}, {100, 100}));
         },
         "High"},
        {"a nested canvas overriding its sorting",
         [](EventSystemTest& t, SceneObject* w, auto&) {
             // Nested comes before Outer among the children of `w`, so by hierarchy alone Outer
             // would be on top. The overriding order of 3 lifts Inner over it.
             SceneObject* nested = Element("Nested", w, {0, 0}, {800, 600});
             auto* c = nested->AddComponent<Canvas>();
             c->SetOverrideSorting(true);
             c->SetSortingOrder(3);
             t.Record(ImageAt("Inner", nested, {0, 0}, {100, 100}));
             t.Record(ImageAt("Outer", w, {0, 0}, {100, 100}));
         },
         "Inner"},
        {"inactive and disabled elements are skipped",
         [](EventSystemTest& t, SceneObject* w, auto&) {
             t.Record(ImageAt("Under", w, {0, 0}, {100, 100}));
             // Hidden and Off are later siblings covering the same area. If either were still hit,
             // the tap would find no handler on it or on its parents and Under would receive
             // nothing.
             ImageAt("Hidden", w, {0, 0}, {100, 100})->gameObject().SetActive(false);
             ImageAt("Off", w, {0, 0}, {100, 100})->SetEnabled(false);
         },
         "Under"},
        {"an element without a handler hands the event to its parent",
         [](EventSystemTest& t, SceneObject* w, auto&) {
             Image* panel = ImageAt("Panel", w, {0, 0}, {200, 200});
             t.Record(panel);
             // The text is what the ray hits, since text catches rays too, but it handles no
             // events. The tap therefore climbs from Label to Panel, and down, up and click are
             // all reported under the panel's name.
             Element("Label", &panel->gameObject(), {0, 0}, {100, 50})->AddComponent<Text>();
         },
         "Panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* world = Element("World", root(), {0, 0}, {800, 600});
        std::vector<SceneObject*> extra;
        c.build(*this, world, extra);
        events.clear();
        // A fresh script holds this case's tap and nothing from the case before. Clearing `events`
        // does the same for the recorded list.
        script = ScriptedInput();
        script.Tap(0.0, OnScreen({0, 0}));
        Play();
        const std::string r = c.receiver;
        EXPECT_THAT(events, ElementsAre(r + ":down", r + ":up", r + ":click"));
        Destroy(world);
        for (SceneObject* o : extra) Destroy(o);
        // Destroy doesn't have to take effect at once, unlike DestroyImmediate. The extra frame
        // lets the removal happen, so these elements don't lie over those of the next case.
        Frame();
    }
}

TEST_F(EventSystemTest, DragBeginsOnlyPastTheThreshold) {
    Record(ImageAt("Pad", root(), {0, 0}, {400, 400}));
    events_->SetPixelDragThreshold(10);
    input.TouchDown(0, OnScreen({0, 0}));
    Frame();
    // 6 px is under the threshold of 10, so the move is swallowed and the list still holds just
    // the press.
    input.TouchMove(0, OnScreen({6, 0}));
    Frame();
    EXPECT_THAT(events, ElementsAre("Pad:down"));
    // The distance is measured from the press, not from the last frame: this step is 6 px long
    // again, but 12 px from the start passes 10. beginDrag and the first drag then come in the
    // same frame.
    input.TouchMove(0, OnScreen({12, 0}));
    Frame();
    EXPECT_THAT(events, ElementsAre("Pad:down", "Pad:beginDrag", "Pad:drag"));
    // Pointers are looked up by finger id. `pressPosition` stays where the finger went down while
    // `position` follows it, and the difference between them is what the threshold is compared
    // with.
    const PointerEventData* p = events_->pointer(0);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->dragging);
    EXPECT_EQ(p->pressPosition, OnScreen({0, 0}));
    EXPECT_EQ(p->position, OnScreen({12, 0}));
    input.TouchCancel(0);
    Frame();
    // A cancelled touch ends its drag but clicks nothing.
    EXPECT_THAT(events, ElementsAre("Pad:down", "Pad:beginDrag", "Pad:drag", "Pad:up", "Pad:endDrag"));
    Frame();
    // Looked up again instead of through `p`, because the entry `p` pointed to is expected to be
    // gone by now.
    EXPECT_EQ(events_->pointer(0), nullptr) << "a lifted finger's pointer goes";
}

// Card holds the button and List, its parent, holds the drag handlers, so press and drag end up on
// different objects. In that case the click is dropped; when one object takes both, as in the
// first test, it still gets its click.
TEST_F(EventSystemTest, DraggingTheListUnderAButtonCancelsTheClick) {
    Image* list = ImageAt("List", root(), {0, 0}, {600, 400});
    auto* scroller = list->gameObject().AddComponent<DragOnly>();
    Image* face = ImageAt("Card", &list->gameObject(), {0, 0}, {200, 200});
    auto* button = face->gameObject().AddComponent<Button>();
    int clicks = 0;
    // The lambda refers to the local `clicks`. The connection is declared after it and so is
    // destroyed first.
    auto listening = button->onClick.Add(this, nullptr, [&] { ++clicks; });

    // Card reaches 100 px from the centre, so the release at 60 is still over the button. The
    // missing click is therefore due to the drag, not to the finger having left the button.
    script.Drag(0.0, OnScreen({0, 0}), OnScreen({60, 0}), 0.2);
    Play();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(scroller->begins, 1);
    EXPECT_GT(scroller->drags, 0);
    EXPECT_EQ(scroller->ends, 1);

    // Shows that the button was working all along: without this tap, a listener that was never
    // connected would pass the zero check above as well.
    script = ScriptedInput();
    script.Tap(0.0, OnScreen({0, 0}));
    Play();
    EXPECT_EQ(clicks, 1) << "a tap without a drag clicks";
}

TEST_F(EventSystemTest, EachFingerIsItsOwnPointer) {
    Record(ImageAt("Left", root(), {-200, 0}, {100, 100}));
    Record(ImageAt("Right", root(), {200, 0}, {100, 100}));
    // The ids are neither zero-based nor consecutive, so code that used them as indexes or counted
    // fingers would fail. The fingers are also lifted in the opposite order: releasing 7 must
    // leave the press of 3 alone, which gets its own up and click a frame later.
    input.TouchDown(3, OnScreen({-200, 0}));
    input.TouchDown(7, OnScreen({200, 0}));
    Frame();
    input.TouchUp(7);
    Frame();
    input.TouchUp(3);
    Frame();
    EXPECT_THAT(events,
                ElementsAre("Left:down", "Right:down", "Right:up", "Right:click", "Left:up", "Left:click"));
}

TEST_F(EventSystemTest, MouseButtonsDispatchWhenNoFingerIsDown) {
    Record(ImageAt("Pad", root(), {0, 0}, {200, 200}));
    ScriptedInput mouse(ScriptedInput::Device::Mouse);
    mouse.Drag(0.0, OnScreen({0, 0}), OnScreen({50, 0}), 0.1);
    // Replaces the fixture's input source, so `script` takes no part in this test and Play can't
    // be used to run it.
    input.SetSource(&mouse);
    // The limit of 30 frames turns a script that never finishes into a failed comparison instead
    // of a hang. The extra Frame after the loop lets the last step, the button release, be
    // dispatched.
    for (int i = 0; i < 30 && !mouse.finished(); ++i) Frame();
    Frame();
    EXPECT_THAT(Folded(events),
                ElementsAre("Pad:down", "Pad:beginDrag", "Pad:drag", "Pad:up", "Pad:click", "Pad:endDrag"));
}

TEST_F(EventSystemTest, TriggerRoutesEventsToListenersOnAnInvisiblePad) {
    // A touch area kept invisible by its canvas group still receives touches.
    Image* pad = ImageAt("Lookpad", root(), {0, 0}, {800, 600});
    // Alpha affects drawing alone. To let rays through, a group needs SetBlocksRaycasts(false), as
    // the pointer-over cases below show.
    pad->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    auto* trigger = pad->gameObject().AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    std::vector<Vector2> at;
    // Makes one listener per event name. `what` is copied because the parameter is gone once
    // `note` returns, while `seen` and `at` are locals of the test and outlive the calls, so
    // references to them are enough.
    auto note = [&](const char* what) {
        return [&, what](PointerEventData& e) {
            seen.push_back(what);
            at.push_back(e.position);
        };
    };
    // The connections are kept in a local array until the end of the test, and are destroyed
    // before the two vectors their listeners write to.
    Connection listening[] = {trigger->On(EventTriggerType::PointerDown).Add(this, "down", note("down")),
                              trigger->On(EventTriggerType::Drag).Add(this, "drag", note("drag")),
                              trigger->On(EventTriggerType::EndDrag).Add(this, "end", note("end"))};

    script.Drag(0.0, {100, 100}, {300, 100}, 0.1);
    Play();
    EXPECT_THAT(Folded(seen), ElementsAre("down", "drag", "end"));
    // These are raw screen pixels, not offsets from the centre. The press must report the start of
    // the drag and the last event, endDrag, the point of release.
    EXPECT_EQ(at.front(), (Vector2{100, 100}));
    EXPECT_EQ(at.back(), (Vector2{300, 100}));
}

TEST_F(EventSystemTest, ExceptionInAHandlerIsLoggedAndTheFrameGoesOn) {
    Image* img = ImageAt("Pad", root(), {0, 0}, {200, 200});
    auto* trigger = img->gameObject().AddComponent<EventTrigger>();
    // The throwing listener sits on the same object as the recorder. The recorder must still see
    // the down, and the up and click that follow show that the press itself wasn't lost to the
    // exception.
    auto listening = trigger->On(EventTriggerType::PointerDown).Add(this, nullptr, [](PointerEventData&) {
        throw std::runtime_error("pad broke");
    });
    Record(img);
    script.Tap(0.0, OnScreen({0, 0}));
    Play();
    // An ASSERT, because reading the first entry of an empty log would be invalid. The message
    // must name both the event and the object, so a failing handler can be found from the log.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_THAT(log.Entries()[0].message, ::testing::AllOf(::testing::HasSubstr("OnPointerDown of 'Pad'"),
                                                           ::testing::HasSubstr("pad broke")));
    EXPECT_THAT(events, ElementsAre("Pad:down", "Pad:up", "Pad:click"));
}

// ---------------------------------------------------------------- pointer-over test

TEST_F(EventSystemTest, PointerOverCountsOnlyElementsThatCatchRays) {
    // Points here are screen pixels. The centre is (400, 300), so the usual 100 by 100 image
    // covers x from 350 to 450 and y from 250 to 350.
    struct Case {
        const char* name;
        std::function<void(SceneObject* root)> build;
        Vector2 point;
        bool over;
    };
    const std::vector<Case> cases = {
        {"empty screen", [](SceneObject*) {}, {400, 300}, false},
        {"over an image",
         [](SceneObject* r) {
             ImageAt("I", r, {0, 0}, {100, 100});
         },
         {430, 330},
         true},
        {"on the edge",
         [](SceneObject* r) {
             // (450, 350) is exactly the top-right corner: the borders belong to the element. The
             // next case steps 1 px further to x = 451 and misses.
             ImageAt("I", r, {0, 0}, {100, 100});
         },
         {450, 350},
         true},
        {"just outside",
         [](SceneObject* r) {
             ImageAt("I", r, {0, 0}, {100, 100});
         },
         {451, 300},
         false},
        {"text catches rays too",
         [](SceneObject* r) {
             Element("T", r, {0, 0}, {100, 100})->AddComponent<Text>();
         },
         {400, 300},
         true},
        {"ray target off",
         [](SceneObject* r) {
             ImageAt("I", r, {0, 0}, {100, 100})->SetRaycastTarget(false);
         },
         {400, 300},
         false},
        {"fully transparent group still counts",
         [](SceneObject* r) {
             ImageAt("I", r, {0, 0}, {100, 100})->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0);
         },
         {400, 300},
         true},
        {"group that does not block rays",
         [](SceneObject* r) {
             // The flag is set on the parent and has to reach the image below it, which itself has
             // no group.
             SceneObject* g = Element("G", r, {0, 0}, {200, 200});
             g->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             ImageAt("I", g, {0, 0}, {100, 100});
         },
         {400, 300},
         false},
        {"inner group ignoring the outer one",
         [](SceneObject* r) {
             SceneObject* g = Element("G", r, {0, 0}, {200, 200});
             g->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             // Inner lies under the group that lets rays through but cuts itself off from it, so
             // its own blocking setting decides and the image is hit again.
             SceneObject* inner = Element("Inner", g, {0, 0}, {200, 200});
             inner->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
             ImageAt("I", inner, {0, 0}, {100, 100});
         },
         {400, 300},
         true},
        {"inactive element",
         [](SceneObject* r) {
             ImageAt("I", r, {0, 0}, {100, 100})->gameObject().SetActive(false);
         },
         {400, 300},
         false},
        {"outside the mask of its viewport",
         [](SceneObject* r) {
             SceneObject* view = Element("View", r, {0, 0}, {100, 100});
             view->AddComponent<RectMask>();
             // The image covers x from 200 to 600 but its viewport just 350 to 450. At 550 the
             // point is on the image and outside the mask, so it doesn't count; at 420, in the
             // next case, it is inside both.
             ImageAt("I", view, {0, 0}, {400, 100});
         },
         {550, 300},
         false},
        {"inside the mask of its viewport",
         [](SceneObject* r) {
             SceneObject* view = Element("View", r, {0, 0}, {100, 100});
             view->AddComponent<RectMask>();
             ImageAt("I", view, {0, 0}, {400, 100});
         },
         {420, 300},
         true},
        {"corner of a rotated element's bounds",
         [](SceneObject* r) {
             // Turned by 45 degrees, the square becomes a diamond whose tips are about 70.7 px
             // from the centre. The point is 46 px off on both axes; 46 + 46 = 92 is more than
             // 70.7, so it misses, although it lies inside both the bounding box and the unrotated
             // square.
             ImageAt("I", r, {0, 0}, {100, 100})->transform().SetLocalEulerAngles({0, 0, 45});
         },
         {446, 346},
         false},
        {"tip of a rotated element",
         [](SceneObject* r) {
             // 68 px along one axis is within the 70.7 of the tip but beyond the 50 of the
             // unrotated square. Together with the case before, this shows that the test follows
             // the real outline.
             ImageAt("I", r, {0, 0}, {100, 100})->transform().SetLocalEulerAngles({0, 0, 45});
         },
         {468, 300},
         true},
        {"pivot at the corner",
         [](SceneObject* r) {
             Image* i = ImageAt("I", r, {0, 0}, {100, 100});
             // With the pivot at its bottom-left corner and placed on the parent's centre, the
             // image covers 400 to 500 by 300 to 400. The point (380, 280) of the next case would
             // be inside a centred image and must now miss.
             i->rectTransform().SetPivot({0, 0});
             i->rectTransform().SetAnchoredPosition({0, 0});
         },
         {420, 320},
         true},
        {"pivot at the corner, other side",
         [](SceneObject* r) {
             Image* i = ImageAt("I", r, {0, 0}, {100, 100});
             i->rectTransform().SetPivot({0, 0});
             i->rectTransform().SetAnchoredPosition({0, 0});
         },
         {380, 280},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* world = Element("World", root(), {0, 0}, {800, 600});
        c.build(world);
        // The mouse position is taken over at the next Frame, so the query comes after it. No
        // finger is down in this test, so the call without an id has to agree with the one for the
        // left mouse button.
        input.MouseMove(c.point);
        Frame();
        EXPECT_EQ(events_->IsPointerOverGameObject(), c.over);
        EXPECT_EQ(events_->IsPointerOverGameObject(PointerEventData::kMouseLeft), c.over);
        Destroy(world);
        Frame();
    }
}

TEST_F(EventSystemTest, PointerOverFollowsEachFingerAndPrefersTheFirstTouch) {
    ImageAt("Button", root(), {-200, 0}, {100, 100});
    input.MouseMove(OnScreen({-200, 0}));
    Frame();
    EXPECT_TRUE(events_->IsPointerOverGameObject()) << "no finger down: the mouse";

    // Finger 4 goes down first, on an empty spot, and finger 9 on the button. The call without an
    // id now follows finger 4 and no longer the mouse.
    input.TouchDown(4, OnScreen({200, 0}));
    input.TouchDown(9, OnScreen({-200, 0}));
    Frame();
    // The finger moved the simulated mouse away from the button.
    EXPECT_FALSE(events_->IsPointerOverGameObject()) << "the first touch decides";
    EXPECT_FALSE(events_->IsPointerOverGameObject(4));
    EXPECT_TRUE(events_->IsPointerOverGameObject(9));
    EXPECT_FALSE(events_->IsPointerOverGameObject(1)) << "a finger that is not down";

    // The button covers x from -250 to -150, so -190 brings finger 4 over it. The answer has to
    // change although the finger was pressed elsewhere.
    input.TouchMove(4, OnScreen({-190, 10}));
    Frame();
    EXPECT_TRUE(events_->IsPointerOverGameObject(4)) << "tested where the finger is now";
}

TEST_F(EventSystemTest, RaycastAllListsHitsTopmostFirst) {
    ImageAt("Back", root(), {0, 0}, {400, 400});
    ImageAt("Front", root(), {0, 0}, {100, 100});
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(OnScreen({0, 0}), hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "Front");
    EXPECT_EQ(hits[1].gameObject->name(), "Back");
    // The same vector is passed again and must end up with one hit: results replace the old
    // contents and are not appended. At 150 the point is inside Back, which reaches 200, and past
    // Front, which reaches 50.
    EventSystem::RaycastAll(OnScreen({150, 0}), hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->name(), "Back");
}

// Hit areas are kept between ray casts; every kind of change to what catches rays is seen by the
// next one, in the same frame.
TEST_F(EventSystemTest, RaycastAllSeesEachChangeAtOnce) {
    struct Case {
        const char* name;
        // Front is a child of Back and both cover the centre. A change gets both objects, and the
        // test itself for cases that need another canvas.
        std::function<void(SceneObject& front, SceneObject& back, EventSystemTest& t)> change;
        const char* top;  // the topmost hit at the centre afterwards, or "" for none
    };
    const std::vector<Case> cases = {
        {"ray flag off",
         [](SceneObject& f, auto&, auto&) { f.GetComponent<Image>()->SetRaycastTarget(false); }, "Back"},
        {"graphic disabled", [](SceneObject& f, auto&, auto&) { f.GetComponent<Image>()->SetEnabled(false); },
         "Back"},
        {"object switched off", [](SceneObject& f, auto&, auto&) { f.SetActive(false); }, "Back"},
        {"object destroyed", [](SceneObject& f, auto&, auto&) { DestroyImmediate(&f); }, "Back"},
        {"resized away from the point",
         [](SceneObject& f, auto&, auto&) {
             // A pivot of 2 puts the 100 px rectangle between -200 and -100 from its pivot point
             // on both axes, so it no longer covers the centre.
             f.GetComponent<RectTransform>()->SetPivot({2, 2});
         },
         "Back"},
        {"moved away",
         [](SceneObject& f, auto&, auto&) {
             f.transform().SetLocalPosition({600, 0, 0});
         },
         "Back"},
        {"scaled to nothing with its child",
         [](SceneObject&, SceneObject& b, auto&) {
             // The scale is set on the back, yet the front has to go too, since a child inherits
             // the zero width.
             b.transform().SetLocalScale({0, 1, 1});
         },
         ""},
        {"group stops rays",
         [](SceneObject& f, auto&, auto&) { f.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         "Back"},
        {"reordered",
         [](SceneObject& f, SceneObject& b, auto&) {
             // Moving the front out of the back makes it a later sibling, still on top. The ray
             // cast in between stores that order, so the reordering that follows has something
             // stale to replace.
             f.SetParent(b.parent());
             std::vector<RaycastResult> hits;
             EventSystem::RaycastAll(OnScreen({0, 0}), hits);  // the later sibling is on top
             f.transform().SetAsFirstSibling();
         },
         "Back"},
        {"a mask above clips what reaches out of it",
         [](SceneObject& f, SceneObject& b, auto&) {
             // Changing the back's pivot moves the child along with it, so the front's world
             // position is saved and put back. The front then covers the centre while its parent
             // doesn't, and adding the mask to the parent must clip it away.
             const Vector3 at = f.transform().position();
             b.GetComponent<RectTransform>()->SetPivot({2, 2});  // the back's rectangle leaves the point
             f.transform().SetPosition(at);
             std::vector<RaycastResult> hits;
             EventSystem::RaycastAll(OnScreen({0, 0}), hits);  // the front alone, outside its parent
             b.AddComponent<RectMask>();
         },
         ""},
        {"new canvas on top",
         [](SceneObject&, auto&, EventSystemTest& t) {
             Canvas* top = t.MakeCanvas("Top", 5);
             ImageAt("Cover", &top->gameObject(), {0, 0}, {50, 50});
         },
         "Cover"},
        {"lower canvas raised",
         [](SceneObject&, auto&, EventSystemTest& t) {
             // The ray cast while the order is still -1 stores the canvas at the bottom. Raising
             // it to 1 must then sort the canvases anew, not just rebuild one canvas's areas.
             Canvas* other = t.MakeCanvas("Other", -1);
             ImageAt("Under", &other->gameObject(), {0, 0}, {50, 50});
             std::vector<RaycastResult> hits;
             EventSystem::RaycastAll(OnScreen({0, 0}), hits);
             other->SetSortingOrder(1);
         },
         "Under"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* back = &ImageAt("Back", root(), {0, 0}, {400, 400})->gameObject();
        SceneObject* front = &ImageAt("Front", back, {0, 0}, {100, 100})->gameObject();
        const Ref<SceneObject> frontRef = front;  // some cases move it out of the back or destroy it
        std::vector<RaycastResult> hits;
        // Confirms the starting point and also fills the stored hit areas. Without this cast the
        // change would come before anything was stored, and a missed update would go unnoticed.
        EventSystem::RaycastAll(OnScreen({0, 0}), hits);
        ASSERT_EQ(hits.size(), 2u);
        ASSERT_EQ(hits[0].gameObject.get(), front);

        c.change(*front, *back, *this);
        // No Frame runs between the change and this cast, so an update put off until the next
        // frame would fail here.
        EventSystem::RaycastAll(OnScreen({0, 0}), hits);
        if (*c.top == 0)
            EXPECT_TRUE(hits.empty());
        else
            EXPECT_TRUE(!hits.empty() && hits[0].gameObject->name() == c.top)
                << (hits.empty() ? "no hit" : hits[0].gameObject->name());
        DestroyImmediate(back);
        // Uses the Ref and not `front`, which may dangle by now: the front was destroyed by its
        // own case or together with the back, unless a case moved it out.
        DestroyImmediate(frontRef.get());
        // These canvases lie outside the back and survive its removal. Left in the scene, they
        // would cover the centre in the next case.
        for (const char* name : {"Top", "Other"})
            if (SceneObject* o = engine.activeScene().FindObject(name)) DestroyImmediate(o);
    }
}

TEST_F(EventSystemTest, OnlyTheNewestEnabledEventSystemDispatches) {
    Record(ImageAt("Pad", root(), {0, 0}, {200, 200}));
    // Two enabled systems exist from here on. If both dispatched, every entry of the tap would
    // appear twice.
    EventSystem* second = MakeEventSystem();
    EXPECT_EQ(EventSystem::current(), second);
    script.Tap(0.0, OnScreen({0, 0}));
    Play();
    EXPECT_THAT(events, ElementsAre("Pad:down", "Pad:up", "Pad:click")) << "delivered once";
    // Being current passes back to the older system once the newer one is inactive, and to none
    // when that one is disabled as well.
    second->gameObject().SetActive(false);
    EXPECT_EQ(EventSystem::current(), events_);
    events_->SetEnabled(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
    events.clear();
    // Repeats the same tap with no system enabled, so the list, cleared just before, has to stay
    // empty.
    script.Restart();
    Play();
    EXPECT_THAT(events, IsEmpty());
}
