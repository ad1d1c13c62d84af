#pragma once
// A screen of 800 x 600 pixels with an input system and, on request, a canvas and elements.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input_system.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"

namespace ui_test {

using namespace Platform;

struct UiFixture : ::testing::Test {
    Engine engine;
    InputSystem input{engine};
    MemorySink log;
    ScopedLogSink sink{log};

    UiFixture() { Screen::SetResolution(800, 600); }
    ~UiFixture() override { Screen::Reset(); }

    void Frame() { engine.Step(1.0 / 60.0); }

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
