// Interface elements authored in a content pack: registered names, fields, authored calls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/pack_test_types.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/input/input.hpp"
#include "platform/input/input_settings.hpp"
#include "platform/input/input_types.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/scrollbar.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_action.hpp"
#include "platform/ui/ui_particle.hpp"
#include "platform/ui/ui_types.hpp"
#include "ui_fixture.hpp"

using namespace ui_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A screen controller whose methods content binds to controls.
class MenuScreen final : public Component {
  public:
    // Records the calls in the order they arrive, so a test can check order and arguments
    // together.
    std::vector<std::string> calls;
    void StartLevel() { calls.push_back("StartLevel"); }
    void ToggleAudio(bool on) { calls.push_back(std::string("ToggleAudio ") + (on ? "on" : "off")); }
    // Logged as a truncated percentage: 0.75 gives 75. The tests pass fractions that a float holds
    // exactly, so truncation loses nothing.
    void SetVolume(float v) { calls.push_back("SetVolume " + std::to_string(static_cast<int>(v * 100))); }
    void Open(std::string_view panel) { calls.push_back("Open " + std::string(panel)); }
    // Throws so that a test can see whether an event goes on with its remaining calls.
    void Broken() { throw std::runtime_error("menu broke"); }
    // Exposes no fields, so content can name this component but has nothing to set on it.
    void Reflect(FieldVisitor&) override {}
};

struct UiContentTest : UiFixture {
    Resources store;
    // Registration comes before any pack is loaded, because content refers to component types and
    // methods by these names. The event system is what turns the scripted taps into clicks on
    // controls.
    void SetUp() override {
        RegisterUiTypes();
        RegisterInputTypes();
        TypeRegistry::Register<MenuScreen>("MenuScreen");
        UiActions::Register<&MenuScreen::StartLevel>("StartLevel");
        UiActions::Register<&MenuScreen::ToggleAudio>("ToggleAudio");
        UiActions::Register<&MenuScreen::SetVolume>("SetVolume");
        UiActions::Register<&MenuScreen::Open>("Open");
        UiActions::Register<&MenuScreen::Broken>("Broken");
        MakeEventSystem();
    }
};

// References are written as object path, then '#', then component type, and start at the
// template's own name, so the pack has to store this text as Menu.json. "Dynamic" hands the
// event's own value to the method, while "String" passes the constant authored beside it. The
// canvas has no authored size, which makes the children's positions offsets from its centre once
// it covers the screen.
constexpr const char* kMenu = R"({"$template": {
  "components": [{"$type": "RectTransform"}, {"$type": "Canvas", "sortingOrder": 2},
                 {"$type": "MenuScreen"}, {"$type": "InputSettings", "multiTouchEnabled": false}],
  "children": [
    {"name": "Play", "position": [0, -100, 0],
     "components": [
       {"$type": "RectTransform", "sizeDelta": [200, 80]},
       {"$type": "Image", "sprite": "button_play", "color": [1, 0, 0, 1], "type": "Filled", "fillAmount": 0.5},
       {"$type": "Button", "onClick": {"calls": [
         {"target": {"$ref": "Menu#MenuScreen"}, "method": "StartLevel"},
         {"target": {"$ref": "Menu#MenuScreen"}, "method": "Open", "argument": "String", "stringValue": "map"}]}}]},
    {"name": "Audio", "position": [0, 100, 0],
     "components": [
       {"$type": "RectTransform", "sizeDelta": [80, 80]},
       {"$type": "Image", "raycastTarget": true},
       {"$type": "Toggle", "isOn": true, "graphic": {"$ref": "Menu/Audio/Check#Image"},
        "onValueChanged": {"calls": [{"target": {"$ref": "Menu#MenuScreen"}, "method": "ToggleAudio",
                                      "argument": "Dynamic"}]}}],
     "children": [{"name": "Check", "components": [{"$type": "RectTransform"}, {"$type": "Image"}]}]},
    {"name": "Volume", "position": [0, 200, 0],
     "components": [
       {"$type": "RectTransform", "sizeDelta": [300, 20]},
       {"$type": "Scrollbar", "value": 0.25, "numberOfSteps": 0, "direction": "BottomToTop",
        "onValueChanged": {"calls": [{"target": {"$ref": "Menu#MenuScreen"}, "method": "SetVolume",
                                      "argument": "Dynamic"}]}}]},
    {"name": "Title", "position": [-300, 250, 0],
     "components": [
       {"$type": "RectTransform", "sizeDelta": [100, 40]},
       {"$type": "Text", "text": "<sprite name=\"coin\"> 250", "raycastTarget": false},
       {"$type": "CanvasGroup", "alpha": 0.5, "interactable": false},
       {"$type": "UIParticle", "duration": 2, "loop": true}]}
  ]}})";

}  // namespace

TEST(UiTypes, RegisteredUnderPlainNames) {
    // The fixture's SetUp registers the same names before each of its tests, so registration has
    // to tolerate being repeated when tests share a process.
    RegisterUiTypes();
    RegisterInputTypes();
    for (const char* name :
         {"RectTransform", "Canvas", "CanvasGroup", "Image", "Text", "Button", "Toggle", "Scrollbar",
          "ScrollRect", "RectMask", "UIParticle", "EventSystem", "EventTrigger", "InputSettings"}) {
        SCOPED_TRACE(name);
        const TypeInfo* info = TypeRegistry::Find(name);
        // An ASSERT, because info is dereferenced right after; the trace above tells which name
        // was missing.
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->isComponent);
        EXPECT_NE(info->create, nullptr);
    }
}

TEST_F(UiContentTest, AuthoredMenuLoadsLaysOutAndCallsItsController) {
    packtest::TempPack pack(packtest::TempPack::Files{{"Menu.json", kMenu}});
    store.LoadPack(pack.dir());
    SceneObject* prefab = store.LoadTemplate("Menu");
    ASSERT_NE(prefab, nullptr);
    SceneObject* menu = Instantiate(*prefab);
    auto* screen = menu->GetComponent<MenuScreen>();
    EXPECT_FALSE(Input::multiTouchEnabled()) << "the scene's input settings apply on creation";
    // The flag is static and would outlast this menu, so it is switched back on before the taps
    // and for later tests.
    Input::SetMultiTouchEnabled(true);

    // Fields as authored; positions authored against a zero-size canvas are anchored positions.
    Image* play = menu->FindChild("Play")->GetComponent<Image>();
    EXPECT_EQ(play->sprite(), "button_play");
    EXPECT_EQ(play->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(play->type(), ImageType::Filled);
    EXPECT_EQ(play->fillAmount(), 0.5f);
    // The centre is (400, 300 - 100) = (400, 200); taking off half of 200 x 80 gives (300, 160).
    EXPECT_EQ(play->rectTransform().screenRect(), Rect(300, 160, 200, 80));
    EXPECT_EQ(menu->GetComponent<Canvas>()->sortingOrder(), 2);
    auto* toggle = menu->FindChild("Audio")->GetComponent<Toggle>();
    EXPECT_TRUE(toggle->isOn());
    // The reference was authored against the template, yet it must point at the Check inside this
    // instance.
    EXPECT_EQ(toggle->graphic(), menu->FindChild("Audio")->FindChild("Check")->GetComponent<Image>());
    auto* volume = menu->FindChild("Volume")->GetComponent<Scrollbar>();
    EXPECT_EQ(volume->value(), 0.25f);
    EXPECT_EQ(volume->direction(), ScrollbarDirection::BottomToTop);
    SceneObject* title = menu->FindChild("Title");
    // The JSON escapes are decoded, but the sprite tag stays in the text as written.
    EXPECT_EQ(title->GetComponent<Text>()->text(), "<sprite name=\"coin\"> 250");
    EXPECT_FALSE(title->GetComponent<Text>()->raycastTarget());
    EXPECT_EQ(title->GetComponent<CanvasGroup>()->alpha(), 0.5f);
    EXPECT_FALSE(title->GetComponent<CanvasGroup>()->interactable());
    EXPECT_TRUE(title->GetComponent<UIParticle>()->loop());

    // Authored calls reach the instance's own controller, not the template's.
    script.Tap(0.0, {400, 200});
    Play();
    // A fresh script starts again at time 0 without the first tap. It is assigned to the same
    // member, so the pointer the input system holds stays valid.
    script = ScriptedInput();
    // Audio is centred at (400, 300 + 100). The toggle was authored on, so one tap turns it off.
    script.Tap(0.0, {400, 400});
    Play();
    volume->SetValue(0.75f);
    // The exact list also shows that loading isOn and the value 0.25 raised no change events, and
    // that the two calls of Play ran in authored order.
    EXPECT_THAT(screen->calls, ElementsAre("StartLevel", "Open map", "ToggleAudio off", "SetVolume 75"));
    EXPECT_TRUE(prefab->GetComponent<MenuScreen>()->calls.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Inside a rectangle of fixed size, as on a canvas that is sized later, an authored position is
// measured from the element's anchors: a badge anchored to a corner sits on it.
TEST_F(UiContentTest, AuthoredPositionsAreMeasuredFromTheAnchors) {
    constexpr const char* kPanel = R"({"$template": {
  "components": [{"$type": "RectTransform"}, {"$type": "Canvas"}],
  "children": [{"name": "Panel", "components": [{"$type": "RectTransform", "sizeDelta": [200, 100]}],
    "children": [
      {"name": "Badge", "components": [
        {"$type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [20, 20]}]},
      {"name": "Label", "position": [0, 10, 0], "components": [
        {"$type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [100, 20]}]},
      {"name": "Middle", "position": [30, 0, 0], "components": [
        {"$type": "RectTransform", "sizeDelta": [10, 10]}]},
      {"name": "Bar", "position": [0, -5, 0], "components": [
        {"$type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [-20, 10]}]}]}]}})";
    packtest::TempPack pack(packtest::TempPack::Files{{"Panel.json", kPanel}});
    store.LoadPack(pack.dir());
    SceneObject* prefab = store.LoadTemplate("Panel");
    ASSERT_NE(prefab, nullptr);
    SceneObject* root = Instantiate(*prefab);
    SceneObject* panel = root->FindChild("Panel");
    // The expected rectangles below are relative to the panel as it was laid out, so they test
    // only the offsets inside its 200 x 100 area.
    const Rect p = panel->GetComponent<RectTransform>()->screenRect();
    auto at = [&](const char* name) {
        return panel->FindChild(name)->GetComponent<RectTransform>()->screenRect();
    };
    // No position is authored, so the badge's centre sits on the corner and half of its 20 units
    // hangs outside on both axes.
    EXPECT_EQ(at("Badge"), Rect(p.x + 200 - 10, p.y + 100 - 10, 20, 20));
    // Anchored at the middle of the bottom edge, (100, 0): the centre lands at (100, 10), and half
    // of 100 x 20 comes off.
    EXPECT_EQ(at("Label"), Rect(p.x + 50, p.y + 10 - 10, 100, 20));
    // Without authored anchors the position counts from the panel's centre, (100, 50), so the
    // element's centre is (130, 50).
    EXPECT_EQ(at("Middle"), Rect(p.x + 100 + 30 - 5, p.y + 50 - 5, 10, 10));
    // Stretched along the top edge, the width is 200 - 20 = 180, leaving 10 on either side. The
    // centre is 5 below the edge, and half the height takes off another 5.
    EXPECT_EQ(at("Bar"), Rect(p.x + 10, p.y + 100 - 5 - 5, 180, 10));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(UiContentTest, AuthoredCallProblemsAreLoggedAndTheOtherCallsStillRun) {
    SceneObject* o = SceneObject::Create("Menu");
    auto* screen = o->AddComponent<MenuScreen>();
    auto* other = o->AddComponent<Text>();
    ActionEvent<bool> event;
    // Appends an authored call just as content would. The float constant is set on each of them
    // but matters only to a call whose argument is Float.
    auto call = [&](Component* target, const char* method, CallArgument arg) {
        AuthoredCall c;
        c.target = target;
        c.method = method;
        c.argument = arg;
        c.floatValue = 0.5f;
        event.calls.push_back(c);
    };
    call(screen, "NoSuchMethod", CallArgument::None);
    call(screen, "StartLevel", CallArgument::Float);  // wrong argument kind
    // The method runs and throws; the event must catch that, log it and carry on with the calls
    // behind it.
    call(screen, "Broken", CallArgument::None);
    call(other, "ToggleAudio", CallArgument::Dynamic);  // found on another component of the object
    // Receives the authored constant 0.5, not the event's bool, which is why 50 is recorded below.
    call(screen, "SetVolume", CallArgument::Float);
    int heard = 0;
    // The returned handle is held in a local that stays in scope for both invocations, and the
    // listener counts into a local of this test.
    auto listening = event.Add(this, nullptr, [&](bool) { ++heard; });
    event.Invoke(true);

    EXPECT_THAT(screen->calls, ElementsAre("ToggleAudio on", "SetVolume 50"));
    EXPECT_EQ(heard, 1) << "run-time listeners run after the authored calls";
    // An ASSERT, because the next lines index the entries. The three errors come in call order:
    // unknown name, wrong argument kind, exception.
    ASSERT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_THAT(log.Entries()[0].message, HasSubstr("NoSuchMethod"));
    EXPECT_THAT(log.Entries()[1].message, HasSubstr("'StartLevel' with argument Float"));
    EXPECT_THAT(log.Entries()[2].message, HasSubstr("menu broke"));

    // A copy (a cloned control) keeps the authored calls and leaves the listeners behind.
    ActionEvent<bool> copy = event;
    EXPECT_EQ(copy.calls.size(), 5u);
    // The five are the authored calls; the listener added above would have made it six.
    EXPECT_EQ(copy.ListenerCount(), 5);
    Destroy(o);
    // Destroy takes effect with the engine step, so a frame has to pass before the targets count
    // as gone. The pointers screen and other must not be used after it.
    Frame();
    // Drops the three earlier errors, so the count below belongs to the second invocation alone.
    log.Clear();
    event.Invoke(false);  // destroyed targets are skipped
    // Even the call to NoSuchMethod stays silent now, so a missing target is noticed before the
    // method name is looked up.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The listener is not tied to the destroyed object and hears this invocation too.
    EXPECT_EQ(heard, 2);
}

// What validate reports of an authored call: only a call that would run when its event fires passes.
TEST_F(UiContentTest, ProblemOfAnAuthoredCallSaysWhyItWouldNotRun) {
    packtest::TempPack pack(packtest::TempPack::Files{{"Menu.json", kMenu}});
    store.LoadPack(pack.dir());
    // The template is examined directly, without an instance, so its references must already be
    // resolved at this point.
    SceneObject* menu = store.LoadTemplate("Menu");
    ASSERT_NE(menu, nullptr);
    for (const AuthoredCall& call : menu->FindChild("Play")->GetComponent<Button>()->onClick.calls)
        EXPECT_EQ(UiActions::ProblemOf(call, CallArgument::None), "") << call.method;
    const AuthoredCall& toggled =
        menu->FindChild("Audio")->GetComponent<Toggle>()->onValueChanged.calls.at(0);
    // The second argument is the kind of value the event passes, and a Dynamic call is matched
    // against it: Bool fits ToggleAudio(bool).
    EXPECT_EQ(UiActions::ProblemOf(toggled, CallArgument::Bool), "");
    // The same call on a button, whose click passes no value, finds no method taking none.
    EXPECT_THAT(UiActions::ProblemOf(toggled, CallArgument::None),
                HasSubstr("'ToggleAudio' with argument None finds no matching method on"));

    Ref<Component> screen(menu->GetComponent<MenuScreen>());
    // Pairs a call with a part of the message expected for it; an empty text means that the call
    // has no problem.
    struct Case {
        AuthoredCall call;
        const char* problem;
    };
    // The first four rows each break one thing: target, method name, spelling, argument kind. The
    // last one passes although the event carries no value, because its String argument is authored
    // in the call itself.
    const Case cases[] = {
        {{.target = {}, .method = "StartLevel"}, "the call of 'StartLevel' has no target"},
        {{.target = screen, .method = ""}, "a call has no method"},
        {{.target = screen, .method = "StartLevl"}, "no interface action named 'StartLevl' is registered"},
        {{.target = screen, .method = "StartLevel", .argument = CallArgument::Int},
         "'StartLevel' with argument Int finds no matching method"},
        {{.target = screen, .method = "Open", .argument = CallArgument::String}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call.method);
        const std::string problem = UiActions::ProblemOf(c.call, CallArgument::None);
        // An empty text is a substring of any message, so HasSubstr would pass for a call that
        // does have a problem; the good case needs an exact comparison.
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "");
        else
            EXPECT_THAT(problem, HasSubstr(c.problem));
    }
}
