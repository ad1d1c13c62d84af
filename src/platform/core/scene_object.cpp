/*
 * Builds and edits the tree of scene objects. A parent's child list or a scene's root list owns
 * each attached object through unique_ptr, while parent_ and scene_ are plain pointers back. Edits
 * settle these links first and then let Lifecycle activate or deactivate what changed. Instantiate
 * clones detached, attaches, places and only then activates; Destroy queues on the engine when the
 * object has one and otherwise destroys at once.
 */
#include "platform/core/scene_object.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/lifecycle.hpp"
#include "platform/core/log.hpp"

namespace Platform {

// The Transform is wired by hand because AddComponent refuses that type. It goes in first, and
// transform_ stays valid as the list grows because the component itself lives on the heap.
SceneObject::SceneObject() {
    auto t = std::make_unique<Transform>();
    t->object_ = this;
    t->type_ = &TypeRegistry::Of<Transform>();
    transform_ = t.get();
    components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
    NoteStructureChanged();  // also when freed without the destruction callbacks (a scene's end)
    // Children first, then components, so that every slot is freed while its owners still exist.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

SceneObject* SceneObject::Create(std::string_view name, SceneObject* parent) {
    if (!parent) return Engine::Current().activeScene().CreateObject(name);
    std::unique_ptr<SceneObject> o(new SceneObject);
    o->SetName(name);
    SceneObject* raw = o.get();
    // Parent and scene are set before the activity check and any activation, which work on the
    // linked object. Under a template parent scene_ is null too.
    raw->parent_ = parent;
    raw->scene_ = parent->scene_;
    parent->children_.push_back(std::move(o));
    if (Lifecycle::ShouldBeActive(*raw)) Lifecycle::Activate(*raw);
    return raw;
}

// The result has neither parent nor scene and is not activated here; the caller owns it.
std::unique_ptr<SceneObject> SceneObject::CreateTemplate(std::string_view name) {
    std::unique_ptr<SceneObject> o(new SceneObject);
    o->SetName(name);
    return o;
}

void SceneObject::SetActive(bool active) {
    SceneObject::NoteStructureChanged();
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // activeSelf_ is the object's own wish and activeInHierarchy_ the state in effect. If the two
    // already agree after the change, only the flag is stored and Lifecycle is not called.
    const bool should = Lifecycle::ShouldBeActive(*this);
    if (should == activeInHierarchy_) return;
    if (should)
        Lifecycle::Activate(*this);
    else
        Lifecycle::Deactivate(*this);
}

// Returns the list that owns this object, so moving an entry out of it moves ownership.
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
    // After the erase, the target index counts in the shortened list. Moving A to 2 in A B C D
    // leaves B C D, then gives B C A D, so A ends at exactly 2.
    sib.erase(sib.begin() + from);
    sib.insert(sib.begin() + to, std::move(item));
}

// Walks one name per level, as in "Arm/Hand". The first child with a matching name is taken
// without backtracking, so a second "Arm" is not tried if the first has no "Hand". An empty path
// gives null.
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

void SceneObject::ReserveChildren(int extra) {
    if (extra > 0)
        children_.reserve(std::max(children_.capacity(), children_.size()) + static_cast<std::size_t>(extra));
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    SceneObject::NoteStructureChanged();
    if (newParent == parent_) return;
    if (!parent_ && !scene_) throw InvalidOperationError("a template root cannot be re-parented");
    // The walk starts at newParent itself, so parenting an object to itself is refused too. It
    // runs before any link changes, so a throw leaves the tree as it was.
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) throw InvalidOperationError("an object cannot become a child of its own descendant");

    // Read while the old parent is still linked, to be restored under the new one.
    const Vector3 worldPos = transform_->position();
    const Quaternion worldRot = transform_->rotation();
    const Vector3 worldScale = transform_->lossyScale();

    // Must be fetched before parent_ changes, since Siblings picks the list through parent_.
    // Between the erase and the later push_back, self alone owns the object.
    auto& from = Siblings();
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);

    // The subtree's watcher count is taken off the old parent and added to the new one, so the two
    // calls must stand on either side of the parent_ assignment.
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
        // A world scale of 6 under a parent scale of 2 gives a local scale of 3. On an axis where
        // the parent's scale is 0, the world value is used as it is.
        auto div = [](float a, float s) { return s != 0.0f ? a / s : a; };
        transform_->SetLocalScale(
            {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }

    transform_->NotePlacementChanged();

    // Done last, so callbacks run by the change of state find the new parent, scene and pose in
    // place.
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
    // These links are set before Awake, whose code may already use its object. On an inactive
    // object Awake is not run here.
    c->object_ = this;
    c->type_ = &type;
    c->callbacks_ = type.callbacks;
    components_.emplace_back(c);
    if (activeInHierarchy_) {
        // Awake may destroy the component, so alive is tested before c is touched again. It may
        // also disable the component, deactivate the object or get it enabled already, hence the
        // other tests. An exception from Awake is logged and does not stop the enabling.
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
    // The first root with a matching name decides: if the rest of the path fails below it, later
    // roots of that name are not tried.
    for (const auto& r : roots_)
        if (r->name() == first)
            return slash == std::string_view::npos ? r.get() : r->FindChild(path.substr(slash + 1));
    return nullptr;
}

// ---------------------------------------------------------------- creation and destruction

std::unique_ptr<SceneObject> CloneTemplate(const SceneObject& original) {
    return Lifecycle::CloneDetached(original);
}

SceneObject* Instantiate(const SceneObject& original) {
    SceneObject* o =
        Lifecycle::Attach(Lifecycle::CloneDetached(original), &Engine::Current().activeScene(), nullptr);
    Lifecycle::ActivateIfNeeded(*o);
    return o;
}

// With instantiateInWorldSpace the copy takes the original's world position and rotation, but its
// scale is not adjusted. Without it, the pose is left as attaching gave it. A null parent makes
// the flag irrelevant.
SceneObject* Instantiate(const SceneObject& original, Transform* parent, bool instantiateInWorldSpace) {
    if (!parent) return Instantiate(original);
    const Vector3 pos = original.transform().position();
    const Quaternion rot = original.transform().rotation();
    SceneObject* o = Lifecycle::Attach(Lifecycle::CloneDetached(original), nullptr, &parent->gameObject());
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
        parent ? Lifecycle::Attach(Lifecycle::CloneDetached(original), nullptr, &parent->gameObject())
               : Lifecycle::Attach(Lifecycle::CloneDetached(original), &Engine::Current().activeScene(),
                                   nullptr);
    // Set through the same world setters SetParent uses, so a parent does not offset them, and set
    // before activation so that callbacks see the final pose.
    o->transform().SetPosition(position);
    o->transform().SetRotation(rotation);
    Lifecycle::ActivateIfNeeded(*o);
    return o;
}

void Destroy(Object* object) {
    if (!object || !Object::IsAlive(object->id())) return;
    if (auto* so = dynamic_cast<SceneObject*>(object)) {
        if (so->isDestroying()) return;
        // Without an engine there is no queue to wait in, so control falls through to
        // DestroyImmediate below.
        if (Engine* e = Lifecycle::EngineOf(*so)) {
            e->QueueDestroy(*so);
            return;
        }
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (Engine* e = Lifecycle::EngineOf(c->gameObject())) {
            e->QueueDestroy(*c);
            return;
        }
    } else {
        return;  // data assets live as long as their pack
    }
    DestroyImmediate(object);
}

// An object that is neither a scene object nor a component, such as an asset, matches no cast and
// is left alone.
void DestroyImmediate(Object* object) {
    if (!object || !Object::IsAlive(object->id())) return;
    if (auto* so = dynamic_cast<SceneObject*>(object))
        Lifecycle::DestroyObject(*so);
    else if (auto* c = dynamic_cast<Component*>(object))
        Lifecycle::DestroyComponent(*c);
}

}  // namespace Platform
