#include "platform/core/scene_object.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/lifecycle.hpp"
#include "platform/core/log.hpp"
#include "platform/core/reflect.hpp"

namespace Platform {

namespace {

Engine* EngineOf(const SceneObject& o) {
    if (o.scene() && o.scene()->engine()) return o.scene()->engine();
    return Engine::CurrentOrNull();
}

// Scratch lists for the tree walks. Walks nest (a callback activates or destroys another tree), so
// there is one list per depth, each kept for reuse: switching objects on and off allocates nothing
// once the lists have grown.
template <class T>
class ScratchLists {
  public:
    class Lease {
      public:
        explicit Lease(ScratchLists& owner) : owner_(owner), list_(owner.Acquire()) {}
        ~Lease() {
            list_.clear();
            --owner_.depth_;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() const { return list_; }
        std::vector<T>* operator->() const { return &list_; }

      private:
        ScratchLists& owner_;
        std::vector<T>& list_;
    };

  private:
    std::vector<T>& Acquire() {
        if (depth_ == levels_.size()) levels_.push_back(std::make_unique<std::vector<T>>());
        std::vector<T>& list = *levels_[depth_++];
        list.clear();
        return list;
    }
    std::vector<std::unique_ptr<std::vector<T>>> levels_;
    std::size_t depth_ = 0;
};

ScratchLists<Ref<SceneObject>>& ObjectScratch() {
    static auto* lists = new ScratchLists<Ref<SceneObject>>;
    return *lists;
}
ScratchLists<Ref<Component>>& ComponentScratch() {
    static auto* lists = new ScratchLists<Ref<Component>>;
    return *lists;
}

template <class F>
void PreOrder(SceneObject& o, F&& f) {
    f(o);
    for (int i = 0; i < o.childCount(); ++i) PreOrder(*o.child(i), f);
}

}  // namespace

namespace detail {
Object* ResolveSceneObject(SceneObject& holder) {
    return &holder;
}
Object* ResolveComponent(SceneObject& holder, Object* (*cast)(Object*)) {
    for (const auto& c : holder.components())
        if (Object* o = cast(c.get())) return o;
    return nullptr;
}
}  // namespace detail

// ---------------------------------------------------------------- Component

Transform& Component::transform() const {
    return object_->transform();
}

const std::string& Component::name() const {
    return object_ ? object_->name() : Object::name();
}

void Component::SetName(std::string_view name) {
    if (object_) object_->SetName(name);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    SceneObject::NoteStructureChanged();
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object_ || !object_->activeInHierarchy() || !awoken_) return;
    if (enabled)
        Lifecycle::EnableComponent(*this);
    else
        Lifecycle::DisableComponent(*this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!object_ || !object_->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the the game object '" + name() + "' is inactive!");
        return {};
    }
    Engine* e = EngineOf(*object_);
    if (!e) return {};
    return e->StartRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (Engine* e = Engine::CurrentOrNull()) e->StopRoutine(handle);
}

void Component::StopAllCoroutines() {
    if (Engine* e = Engine::CurrentOrNull()) e->StopRoutinesOf(*this);
}

// ---------------------------------------------------------------- Transform

Transform::~Transform() {
    while (watchers_) Unwatch(*watchers_);
}

void Transform::Watch(PlacementWatcher& w) {
    if (w.watched_ == this) return;
    if (w.watched_) w.watched_->Unwatch(w);
    w.watched_ = this;
    w.next_ = watchers_;
    watchers_ = &w;
    CountWatchers(1);
}

void Transform::Unwatch(PlacementWatcher& w) {
    if (w.watched_ != this) return;
    for (PlacementWatcher** link = &watchers_; *link; link = &(*link)->next_)
        if (*link == &w) {
            *link = w.next_;
            break;
        }
    w.watched_ = nullptr;
    w.next_ = nullptr;
    CountWatchers(-1);
}

void Transform::CountWatchers(std::int64_t delta) {
    if (delta == 0) return;
    for (SceneObject* o = &gameObject(); o; o = o->parent()) {
        Transform& t = o->transform();
        t.watchedBelow_ = static_cast<std::uint32_t>(static_cast<std::int64_t>(t.watchedBelow_) + delta);
    }
}

void Transform::NotifyWatchers() {
    for (PlacementWatcher* w = watchers_; w;) {
        PlacementWatcher* next = w->next_;  // a watcher may unwatch itself when told
        w->PlacementChanged();
        w = next;
    }
    const SceneObject& o = gameObject();
    for (int i = 0; i < o.childCount(); ++i) {
        Transform& c = o.child(i)->transform();
        if (c.watchedBelow_ != 0) c.NotifyWatchers();
    }
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    const Vector3 q = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    const Transform* par = parent();
    return par ? par->TransformPoint(q) : q;
}

Vector3 Transform::InverseTransformPoint(Vector3 w) const {
    const Transform* par = parent();
    Vector3 q = par ? par->InverseTransformPoint(w) : w;
    q = Quaternion::Inverse(localRotation_) * (q - localPosition_);
    auto div = [](float a, float s) { return s != 0.0f ? a / s : 0.0f; };
    return {div(q.x, localScale_.x), div(q.y, localScale_.y), div(q.z, localScale_.z)};
}

Vector3 Transform::position() const {
    const Transform* par = parent();
    return par ? par->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
    const Transform* par = parent();
    localPosition_ = par ? par->InverseTransformPoint(p) : p;
    NotePlacementChanged();
}

Quaternion Transform::rotation() const {
    const Transform* par = parent();
    return par ? par->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    const Transform* par = parent();
    localRotation_ = (par ? Quaternion::Inverse(par->rotation()) * q : q).normalized();
    NotePlacementChanged();
}

Vector3 Transform::lossyScale() const {
    const Transform* par = parent();
    return par ? Vector3::Scale(par->lossyScale(), localScale_) : localScale_;
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 euler, bool worldSpace) {
    const Quaternion r = Quaternion::Euler(euler);
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 d = worldPoint - position();
    if (d.sqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::parent() const {
    SceneObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    gameObject().SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const {
    return gameObject().childCount();
}

Transform* Transform::GetChild(int index) const {
    return &gameObject().child(index)->transform();
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* o = gameObject().FindChild(path);
    return o ? &o->transform() : nullptr;
}

int Transform::GetSiblingIndex() const {
    return gameObject().siblingIndex();
}
void Transform::SetSiblingIndex(int index) {
    gameObject().SetSiblingIndex(index);
}
void Transform::SetAsLastSibling() {
    gameObject().SetSiblingIndex(1 << 30);
}

Transform* Transform::root() const {
    const SceneObject* o = &gameObject();
    while (o->parent()) o = o->parent();
    return &o->transform();
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const SceneObject* o = &gameObject(); o; o = o->parent())
        if (o == &other.gameObject()) return true;
    return false;
}

void Transform::Reflect(FieldVisitor& v) {
    v("localPosition", localPosition_);
    v("localRotation", localRotation_);
    v("localScale", localScale_);
}

// ---------------------------------------------------------------- SceneObject

SceneObject::SceneObject() {
    auto t = std::make_unique<Transform>();
    t->object_ = this;
    t->type_ = &TypeRegistry::Of<Transform>();
    transform_ = t.get();
    components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
    // Children first, then components, so that every slot is freed while its owners still exist.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

SceneObject* SceneObject::Create(std::string_view name, SceneObject* parent) {
    if (!parent) return Engine::Current().activeScene().CreateObject(name);
    std::unique_ptr<SceneObject> o(new SceneObject);
    o->SetName(name);
    SceneObject* raw = o.get();
    raw->parent_ = parent;
    raw->scene_ = parent->scene_;
    parent->children_.push_back(std::move(o));
    if (Lifecycle::ShouldBeActive(*raw)) Lifecycle::Activate(*raw);
    return raw;
}

std::unique_ptr<SceneObject> SceneObject::CreateTemplate(std::string_view name) {
    std::unique_ptr<SceneObject> o(new SceneObject);
    o->SetName(name);
    return o;
}

void SceneObject::SetActive(bool active) {
    SceneObject::NoteStructureChanged();
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool should = Lifecycle::ShouldBeActive(*this);
    if (should == activeInHierarchy_) return;
    if (should)
        Lifecycle::Activate(*this);
    else
        Lifecycle::Deactivate(*this);
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::Siblings() {
    if (parent_) return parent_->children_;
    if (!scene_) throw InvalidOperationError("a template root has no siblings");
    return scene_->roots_;
}

int SceneObject::siblingIndex() const {
    if (!parent_ && !scene_) return 0;
    auto& sib = const_cast<SceneObject*>(this)->Siblings();
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    SceneObject::NoteStructureChanged();
    if (!parent_ && !scene_) return;
    auto& sib = Siblings();
    const int from = siblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (from < 0 || from == to) return;
    auto item = std::move(sib[static_cast<std::size_t>(from)]);
    sib.erase(sib.begin() + from);
    sib.insert(sib.begin() + to, std::move(item));
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty() && cur) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& c : cur->children_)
            if (c->name() == part) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(cur == this ? nullptr : cur);
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    SceneObject::NoteStructureChanged();
    if (newParent == parent_) return;
    if (!parent_ && !scene_) throw InvalidOperationError("a template root cannot be re-parented");
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) throw InvalidOperationError("an object cannot become a child of its own descendant");

    const Vector3 worldPos = transform_->position();
    const Quaternion worldRot = transform_->rotation();
    const Vector3 worldScale = transform_->lossyScale();

    auto& from = Siblings();
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);

    const std::int64_t watched = transform_->watchedBelow_;
    if (parent_) parent_->transform_->CountWatchers(-watched);
    Scene* newScene = newParent ? newParent->scene_ : scene_;
    parent_ = newParent;
    if (parent_) parent_->transform_->CountWatchers(watched);
    if (newScene != scene_) SetSceneRecursive(newScene);
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else
        newScene->roots_.push_back(std::move(self));

    if (worldPositionStays) {
        transform_->SetPosition(worldPos);
        transform_->SetRotation(worldRot);
        const Vector3 ps = newParent ? newParent->transform().lossyScale() : Vector3::one();
        auto div = [](float a, float s) { return s != 0.0f ? a / s : a; };
        transform_->SetLocalScale(
            {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }

    transform_->NotePlacementChanged();

    const bool should = Lifecycle::ShouldBeActive(*this);
    if (should != activeInHierarchy_) {
        if (should)
            Lifecycle::Activate(*this);
        else
            Lifecycle::Deactivate(*this);
    }
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    SceneObject::NoteStructureChanged();
    if (!type.isComponent || !type.create)
        throw InvalidOperationError("'" + type.name + "' is not a component type that can be created");
    if (type.type == std::type_index(typeid(Transform)))
        throw InvalidOperationError("an object has exactly one Transform");
    std::unique_ptr<Object> created = type.create();
    auto* c = static_cast<Component*>(created.release());
    c->object_ = this;
    c->type_ = &type;
    c->callbacks_ = type.callbacks;
    components_.emplace_back(c);
    if (activeInHierarchy_) {
        Ref<Component> alive(c);
        c->awoken_ = true;
        SafeCall(c, "Awake", [&] { c->Awake(); });
        if (alive && c->enabled_ && activeInHierarchy_ && !c->onEnabled_) Lifecycle::EnableComponent(*c);
    }
    return c;
}

// ---------------------------------------------------------------- Scene

Scene::Scene(std::string name, Engine* engine) : name_(std::move(name)), engine_(engine) {}

Scene::~Scene() {
    // Freed without callbacks; the engine runs the teardown callbacks before it frees a scene.
    roots_.clear();
}

SceneObject* Scene::CreateObject(std::string_view name) {
    std::unique_ptr<SceneObject> o(new SceneObject);
    o->SetName(name);
    o->scene_ = this;
    SceneObject* raw = o.get();
    roots_.push_back(std::move(o));
    Lifecycle::Activate(*raw);
    return raw;
}

SceneObject* Scene::FindObject(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_)
        if (r->name() == first)
            return slash == std::string_view::npos ? r.get() : r->FindChild(path.substr(slash + 1));
    return nullptr;
}

// ---------------------------------------------------------------- Lifecycle

bool Lifecycle::ShouldBeActive(const SceneObject& o) {
    return o.scene_ && !o.destroying_ && o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
}

void Lifecycle::EnableComponent(Component& c) {
    SceneObject::NoteStructureChanged();
    Ref<Component> alive(&c);
    c.onEnabled_ = true;
    SafeCall(&c, "OnEnable", [&] { c.OnEnable(); });
    if (!alive || !c.onEnabled_) return;
    if (Engine* e = EngineOf(*c.object_)) e->OnComponentEnabled(c);
}

void Lifecycle::DisableComponent(Component& c) {
    SceneObject::NoteStructureChanged();
    if (!c.onEnabled_) return;
    c.onEnabled_ = false;
    if (Engine* e = EngineOf(*c.object_)) e->OnComponentDisabled(c);
    SafeCall(&c, "OnDisable", [&] { c.OnDisable(); });
}

void Lifecycle::Activate(SceneObject& root) {
    SceneObject::NoteStructureChanged();
    ScratchLists<Ref<SceneObject>>::Lease objects(ObjectScratch());
    auto walk = [&](auto& self, SceneObject& o) -> void {
        if (!ShouldBeActive(o) || o.activeInHierarchy_) return;
        o.activeInHierarchy_ = true;
        objects->emplace_back(&o);
        for (auto& c : o.children_) self(self, *c);
    };
    walk(walk, root);
    ScratchLists<Ref<Component>>::Lease comps(ComponentScratch());
    for (auto& ref : *objects) {
        SceneObject* o = ref.get();
        if (!o) continue;
        comps->clear();
        for (auto& c : o->components_) comps->emplace_back(c.get());
        for (auto& cref : *comps) {
            Component* c = cref.get();
            if (!c || c->destroyed_ || !o->activeInHierarchy_) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                SafeCall(c, "Awake", [&] { c->Awake(); });
                if (!cref) continue;
            }
            if (c->enabled_ && !c->onEnabled_ && o->activeInHierarchy_) EnableComponent(*c);
        }
    }
}

void Lifecycle::Deactivate(SceneObject& root) {
    SceneObject::NoteStructureChanged();
    ScratchLists<Ref<SceneObject>>::Lease objects(ObjectScratch());
    auto walk = [&](auto& self, SceneObject& o) -> void {
        if (!o.activeInHierarchy_) return;
        o.activeInHierarchy_ = false;
        objects->emplace_back(&o);
        for (auto& c : o.children_) self(self, *c);
    };
    walk(walk, root);
    Engine* e = EngineOf(root);
    ScratchLists<Ref<Component>>::Lease comps(ComponentScratch());
    for (auto& ref : *objects) {
        SceneObject* o = ref.get();
        if (!o) continue;
        comps->clear();
        for (auto& c : o->components_) comps->emplace_back(c.get());
        for (auto& cref : *comps) {
            Component* c = cref.get();
            if (!c) continue;
            if (e) e->StopRoutinesOf(*c);
            DisableComponent(*c);
        }
    }
}

void Lifecycle::DestroyObject(SceneObject& object) {
    SceneObject::NoteStructureChanged();
    if (object.destroying_) return;
    if (!object.parent_ && !object.scene_) {
        Log::Error("Destroying templates is not permitted: '" + object.name() + "'");
        return;
    }
    Ref<SceneObject> alive(&object);
    if (object.activeInHierarchy_) Deactivate(object);
    if (!alive) return;

    ScratchLists<Ref<SceneObject>>::Lease objects(ObjectScratch());
    PreOrder(object, [&](SceneObject& o) {
        o.destroying_ = true;
        objects->emplace_back(&o);
    });
    Engine* e = EngineOf(object);
    for (auto& ref : *objects) {
        SceneObject* o = ref.get();
        if (!o) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->destroyed_) continue;
            if (e) e->StopRoutinesOf(*c);
            if (c->awoken_) SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    for (auto& ref : *objects) {
        SceneObject* o = ref.get();
        if (!o) continue;
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            if (e) {
                e->StopRoutinesOf(*c);
                e->NotifyDestroyed(*c);
            }
        }
        if (e) e->NotifyDestroyed(*o);
    }
    if (!alive) return;
    auto& sib = object.Siblings();
    auto it = std::find_if(sib.begin(), sib.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == sib.end()) return;
    std::unique_ptr<SceneObject> doomed = std::move(*it);
    sib.erase(it);
    doomed.reset();
}

void Lifecycle::DestroyComponent(Component& c) {
    SceneObject::NoteStructureChanged();
    if (c.destroyed_) return;
    if (&c == c.object_->transform_) {
        Log::Warning("Destroying the Transform of '" + c.name() +
                     "' is not permitted; destroy its object instead.");
        return;
    }
    Ref<Component> alive(&c);
    Engine* e = EngineOf(*c.object_);
    if (e) e->StopRoutinesOf(c);
    DisableComponent(c);
    if (!alive) return;
    if (c.awoken_) SafeCall(&c, "OnDestroy", [&] { c.OnDestroy(); });
    if (!alive) return;
    c.destroyed_ = true;
    if (e) {
        e->StopRoutinesOf(c);
        e->NotifyDestroyed(c);
    }
    auto& comps = c.object_->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == &c; });
    if (it == comps.end()) return;
    std::unique_ptr<Component> doomed = std::move(*it);
    comps.erase(it);
}

// ---------------------------------------------------------------- cloning

namespace {

struct FieldList : FieldVisitor {
    struct Item {
        void* field;
        const FieldType* type;
    };
    std::vector<Item> items;
    void Visit(const char*, void* field, const FieldType& type) override { items.push_back({field, &type}); }
};

// Copies every reflected field. The field lists are kept for the next copy; a copy that runs
// inside another (a field type whose copy clones) uses its own.
void CopyFields(Object& dst, Object& src) {
    static FieldList keptDst, keptSrc;
    static bool inUse = false;
    FieldList localDst, localSrc;
    const bool outer = !inUse;
    FieldList& d = outer ? keptDst : localDst;
    FieldList& s = outer ? keptSrc : localSrc;
    inUse = true;
    d.items.clear();
    s.items.clear();
    dst.Reflect(d);
    src.Reflect(s);
    const std::size_t n = std::min(d.items.size(), s.items.size());
    for (std::size_t i = 0; i < n; ++i) d.items[i].type->copy(d.items[i].field, s.items[i].field);
    if (outer) inUse = false;
}

struct RemapVisitor : FieldVisitor {
    const Lifecycle::CloneMap& map;
    explicit RemapVisitor(const Lifecycle::CloneMap& m) : map(m) {}
    void Visit(const char*, void* field, const FieldType& type) override { Remap(field, type); }
    void Remap(void* field, const FieldType& type) {
        switch (type.kind) {
            case FieldKind::Reference: {
                if (type.referenceToAsset) return;
                Object* target = type.getRef(field);
                if (!target) return;
                if (Object* clone = map.Find(target)) type.setRef(field, clone);
                return;
            }
            case FieldKind::List: {
                const std::size_t n = type.size(field);
                for (std::size_t i = 0; i < n; ++i) Remap(type.at(field, i), *type.element);
                return;
            }
            case FieldKind::Record:
                type.reflect(field, *this);
                return;
            default:
                return;
        }
    }
};

void RemapTree(SceneObject& o, RemapVisitor& v) {
    for (const auto& c : o.components()) c->Reflect(v);
    for (int i = 0; i < o.childCount(); ++i) RemapTree(*o.child(i), v);
}

}  // namespace

std::unique_ptr<SceneObject> Lifecycle::CloneTree(const SceneObject& source, CloneMap& map) {
    std::unique_ptr<SceneObject> clone(new SceneObject);
    clone->SetName(source.name());
    clone->tag_ = source.tag_;
    clone->layer_ = source.layer_;
    clone->activeSelf_ = source.activeSelf_;
    map.Add(&source, clone.get());
    map.Add(source.transform_, clone->transform_);
    clone->components_.reserve(source.components_.size());
    clone->children_.reserve(source.children_.size());
    CopyFields(*clone->transform_, *source.transform_);
    for (const auto& sc : source.components_) {
        if (sc.get() == source.transform_ || sc->destroyed_) continue;
        const TypeInfo* type = sc->type_;
        if (!type || !type->create)
            throw InvalidOperationError("cannot clone a component of type '" + std::string(sc->TypeName()) +
                                        "'");
        std::unique_ptr<Object> created = type->create();
        auto* c = static_cast<Component*>(created.release());
        c->object_ = clone.get();
        c->type_ = type;
        c->callbacks_ = type->callbacks;
        c->enabled_ = sc->enabled_;
        clone->components_.emplace_back(c);
        CopyFields(*c, *sc);
        map.Add(sc.get(), c);
    }
    for (const auto& child : source.children_) {
        std::unique_ptr<SceneObject> cc = CloneTree(*child, map);
        cc->parent_ = clone.get();
        clone->children_.push_back(std::move(cc));
    }
    return clone;
}

void Lifecycle::RemapReferences(SceneObject& clone, const CloneMap& map) {
    RemapVisitor v(map);
    RemapTree(clone, v);
}

namespace {

std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original) {
    // One map kept for every instantiation; one made inside another (from a component's
    // constructor) has its own.
    static Lifecycle::CloneMap kept;
    static bool inUse = false;
    Lifecycle::CloneMap local;
    const bool outer = !inUse;
    Lifecycle::CloneMap& map = outer ? kept : local;
    inUse = true;
    map.Clear();
    struct Release {
        bool outer;
        Lifecycle::CloneMap& map;
        ~Release() {
            map.Clear();
            if (outer) inUse = false;
        }
    } release{outer, map};
    auto clone = Lifecycle::CloneTree(original, map);
    Lifecycle::RemapReferences(*clone, map);
    return clone;
}

}  // namespace

SceneObject* Lifecycle::Attach(std::unique_ptr<SceneObject> clone, Scene* scene, SceneObject* parent) {
    SceneObject::NoteStructureChanged();
    SceneObject* raw = clone.get();
    raw->parent_ = parent;
    if (parent) parent->transform_->CountWatchers(raw->transform_->watchedBelow_);
    Scene* target = parent ? parent->scene_ : scene;
    raw->SetSceneRecursive(target);
    if (parent)
        parent->children_.push_back(std::move(clone));
    else if (target)
        target->roots_.push_back(std::move(clone));
    else
        throw InvalidOperationError("an instantiated object needs a scene or a parent");
    return raw;
}

void Lifecycle::ActivateIfNeeded(SceneObject& o) {
    if (ShouldBeActive(o) && !o.activeInHierarchy_) Activate(o);
}

std::unique_ptr<SceneObject> CloneTemplate(const SceneObject& original) {
    return CloneDetached(original);
}

SceneObject* Instantiate(const SceneObject& original) {
    SceneObject* o = Lifecycle::Attach(CloneDetached(original), &Engine::Current().activeScene(), nullptr);
    Lifecycle::ActivateIfNeeded(*o);
    return o;
}

SceneObject* Instantiate(const SceneObject& original, Transform* parent, bool instantiateInWorldSpace) {
    if (!parent) return Instantiate(original);
    const Vector3 pos = original.transform().position();
    const Quaternion rot = original.transform().rotation();
    SceneObject* o = Lifecycle::Attach(CloneDetached(original), nullptr, &parent->gameObject());
    if (instantiateInWorldSpace) {
        o->transform().SetPosition(pos);
        o->transform().SetRotation(rot);
    }
    Lifecycle::ActivateIfNeeded(*o);
    return o;
}

SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                         Transform* parent) {
    SceneObject* o =
        parent ? Lifecycle::Attach(CloneDetached(original), nullptr, &parent->gameObject())
               : Lifecycle::Attach(CloneDetached(original), &Engine::Current().activeScene(), nullptr);
    o->transform().SetPosition(position);
    o->transform().SetRotation(rotation);
    Lifecycle::ActivateIfNeeded(*o);
    return o;
}

void Destroy(Object* object) {
    if (!object || !Object::IsAlive(object->id())) return;
    if (auto* so = dynamic_cast<SceneObject*>(object)) {
        if (so->isDestroying()) return;
        if (Engine* e = EngineOf(*so)) {
            e->QueueDestroy(*so);
            return;
        }
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (Engine* e = EngineOf(c->gameObject())) {
            e->QueueDestroy(*c);
            return;
        }
    } else {
        return;  // data assets live as long as their pack
    }
    DestroyImmediate(object);
}

void DestroyImmediate(Object* object) {
    if (!object || !Object::IsAlive(object->id())) return;
    if (auto* so = dynamic_cast<SceneObject*>(object))
        Lifecycle::DestroyObject(*so);
    else if (auto* c = dynamic_cast<Component*>(object))
        Lifecycle::DestroyComponent(*c);
}

}  // namespace Platform
