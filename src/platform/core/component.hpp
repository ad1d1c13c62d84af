#pragma once
// The component base and its lifecycle callbacks. Only types that override a per-frame callback
// (Update, FixedUpdate, LateUpdate, OnPostRender) are visited each frame.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/object.hpp"

namespace Platform {

class SceneObject;
class Transform;
class Collider;
class Routine;
struct TypeInfo;

// Identifies a started routine; stays safe to use after the routine ended.
struct RoutineHandle {
    std::uint32_t id = 0;
    constexpr bool IsValid() const { return id != 0; }
    constexpr bool operator==(const RoutineHandle&) const = default;
};

class Component : public Object {
  public:
    SceneObject& gameObject() const { return *object_; }
    Transform& transform() const;
    const std::string& name() const override;
    void SetName(std::string_view name) override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Runs the routine at once up to its first wait; it then resumes from the frame loop.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Lifecycle, called by the engine. Public so that the engine can tell which ones a type overrides.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnPostRender() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    // Called by the content loader once every field of the file the component was read from is
    // read: what depends on other objects' fields (a parent's rectangle, say) is settled here.
    virtual void OnLoaded() {}

    const TypeInfo* typeInfo() const { return type_; }
    bool hasAwoken() const { return awoken_; }
    bool hasStarted() const { return started_; }

  private:
    friend class SceneObject;
    friend class Engine;
    friend class Lifecycle;

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::uint8_t callbacks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnabled_ = false;  // OnEnable ran without a matching OnDisable
    bool pendingStart_ = false;
    bool destroyed_ = false;
    std::int32_t listSlot_[4] = {-1, -1, -1, -1};
    std::int32_t firstRoutine_ = -1;  // the engine's list of this component's running routines
};

}  // namespace Platform
