/*
 * Turns each frame's touches or mouse state into press, drag, release and click calls on interface
 * components. Raycasts run over a flat list of hit areas shared by all event systems and rebuilt
 * when a version stamp differs; its first hit is the topmost element, from which handlers are
 * sought upwards. Each finger or mouse button has a record that lives across frames and carries
 * what was pressed and what may be dragged from Press through Move to Release. Only the most
 * recently enabled system dispatches.
 */
#include "platform/ui/event_system.hpp"

#include <algorithm>

#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/input/input_system.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/event_handlers.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Platform {

namespace {

// In seconds, from press to press; a gap of exactly this length already starts a new count.
constexpr double kDoubleClickTime = 0.3;

// Kept in the order of enabling; the last entry is the current system.
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> list;
    return list;
}

// ---- raycasting

// An element's map from world (screen) space into its local space: origin + x·ax + y·ay + z·az.
struct WorldToLocal {
    // The axes are the images of the world's unit axes, so a whole chain of parents collapses into
    // one map and a point test costs a few multiplications. The defaults form the identity.
    Vector3 origin{};
    Vector3 ax{1, 0, 0}, ay{0, 1, 0}, az{0, 0, 1};
    Vector3 Apply(Vector3 q) const { return origin + ax * q.x + ay * q.y + az * q.z; }
};

// The map into `t`'s local space, given its parent's.
WorldToLocal Into(const WorldToLocal& parent, const Transform& t) {
    // Undoes position, then rotation, then scale. Only the origin is shifted by the position,
    // since the axes are directions. With position x 100 and scale 2 under an identity parent, the
    // origin becomes -50 and ax 0.5, so screen x 140 maps to 70 - 50 = 20.
    const Quaternion inverse = Quaternion::Inverse(t.localRotation());
    const Vector3 s = t.localScale();
    // A zero scale has no inverse; zero keeps infinities out of the map, and Gather marks such
    // areas empty.
    auto div = [](float a, float scale) { return scale != 0.0f ? a / scale : 0.0f; };
    auto linear = [&](Vector3 v) {
        const Vector3 q = inverse * v;
        return Vector3{div(q.x, s.x), div(q.y, s.y), div(q.z, s.z)};
    };
    return {linear(parent.origin - t.localPosition()), linear(parent.ax), linear(parent.ay),
            linear(parent.az)};
}

// A rectangle in its element's local space, tested against screen points.
struct HitArea {
    WorldToLocal toLocal;
    Rect rect;
    bool empty = false;  // scaled to nothing: contains nothing
    bool Contains(Vector2 point) const {
        if (empty) return false;
        // The point is taken at world z 0 and the resulting local z is dropped: the test is flat.
        const Vector3 l = toLocal.Apply({point.x, point.y, 0});
        return rect.Contains({l.x, l.y});
    }
};

// What catches rays, gathered once and kept until the hierarchy, a placement or the layout changes:
// the elements in hit order (topmost first) and the masks that clip them.
struct HitCache {
    // The pointers are raw, so a target may be used only while Current() holds.
    struct Target {
        SceneObject* object;
        Graphic* graphic;
        int sortingOrder;
        int depth;
        int mask;  // innermost mask above, or -1
        HitArea area;
    };
    struct Mask {
        HitArea area;
        // Index of the next mask outwards, or -1; always lower than the mask's own index, because
        // outer masks are pushed first.
        int parent;
    };
    std::vector<Target> targets;
    std::vector<Mask> masks;
    std::vector<Canvas*> roots;
    const Engine* engine = nullptr;
    std::uint64_t placement = 0, structure = 0, layout = 0;
    bool valid = false;

    bool Current() const {
        // The stamps are compared for equality, so any difference, including another engine, makes
        // RaycastAll rebuild before it reads the list.
        return valid && engine == Engine::CurrentOrNull() && placement == Transform::placementVersion() &&
               structure == SceneObject::structureVersion() && layout == RectTransform::layoutVersion();
    }
    bool Masked(int mask, Vector2 point) const {
        // An element is visible at a point only if every mask around it contains that point, so
        // one miss on the way out is enough.
        for (; mask >= 0; mask = masks[static_cast<std::size_t>(mask)].parent)
            if (!masks[static_cast<std::size_t>(mask)].area.Contains(point)) return true;
        return false;
    }
};

HitCache& Hits() {
    // Allocated once and never destroyed, so it stays usable during static destruction.
    static auto* cache = new HitCache;
    return *cache;
}

// What a parent hands down in the walk. It is passed by value, so what one child changes never
// reaches its siblings.
struct Frame {
    int order;
    bool blocks;
    int mask;
    WorldToLocal toLocal;
    Vector3 lossyScale;
    Vector2 parentSize;
};

// Visits parents before children and siblings in order. Unlike the frame, `depth` is shared by the
// whole walk, so later elements get higher numbers and end up on top.
void Gather(SceneObject& o, Frame f, int& depth, const Canvas* root, HitCache& cache) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
        const auto* g = ComponentAs<CanvasGroup>(c.get());
        if (!g || !g->enabled()) continue;
        // A group that ignores its parents replaces the inherited answer; others can only narrow
        // it. Under a non-blocking parent, a blocking group stays non-blocking unless it ignores
        // its parents.
        f.blocks = g->ignoreParentGroups() ? g->blocksRaycasts() : f.blocks && g->blocksRaycasts();
    }
    // The root is excluded because its sorting order is already in the starting frame.
    if (const Canvas* nested = o.GetComponent<Canvas>(); nested && nested != root) {
        if (!nested->enabled()) return;  // a switched-off canvas hides its subtree
        if (nested->overrideSorting()) f.order = nested->sortingOrder();
    }
    const Transform& t = o.transform();
    f.toLocal = Into(f.toLocal, t);
    f.lossyScale = Vector3::Scale(f.lossyScale, t.localScale());
    // Tested on the accumulated scale, so a zero on any ancestor empties the area too.
    const bool empty = f.lossyScale.x == 0.0f || f.lossyScale.y == 0.0f;
    const RectTransform* rt = o.GetComponent<RectTransform>();
    const Rect rect = rt ? rt->RectWithin(f.parentSize) : Rect{};
    if (const RectMask* m = o.GetComponent<RectMask>(); m && m->enabled()) {
        // An enabled mask on an object without a rectangle leaves the whole subtree out of the hit
        // list.
        if (!rt) return;
        // Pushed before this object's own graphics are gathered, so the mask clips those as well
        // as its children. The mask inherited so far becomes its parent.
        cache.masks.push_back({{f.toLocal, rect, empty}, f.mask});
        f.mask = static_cast<int>(cache.masks.size()) - 1;
    }
    for (const auto& c : o.components()) {
        auto* g = ComponentAs<Graphic>(c.get());
        if (!g || !g->enabled()) continue;
        // Counted before the checks below, so graphics that catch no rays still take a number and
        // depth reflects the hierarchy, not the hit list.
        const int d = depth++;
        // A graphic whose rectangle was destroyed has nothing to be hit on.
        if (!f.blocks || !g->raycastTarget() || !rt) continue;
        cache.targets.push_back({&o, g, f.order, d, f.mask, {f.toLocal, rect, empty}});
    }
    // Children resolve their anchors against this size; below an object without a rectangle it is
    // zero.
    f.parentSize = rt ? rect.size() : Vector2{};
    for (int i = 0; i < o.childCount(); ++i) Gather(*o.child(i), f, depth, root, cache);
}

// The walk's starting frame for a root canvas: its parents' placement and rectangle.
Frame RootFrame(const Canvas& canvas) {
    Frame f{canvas.sortingOrder(), true, -1, {}, Vector3::one(), {}};
    const SceneObject* parent = canvas.gameObject().parent();
    if (!parent) return f;
    // Static only to keep its capacity between rebuilds; its contents matter within one call.
    static std::vector<const SceneObject*> chain;
    chain.clear();
    for (const SceneObject* p = parent; p; p = p->parent()) chain.push_back(p);
    // The chain was collected upwards, but Into needs the parent's map first, so it is applied
    // from the topmost ancestor down.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        f.toLocal = Into(f.toLocal, (*it)->transform());
        f.lossyScale = Vector3::Scale(f.lossyScale, (*it)->transform().localScale());
    }
    if (const RectTransform* prt = parent->GetComponent<RectTransform>()) f.parentSize = prt->rect().size();
    return f;
}

void Rebuild(HitCache& cache) {
    cache.targets.clear();
    cache.masks.clear();
    cache.roots.clear();
    const auto& enabled = Canvas::enabledCanvases();
    // Nested canvases are skipped here because the walk from their root reaches them.
    for (Canvas* c : enabled)
        if (c->isRootCanvas()) cache.roots.push_back(c);
    // Lower sorting orders first; among equals, the order they were enabled in.
    for (std::size_t i = 1; i < cache.roots.size(); ++i)
        for (std::size_t k = i; k > 0 && cache.roots[k - 1]->sortingOrder() > cache.roots[k]->sortingOrder();
             --k)
            std::swap(cache.roots[k - 1], cache.roots[k]);
    // One counter runs through all roots. If the first root uses depths 0 to 4, the next starts at
    // 5, so between equal sorting orders the canvas enabled later lies on top.
    int depth = 0;
    for (Canvas* c : cache.roots) Gather(c->gameObject(), RootFrame(*c), depth, c, cache);
    // Depths are unique, so no two targets tie and the unstable sort still gives one fixed order.
    std::sort(cache.targets.begin(), cache.targets.end(),
              [](const HitCache::Target& a, const HitCache::Target& b) {
                  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
                  return a.depth > b.depth;
              });
    cache.engine = Engine::CurrentOrNull();
    cache.placement = Transform::placementVersion();
    cache.structure = SceneObject::structureVersion();
    cache.layout = RectTransform::layoutVersion();
    cache.valid = true;
}

// ---- handler lookup and delivery

template <class H>
bool HasHandler(const SceneObject& o) {
    for (const auto& c : o.components())
        if (ComponentAs<H>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// Starts with `from` itself and returns the nearest object that qualifies, or null, also when
// `from` is null.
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
    // At most 16 handlers per object are called; further ones are passed over.
    int n = 0;
    for (const auto& c : o->components())
        if (n < 16 && ComponentAs<H>(c.get()) && c->isActiveAndEnabled()) found[n++] = c.get();
    for (int i = 0; i < n; ++i) {
        Component* c = found[i].get();
        // An earlier handler in this loop may have destroyed or disabled this one.
        if (!c || !c->isActiveAndEnabled()) continue;
        H* h = ComponentAs<H>(c);
        SafeCall(c, what, [&] { (h->*method)(data); });
    }
}

// Returns the object that took the event, so that Press can remember it for the matching up and
// click.
template <class H>
SceneObject* ExecuteHierarchy(SceneObject* from, PointerEventData& data, void (H::*method)(PointerEventData&),
                              const char* what) {
    SceneObject* o = FindHandler<H>(from);
    Execute<H>(o, data, method, what);
    return o;
}

}  // namespace

// Initial capacities, not limits: the vectors grow beyond them when needed.
constexpr std::size_t kReservedPointers = 13;
constexpr std::size_t kReservedHits = 64;
constexpr std::size_t kReservedMasks = 16;  // masks, and root canvases

EventSystem* EventSystem::current() {
    auto& list = Enabled();
    return list.empty() ? nullptr : list.back();
}

// Leaves the topmost hit first in `results` and discards what was there. A target counts when its
// own area and all masks around it contain the point.
void EventSystem::RaycastAll(Vector2 point, std::vector<RaycastResult>& results) {
    results.clear();
    HitCache& cache = Hits();
    if (!cache.Current()) Rebuild(cache);
    for (const HitCache::Target& t : cache.targets)
        if (t.area.Contains(point) && !cache.Masked(t.mask, point))
            results.push_back({t.object, t.graphic, t.sortingOrder, t.depth, point});
}

bool EventSystem::IsPointerOverGameObject() const {
    const InputSystem& in = InputSystem::Current();
    return IsPointerOverGameObject(in.touchCount() > 0 ? in.GetTouch(0).fingerId
                                                       : PointerEventData::kMouseLeft);
}

// Ids from 0 up are fingers; negative ids are mouse buttons, which share one position. A finger
// that is not among the current touches is over nothing.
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

// The result points into `pointers_`, so it must not be kept across frames, where records are
// added and removed.
const PointerEventData* EventSystem::pointer(int pointerId) const {
    for (const auto& p : pointers_)
        if (p.data.pointerId == pointerId) return &p.data;
    return nullptr;
}

// Finds or creates the record. Adding another may move the storage, so the reference is good only
// until then.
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

// Needs the position already updated. Sends the down event, then fixes the press and drag targets
// that Move and Release work with.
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
    // Without a down handler, the nearest click handler counts as pressed, so an element that only
    // handles clicks can still be clicked. The null check keeps two presses on nothing from
    // counting as a repeat. Pressing the same object at 1.00 s and 1.25 s gives 0.25 < 0.3, and
    // the count rises by one; otherwise it restarts at 1.
    if (!pressed) pressed = FindHandler<IPointerClickHandler>(target);
    if (pressed && pressed == p.lastPress.get() && now - d.clickTime < kDoubleClickTime)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = static_cast<float>(now);
    d.pointerPress = pressed;
    d.rawPointerPress = target;
    // Chosen once at the press: the pointer may leave the element later and still drag it.
    d.pointerDrag = FindHandler<IDragHandler>(target);
    p.down = true;
}

// Does nothing without a drag target, so moving over a plain button never cancels its press.
void EventSystem::Move(Pointer& p) {
    PointerEventData& d = p.data;
    if (!d.IsPointerMoving()) return;
    SceneObject* drag = d.pointerDrag.get();
    if (!drag) return;
    if (!d.dragging) {
        // Compared as squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100,
        // which is not below 100, so the drag begins.
        const float threshold = static_cast<float>(pixelDragThreshold_);
        if (d.useDragThreshold && (d.pressPosition - d.position).sqrMagnitude() < threshold * threshold)
            return;
        Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag, "OnBeginDrag");
        // Set after the begin event, so OnBeginDrag still sees `dragging` as false.
        d.dragging = true;
    }
    // Once the press is cancelled it is null on later moves, and Execute ignores null, so the up
    // event is sent only once.
    if (SceneObject* press = d.pointerPress.get(); press != drag) {
        // Dragging something else than what was pressed (a list under a button) cancels the press.
        Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // Read again instead of using `drag`, because the handlers called above may have destroyed the
    // object.
    Execute<IDragHandler>(d.pointerDrag.get(), d, &IDragHandler::OnDrag, "OnDrag");
}

// Order matters to handlers: up, then click, then end drag. A cancelled pointer still gets up and
// end drag, so that handlers can drop their pressed or dragging state, but no click.
void EventSystem::Release(Pointer& p, bool cancelled) {
    PointerEventData& d = p.data;
    Execute<IPointerUpHandler>(d.pointerPress.get(), d, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
    // Cast again after the up event, since the pointer may have left the pressed element or a
    // handler may have changed the layout.
    d.pointerCurrentRaycast = TopHit(d.position);
    SceneObject* clickHandler = FindHandler<IPointerClickHandler>(d.pointerCurrentRaycast.gameObject.get());
    SceneObject* press = d.pointerPress.get();
    // The pointer may end on another child, as long as the nearest click handler above it is the
    // object that was pressed.
    if (!cancelled && press && press == clickHandler && d.eligibleForClick)
        Execute<IPointerClickHandler>(press, d, &IPointerClickHandler::OnPointerClick, "OnPointerClick");
    if (d.dragging)
        Execute<IEndDragHandler>(d.pointerDrag.get(), d, &IEndDragHandler::OnEndDrag, "OnEndDrag");
    // Null when a drag cancelled the press, so such a release cannot begin a double click.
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
    // A new touch has no earlier position to measure from; a difference would look like a jump.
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
            // The last stretch of movement counts before the release: it may pass the threshold
            // and start a drag, which can cancel the click.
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
        // The buttons take consecutive ids downwards from the left one, which keeps them apart
        // from finger ids.
        const int id = PointerEventData::kMouseLeft - b;
        // A button gets a record on first use; from then on it is updated every frame, so its
        // delta covers one frame's movement even while it is up.
        if (!pressed && !released && !in.GetMouseButton(b) && !pointer(id)) continue;
        Pointer& p = PointerFor(id);
        p.seen = true;
        PointerEventData& d = p.data;
        d.button = static_cast<PointerButton>(b);
        d.delta = position - d.position;
        d.position = position;
        // Press, move, release, in this order, lets a button that went down and up within one
        // frame still complete its click.
        if (pressed) Press(p, now);
        if (p.down) Move(p);
        if (released && p.down) Release(p, false);
    }
}

void EventSystem::Process(InputSystem& in, const TimeState& time) {
    const double now = time.realtimeSinceStartup;
    for (auto& p : pointers_) p.seen = false;
    const auto touches = in.touches();
    // The mouse is ignored while there are touches and for one frame after. If the last finger
    // vanishes, that extra frame finds no touches, clears `touching_` and still runs the cancel
    // loop below; the mouse takes over in the next frame.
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
    // With several systems enabled, only the current one dispatches, so each input is delivered
    // once.
    if (phase != EnginePhase::FrameBegin || current() != this) return;
    // Checked when enabled; a system removed since then leaves nothing to dispatch.
    InputSystem* in = engine_->services().input;
    if (!in) return;
    // The input's frame is begun before it is read, so Process works with this frame's state.
    in->BeginFrame(time);
    Process(*in, time);
}

void EventSystem::OnEnable() {
    Engine* engine = gameObject().scene() && gameObject().scene()->engine() ? gameObject().scene()->engine()
                                                                            : Engine::CurrentOrNull();
    // Pointer events come from the input system: without one, say so rather than stay deaf.
    if (engine) Installed(engine->services().input, "InputSystem");
    // Remembered so that OnDisable unregisters from the same engine, even if another is current by
    // then.
    engine_ = engine;
    if (engine_) engine_->AddSystem(this);
    Enabled().push_back(this);
    // Room for ten fingers and the mouse buttons, for the elements under a point and for what
    // catches rays, so that the first presses and raycasts of a level allocate nothing.
    pointers_.reserve(kReservedPointers);
    hits_.reserve(kReservedHits);
    HitCache& cache = Hits();
    cache.targets.reserve(kReservedHits);
    cache.masks.reserve(kReservedMasks);
    cache.roots.reserve(kReservedMasks);
    // The type records of what raycasts look for are made on first use: made here, the first
    // touch of a level allocates nothing for them.
    (void)TypeRegistry::Of<Graphic>();
    (void)TypeRegistry::Of<IPointerDownHandler>();
    (void)TypeRegistry::Of<IPointerUpHandler>();
    (void)TypeRegistry::Of<IPointerClickHandler>();
    (void)TypeRegistry::Of<IBeginDragHandler>();
    (void)TypeRegistry::Of<IDragHandler>();
    (void)TypeRegistry::Of<IEndDragHandler>();
}

void EventSystem::OnDisable() {
    if (engine_) engine_->RemoveSystem(this);
    engine_ = nullptr;
    std::erase(Enabled(), this);
    // Presses and drags in progress are dropped without up or end events.
    pointers_.clear();
    touching_ = false;
}

void EventSystem::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("pixelDragThreshold", pixelDragThreshold_);
}

}  // namespace Platform
