#pragma once
// Scene objects: a name, tag, layer, active flag, a transform, components and children.
// A scene owns its root objects; an object owns its children and components. An object outside
// any scene is a template: it is never active in the hierarchy and its components never run.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/type_registry.hpp"

namespace Platform {

class Scene;

class SceneObject final : public Object {
  public:
    // A new object in the engine's active scene (or under `parent`).
    static SceneObject* Create(std::string_view name, SceneObject* parent = nullptr);
    // A new template: an object tree kept outside any scene.
    static std::unique_ptr<SceneObject> CreateTemplate(std::string_view name);
    ~SceneObject() override;

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    bool isTemplate() const { return scene_ == nullptr; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    const std::string& tag() const { return tag_; }
    void SetTag(std::string_view tag) { tag_.assign(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    SceneObject* parent() const { return parent_; }
    // Re-parents under `parent` (null: a root of this object's scene); keeps the world placement
    // when `worldPositionStays`.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Room for `extra` more children on top of the room already made, so that adding them later
    // allocates nothing; reservations made for different uses add up.
    void ReserveChildren(int extra);
    SceneObject* child(int index) const { return children_.at(static_cast<std::size_t>(index)).get(); }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    SceneObject* FindChild(std::string_view path) const;

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(TypeRegistry::Of<T>()));
    }
    Component* AddComponent(const TypeInfo& type);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (T* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    // Appends to `out`, so that a caller can keep one buffer for many lookups.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
    }
    // Self first, then up the parents.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (includeInactive || o->activeInHierarchy_ || o == this)
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Self first, then children depth first. Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& c : children_)
            if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return;
        GetComponents(out);
        for (const auto& c : children_) c->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }

    bool isDestroying() const { return destroying_; }

    // Grows whenever objects are switched on or off, created, destroyed, re-parented or reordered,
    // or components are added, enabled or disabled, so that caches of the hierarchy can tell
    // cheaply that it is as they saw it.
    static std::uint64_t structureVersion() { return structureVersion_; }
    static void NoteStructureChanged() { ++structureVersion_; }

  private:
    friend class Scene;
    friend class Lifecycle;
    friend class Engine;
    SceneObject();

    inline static std::uint64_t structureVersion_ = 0;

    std::vector<std::unique_ptr<SceneObject>>& Siblings();
    void SetSceneRecursive(Scene* scene);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool pendingDestroy_ = false;
};

class Engine;

class Scene {
  public:
    explicit Scene(std::string name, Engine* engine = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine* engine() const { return engine_; }
    SceneObject* CreateObject(std::string_view name);
    int rootCount() const { return static_cast<int>(roots_.size()); }
    SceneObject* root(int index) const { return roots_.at(static_cast<std::size_t>(index)).get(); }
    // The first component of type T on an object active in the hierarchy, in hierarchy order.
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& r : roots_)
            if (T* t = r->GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }
    SceneObject* FindObject(std::string_view path) const;

  private:
    friend class SceneObject;
    friend class Engine;
    friend class Lifecycle;
    std::string name_;
    Engine* engine_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}

// ---- creation and destruction ----

// Deep clone of `original` (a template or a live object) at the original's local placement, as a
// root of the active scene. References inside the cloned tree point to the clone; creation
// callbacks run before this returns when the clone is active.
SceneObject* Instantiate(const SceneObject& original);
// Under `parent`; with `instantiateInWorldSpace` the original's placement is taken as world
// placement, otherwise as local placement under the parent.
SceneObject* Instantiate(const SceneObject& original, Transform* parent,
                         bool instantiateInWorldSpace = false);
SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                         Transform* parent = nullptr);
// Clones a template into a detached template (no callbacks).
std::unique_ptr<SceneObject> CloneTemplate(const SceneObject& original);

// Destroys at the end of the current frame. Accepts scene objects and components.
void Destroy(Object* object);
// Destroys now. The level teardown relies on it.
void DestroyImmediate(Object* object);

// The first active component of type T among the loaded scene objects.
template <class T>
T* FindObjectOfType();

}  // namespace Platform
