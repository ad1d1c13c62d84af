#pragma once
// Settings shared by a subtree of the interface: its opacity, whether its controls take input, and
// whether its elements catch pointer rays. An invisible group (alpha 0) still catches rays.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace Platform {

class CanvasGroup final : public Component {
  public:
    float alpha() const { return Mathf::Clamp01(alpha_); }
    void SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on);
    // Stops the walk up: groups above this one do not apply to its subtree.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on);

    // What the enabled groups on `object` and above it allow, up to one that ignores its parents.
    static bool AllowsInteraction(const SceneObject& object);
    static bool AllowsRaycasts(const SceneObject& object);
    static float EffectiveAlpha(const SceneObject& object);

    void Reflect(FieldVisitor& v) override;

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace Platform
