#pragma once
// Internal: activation, destruction and cloning of object trees. Used by scene objects and the engine.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/scene_object.hpp"

namespace Platform {

class Engine;

class Lifecycle {
  public:
    // `root` has just become active in the hierarchy: set flags down the tree, then run Awake and
    // OnEnable object by object.
    static void Activate(SceneObject& root);
    // `root` is no longer active in the hierarchy: OnDisable down the tree, routines stopped.
    static void Deactivate(SceneObject& root);
    static void DestroyObject(SceneObject& object);
    static void DestroyComponent(Component& component);
    static void EnableComponent(Component& c);
    static void DisableComponent(Component& c);
    static bool ShouldBeActive(const SceneObject& o);

    // Source objects to their clones. Filled while cloning, then read by the remapping: a sorted
    // list, which one instantiation after another can reuse without allocating.
    class CloneMap {
      public:
        void Add(const Object* source, Object* clone) {
            pairs_.emplace_back(source, clone);
            sorted_ = false;
        }
        Object* Find(const Object* source) const {
            if (!sorted_) {
                std::sort(pairs_.begin(), pairs_.end());
                sorted_ = true;
            }
            auto it = std::lower_bound(pairs_.begin(), pairs_.end(), source,
                                       [](const auto& p, const Object* key) { return p.first < key; });
            return it != pairs_.end() && it->first == source ? it->second : nullptr;
        }
        void Clear() {
            pairs_.clear();
            sorted_ = true;
        }

      private:
        mutable std::vector<std::pair<const Object*, Object*>> pairs_;
        mutable bool sorted_ = true;
    };
    // A detached deep copy; `map` receives every source object, transform and component.
    static std::unique_ptr<SceneObject> CloneTree(const SceneObject& source, CloneMap& map);
    // Points references inside the clone that named a source object at the source's clone.
    static void RemapReferences(SceneObject& clone, const CloneMap& map);
    // Places a detached tree under `parent`, or as a root of `scene`; activation is separate so
    // that the caller can set the placement first.
    static SceneObject* Attach(std::unique_ptr<SceneObject> tree, Scene* scene, SceneObject* parent);
    static void ActivateIfNeeded(SceneObject& o);
    // A detached deep copy with its inner references pointing inside it.
    static std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original);
    // The engine an object's callbacks and routines belong to: its scene's, else the current one.
    static Engine* EngineOf(const SceneObject& o);
};

}  // namespace Platform
