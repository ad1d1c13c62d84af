#pragma once
// A screen of 800 x 600 pixels with an input system and, on request, a canvas and elements.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_handlers.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"

namespace ui_test {

using namespace Platform;

// Writes "<object>:<event>" for every pointer event it receives.
class Recorder final : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
  public:
    std::vector<std::string>* events = nullptr;
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("beginDrag"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("endDrag"); }

  private:
    void Note(const char* what) {
        if (events) events->push_back(name() + ":" + what);
    }
};

struct UiFixture : ::testing::Test {
    Engine engine;
    InputSystem input{engine};
    MemorySink log;
    ScopedLogSink sink{log};

    UiFixture() { Screen::SetResolution(800, 600); }
    ~UiFixture() override { Screen::Reset(); }

    std::vector<std::string> events;
    ScriptedInput script;

    void Frame() { engine.Step(1.0 / 60.0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Plays the script to its end, then one more frame.
    void Play() {
        input.SetSource(&script);
        for (int i = 0; i < 600 && !script.finished(); ++i) Frame();
        Frame();
    }
    Recorder* Record(SceneObject* o) {
        auto* r = o->AddComponent<Recorder>();
        r->events = &events;
        return r;
    }
    Recorder* Record(Component* onObject) { return Record(&onObject->gameObject()); }

    // A root canvas covering the screen.
    Canvas* MakeCanvas(std::string_view name = "Canvas", int sortingOrder = 0) {
        SceneObject* o = SceneObject::Create(name);
        o->AddComponent<RectTransform>();
        auto* c = o->AddComponent<Canvas>();
        c->SetSortingOrder(sortingOrder);
        return c;
    }
    EventSystem* MakeEventSystem() { return SceneObject::Create("EventSystem")->AddComponent<EventSystem>(); }

    // An element centred at `center` (anchored position from the parent's centre) of `size`.
    static SceneObject* Element(std::string_view name, SceneObject* parent, Vector2 center, Vector2 size) {
        SceneObject* o = SceneObject::Create(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(center);
        return o;
    }
    static Image* ImageAt(std::string_view name, SceneObject* parent, Vector2 center, Vector2 size) {
        return Element(name, parent, center, size)->AddComponent<Image>();
    }
    // Screen point of an anchored position on an 800 x 600 root canvas of scale 1.
    static Vector2 OnScreen(Vector2 anchored) { return {400 + anchored.x, 300 + anchored.y}; }
};

}  // namespace ui_test
