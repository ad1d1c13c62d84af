#include "platform/core/lifecycle.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/reference_remap.hpp"
#include "platform/core/reflect.hpp"

namespace Platform {

namespace {

// Scratch lists for the tree walks. Walks nest (a callback activates or destroys another tree), so
// there is one list per depth, each kept for reuse: switching objects on and off allocates nothing
// once the lists have grown.
template <class T>
class ScratchLists {
  public:
    // Borrows the list of one depth for a scope. Leases must end in reverse order of creation,
    // because the destructor only steps the depth back by one; local variables guarantee that.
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
        // The first walk gets list 0, and a walk started from one of its callbacks gets list 1;
        // once both end, the next walk reuses list 0. The lists sit behind pointers, so growing
        // levels_ does not move a list that an outer lease still refers to.
        if (depth_ == levels_.size()) levels_.push_back(std::make_unique<std::vector<T>>());
        std::vector<T>& list = *levels_[depth_++];
        list.clear();
        return list;
    }
    std::vector<std::unique_ptr<std::vector<T>>> levels_;
    std::size_t depth_ = 0;
};

// The lists are never freed, so objects destroyed during static destruction can still use them.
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

// The object's own scene decides; the current engine is only a fallback for objects without one.
// The result can be null, so callers test it.
Engine* Lifecycle::EngineOf(const SceneObject& o) {
    if (o.scene() && o.scene()->engine()) return o.scene()->engine();
    return Engine::CurrentOrNull();
}

// Reads the parent's stored flag instead of climbing to the root, so a parent's flag must be up to
// date before its children are asked. An object without a scene is never active.
bool Lifecycle::ShouldBeActive(const SceneObject& o) {
    return o.scene_ && !o.destroying_ && o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
}

void Lifecycle::EnableComponent(Component& c) {
    SceneObject::NoteStructureChanged();
    Ref<Component> alive(&c);
    // Set before the callback, so that an OnEnable which switches its own component off gets a
    // matching OnDisable. The flag is then false again, and the engine registration below is
    // skipped.
    c.onEnabled_ = true;
    SafeCall(&c, "OnEnable", [&] { c.OnEnable(); });
    if (!alive || !c.onEnabled_) return;
    if (Engine* e = Lifecycle::EngineOf(*c.object_)) e->OnComponentEnabled(c);
}

void Lifecycle::DisableComponent(Component& c) {
    SceneObject::NoteStructureChanged();
    // A component that never received OnEnable gets no OnDisable, and a repeated call does
    // nothing.
    if (!c.onEnabled_) return;
    c.onEnabled_ = false;
    if (Engine* e = Lifecycle::EngineOf(*c.object_)) e->OnComponentDisabled(c);
    SafeCall(&c, "OnDisable", [&] { c.OnDisable(); });
}

void Lifecycle::Activate(SceneObject& root) {
    SceneObject::NoteStructureChanged();
    ScratchLists<Ref<SceneObject>>::Lease objects(ObjectScratch());
    auto walk = [&](auto& self, SceneObject& o) -> void {
        // Stops at a child that is switched off itself, leaving its whole subtree inactive.
        // Parents are flagged before their children, as ShouldBeActive needs.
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
        // Callbacks may add or remove components, so the loop runs over a copy of the list.
        for (auto& c : o->components_) comps->emplace_back(c.get());
        for (auto& cref : *comps) {
            Component* c = cref.get();
            // An earlier callback may have destroyed this component or switched the object off
            // again.
            if (!c || c->destroyed_ || !o->activeInHierarchy_) continue;
            if (!c->awoken_) {
                // Set before the call, so Awake runs once even if it toggles its own object and
                // re-enters Activate.
                c->awoken_ = true;
                SafeCall(c, "Awake", [&] { c->Awake(); });
                if (!cref) continue;
            }
            // Awake also runs on disabled components; only OnEnable depends on enabled_.
            // Everything is tested again because Awake may have changed it.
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
    // Looked up before any callback runs, since a callback may free root.
    Engine* e = Lifecycle::EngineOf(root);
    ScratchLists<Ref<Component>>::Lease comps(ComponentScratch());
    for (auto& ref : *objects) {
        SceneObject* o = ref.get();
        if (!o) continue;
        comps->clear();
        for (auto& c : o->components_) comps->emplace_back(c.get());
        for (auto& cref : *comps) {
            Component* c = cref.get();
            if (!c) continue;
            // Stopped separately because DisableComponent returns early for a component that is
            // not enabled, which may still own routines.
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
    // Runs before the tree is marked, so each OnDisable comes ahead of the OnDestroy calls.
    if (object.activeInHierarchy_) Deactivate(object);
    if (!alive) return;

    ScratchLists<Ref<SceneObject>>::Lease objects(ObjectScratch());
    PreOrder(object, [&](SceneObject& o) {
        // The whole tree is marked before the first OnDestroy: from here ShouldBeActive refuses
        // these objects, and a nested destroy of one of them returns at once.
        o.destroying_ = true;
        objects->emplace_back(&o);
    });
    Engine* e = Lifecycle::EngineOf(object);
    for (auto& ref : *objects) {
        SceneObject* o = ref.get();
        if (!o) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->destroyed_) continue;
            if (e) e->StopRoutinesOf(*c);
            // A component that was never awoken gets no OnDestroy.
            if (c->awoken_) SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    for (auto& ref : *objects) {
        SceneObject* o = ref.get();
        if (!o) continue;
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            if (e) {
                // Stopped a second time, because an OnDestroy may have started new routines.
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
    // Ownership is taken out before the erase, so the sibling list is already consistent when the
    // destructors run.
    std::unique_ptr<SceneObject> doomed = std::move(*it);
    sib.erase(it);
    doomed.reset();
}

void Lifecycle::DestroyComponent(Component& c) {
    SceneObject::NoteStructureChanged();
    if (c.destroyed_) return;
    // The Transform must stay, since cloning and attaching use transform_ without a null test.
    if (&c == c.object_->transform_) {
        Log::Warning("Destroying the Transform of '" + c.name() +
                     "' is not permitted; destroy its object instead.");
        return;
    }
    Ref<Component> alive(&c);
    Engine* e = Lifecycle::EngineOf(*c.object_);
    if (e) e->StopRoutinesOf(c);
    DisableComponent(c);
    // Both OnDisable and OnDestroy may free the component, hence a test after each.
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
    // Only the outermost copy uses the kept lists; a nested one would clear them while the outer
    // loop is still reading.
    const bool outer = !inUse;
    FieldList& d = outer ? keptDst : localDst;
    FieldList& s = outer ? keptSrc : localSrc;
    inUse = true;
    d.items.clear();
    s.items.clear();
    dst.Reflect(d);
    src.Reflect(s);
    // Fields are paired by position, not by name, so both objects must report them in the same
    // order. The shorter list sets the limit.
    const std::size_t n = std::min(d.items.size(), s.items.size());
    for (std::size_t i = 0; i < n; ++i) d.items[i].type->copy(d.items[i].field, s.items[i].field);
    if (outer) inUse = false;
}

void RemapTree(SceneObject& o, FieldVisitor& v) {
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
    // The new object already has a Transform, so it is mapped and filled here and skipped in the
    // component loop.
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
        // enabled_ carries over, but awoken_ and onEnabled_ do not: the copy goes through its own
        // Awake and OnEnable when activated.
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
    ReferenceRemap v([&map](Object& target) { return map.Find(&target); });
    RemapTree(clone, v);
}

std::unique_ptr<SceneObject> Lifecycle::CloneDetached(const SceneObject& original) {
    // One map kept for every instantiation; one made inside another (from a component's
    // constructor) has its own.
    static Lifecycle::CloneMap kept;
    static bool inUse = false;
    Lifecycle::CloneMap local;
    const bool outer = !inUse;
    Lifecycle::CloneMap& map = outer ? kept : local;
    inUse = true;
    map.Clear();
    // Also runs when CloneTree throws on a type it cannot create, so the kept map is emptied and
    // free for the next clone.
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

SceneObject* Lifecycle::Attach(std::unique_ptr<SceneObject> clone, Scene* scene, SceneObject* parent) {
    SceneObject::NoteStructureChanged();
    SceneObject* raw = clone.get();
    raw->parent_ = parent;
    if (parent) parent->transform_->CountWatchers(raw->transform_->watchedBelow_);
    // A parent takes precedence over the scene argument. Under a parent that has no scene the
    // clone gets none either, and so stays inactive.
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

// Attach runs no callbacks, so Awake and OnEnable wait for this call, after the object has its
// place in the tree.
void Lifecycle::ActivateIfNeeded(SceneObject& o) {
    if (ShouldBeActive(o) && !o.activeInHierarchy_) Activate(o);
}

}  // namespace Platform
