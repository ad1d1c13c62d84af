#include "platform/ui/event_system.hpp"

#include <algorithm>

#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/input/input_system.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/event_handlers.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Platform {

namespace {

constexpr double kDoubleClickTime = 0.3;

std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> list;
    return list;
}

// ---- raycasting

void Walk(SceneObject& o, Vector2 point, int order, bool blocks, int& depth, std::vector<RaycastResult>& out,
          const Canvas* root) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
        auto* g = dynamic_cast<const CanvasGroup*>(c.get());
        if (!g || !g->enabled()) continue;
        blocks = g->ignoreParentGroups() ? g->blocksRaycasts() : blocks && g->blocksRaycasts();
    }
    if (const Canvas* nested = o.GetComponent<Canvas>(); nested && nested != root) {
        if (!nested->enabled()) return;  // a switched-off canvas hides its subtree
        if (nested->overrideSorting()) order = nested->sortingOrder();
    }
    if (const RectMask* m = o.GetComponent<RectMask>(); m && m->enabled()) {
        const RectTransform* rt = o.GetComponent<RectTransform>();
        if (!rt || !rt->ContainsScreenPoint(point)) return;
    }
    for (const auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled()) continue;
        const int d = depth++;
        if (blocks && g->raycastTarget() && g->Raycast(point)) out.push_back({&o, g, order, d, point});
    }
    for (int i = 0; i < o.childCount(); ++i) Walk(*o.child(i), point, order, blocks, depth, out, root);
}

// ---- handler lookup and delivery

template <class H>
bool HasHandler(const SceneObject& o) {
    for (const auto& c : o.components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

template <class H>
SceneObject* FindHandler(SceneObject* from) {
    for (SceneObject* o = from; o; o = o->parent())
        if (HasHandler<H>(*o)) return o;
    return nullptr;
}

// Sends to every active and enabled handler component on `o`, in component order.
template <class H>
void Execute(SceneObject* o, PointerEventData& data, void (H::*method)(PointerEventData&), const char* what) {
    if (!o) return;
    // Components may come and go inside a handler: collect first, then call the live ones.
    Ref<Component> found[16];
    int n = 0;
    for (const auto& c : o->components())
        if (n < 16 && dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) found[n++] = c.get();
    for (int i = 0; i < n; ++i) {
        Component* c = found[i].get();
        if (!c || !c->isActiveAndEnabled()) continue;
        H* h = dynamic_cast<H*>(c);
        SafeCall(c, what, [&] { (h->*method)(data); });
    }
}

template <class H>
SceneObject* ExecuteHierarchy(SceneObject* from, PointerEventData& data, void (H::*method)(PointerEventData&),
                              const char* what) {
    SceneObject* o = FindHandler<H>(from);
    Execute<H>(o, data, method, what);
    return o;
}

}  // namespace

EventSystem* EventSystem::current() {
    auto& list = Enabled();
    return list.empty() ? nullptr : list.back();
}

void EventSystem::RaycastAll(Vector2 point, std::vector<RaycastResult>& results) {
    results.clear();
    static std::vector<Canvas*> roots;
    roots.clear();
    for (Canvas* c : Canvas::enabledCanvases())
        if (c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    int depth = 0;
    for (Canvas* c : roots) Walk(c->gameObject(), point, c->sortingOrder(), true, depth, results, c);
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
}

bool EventSystem::IsPointerOverGameObject() const {
    const InputSystem& in = InputSystem::Current();
    return IsPointerOverGameObject(in.touchCount() > 0 ? in.GetTouch(0).fingerId
                                                       : PointerEventData::kMouseLeft);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const InputSystem* in = &InputSystem::Current();
    Vector2 position;
    if (pointerId >= 0) {
        const auto touches = in->touches();
        auto it = std::find_if(touches.begin(), touches.end(),
                               [&](const Touch& t) { return t.fingerId == pointerId; });
        if (it == touches.end()) return false;
        position = it->position;
    } else {
        const Vector3 m = in->mousePosition();
        position = {m.x, m.y};
    }
    static std::vector<RaycastResult> hits;
    RaycastAll(position, hits);
    return !hits.empty();
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    for (const auto& p : pointers_)
        if (p.data.pointerId == pointerId) return &p.data;
    return nullptr;
}

EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (auto& p : pointers_)
        if (p.data.pointerId == id) return p;
    pointers_.emplace_back();
    pointers_.back().data.pointerId = id;
    return pointers_.back();
}

RaycastResult EventSystem::TopHit(Vector2 position) {
    RaycastAll(position, hits_);
    return hits_.empty() ? RaycastResult{} : hits_.front();
}

void EventSystem::Press(Pointer& p, double now) {
    PointerEventData& d = p.data;
    d.Reset();
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast = TopHit(d.position);
    SceneObject* target = d.pointerCurrentRaycast.gameObject.get();

    SceneObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
        target, d, &IPointerDownHandler::OnPointerDown, "OnPointerDown");
    if (!pressed) pressed = FindHandler<IPointerClickHandler>(target);
    if (pressed && pressed == p.lastPress.get() && now - d.clickTime < kDoubleClickTime)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = static_cast<float>(now);
    d.pointerPress = pressed;
    d.rawPointerPress = target;
    d.pointerDrag = FindHandler<IDragHandler>(target);
    p.down = true;
}

void EventSystem::Move(Pointer& p) {
    PointerEventData& d = p.data;
    if (!d.IsPointerMoving()) return;
    SceneObject* drag = d.pointerDrag.get();
    if (!drag) return;
    if (!d.dragging) {
        const float threshold = static_cast<float>(pixelDragThreshold_);
        if (d.useDragThreshold && (d.pressPosition - d.position).sqrMagnitude() < threshold * threshold)
            return;
        Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag, "OnBeginDrag");
        d.dragging = true;
    }
    if (SceneObject* press = d.pointerPress.get(); press != drag) {
        // Dragging something else than what was pressed (a list under a button) cancels the press.
        Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    Execute<IDragHandler>(d.pointerDrag.get(), d, &IDragHandler::OnDrag, "OnDrag");
}

void EventSystem::Release(Pointer& p, bool cancelled) {
    PointerEventData& d = p.data;
    Execute<IPointerUpHandler>(d.pointerPress.get(), d, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
    d.pointerCurrentRaycast = TopHit(d.position);
    SceneObject* clickHandler = FindHandler<IPointerClickHandler>(d.pointerCurrentRaycast.gameObject.get());
    SceneObject* press = d.pointerPress.get();
    if (!cancelled && press && press == clickHandler && d.eligibleForClick)
        Execute<IPointerClickHandler>(press, d, &IPointerClickHandler::OnPointerClick, "OnPointerClick");
    if (d.dragging)
        Execute<IEndDragHandler>(d.pointerDrag.get(), d, &IEndDragHandler::OnEndDrag, "OnEndDrag");
    p.lastPress = press;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
    p.down = false;
}

void EventSystem::ProcessTouch(const Touch& t, double now) {
    Pointer& p = PointerFor(t.fingerId);
    p.seen = true;
    PointerEventData& d = p.data;
    d.button = PointerButton::Left;
    d.delta = t.phase == TouchPhase::Began ? Vector2{} : t.position - d.position;
    d.position = t.position;
    switch (t.phase) {
        case TouchPhase::Began:
            Press(p, now);
            return;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (p.down) Move(p);
            return;
        case TouchPhase::Ended:
            if (!p.down) return;
            Move(p);
            Release(p, false);
            return;
        case TouchPhase::Canceled:
            if (p.down) Release(p, true);
            return;
    }
}

void EventSystem::ProcessMouse(InputSystem& in, double now) {
    const Vector3 m = in.mousePosition();
    const Vector2 position{m.x, m.y};
    for (int b = 0; b < 3; ++b) {
        const bool pressed = in.GetMouseButtonDown(b);
        const bool released = in.GetMouseButtonUp(b);
        const int id = PointerEventData::kMouseLeft - b;
        if (!pressed && !released && !in.GetMouseButton(b) && !pointer(id)) continue;
        Pointer& p = PointerFor(id);
        p.seen = true;
        PointerEventData& d = p.data;
        d.button = static_cast<PointerButton>(b);
        d.delta = position - d.position;
        d.position = position;
        if (pressed) Press(p, now);
        if (p.down) Move(p);
        if (released && p.down) Release(p, false);
    }
}

void EventSystem::Process(InputSystem& in, const TimeState& time) {
    const double now = time.realtimeSinceStartup;
    for (auto& p : pointers_) p.seen = false;
    const auto touches = in.touches();
    if (!touches.empty() || touching_) {
        touching_ = !touches.empty();
        for (const Touch& t : touches) ProcessTouch(t, now);
        // A finger that vanished without ending (the input was reset) is cancelled.
        for (auto& p : pointers_)
            if (p.data.pointerId >= 0 && p.down && !p.seen) Release(p, true);
    } else {
        ProcessMouse(in, now);
    }
    // Fingers come and go; their records go once released. Mouse records stay.
    std::erase_if(pointers_, [](const Pointer& p) { return p.data.pointerId >= 0 && !p.down && !p.seen; });
}

void EventSystem::OnPhase(EnginePhase phase, const TimeState& time) {
    if (phase != EnginePhase::FrameBegin || current() != this) return;
    // Checked when enabled; a system removed since then leaves nothing to dispatch.
    InputSystem* in = engine_->services().input;
    if (!in) return;
    in->BeginFrame(time);
    Process(*in, time);
}

void EventSystem::OnEnable() {
    Engine* engine = gameObject().scene() && gameObject().scene()->engine() ? gameObject().scene()->engine()
                                                                            : Engine::CurrentOrNull();
    // Pointer events come from the input system: without one, say so rather than stay deaf.
    if (engine) Installed(engine->services().input, "InputSystem");
    engine_ = engine;
    if (engine_) engine_->AddSystem(this);
    Enabled().push_back(this);
}

void EventSystem::OnDisable() {
    if (engine_) engine_->RemoveSystem(this);
    engine_ = nullptr;
    std::erase(Enabled(), this);
    pointers_.clear();
    touching_ = false;
}

void EventSystem::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("pixelDragThreshold", pixelDragThreshold_);
}

}  // namespace Platform
