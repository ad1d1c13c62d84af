/*
 * Resolves the settings of nested canvas groups for one object by climbing its parents at each
 * query, with no stored result. The static queries share one walk and differ in how they combine
 * what they meet: the flags stop at the first refusal, opacity multiplies.
 */
#include "platform/ui/canvas_group.hpp"

#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Platform {

void CanvasGroup::SetBlocksRaycasts(bool on) {
    blocksRaycasts_ = on;
    // The event system's hit list has this flag already applied when it is gathered, so a change
    // must be announced.
    RectTransform::NoteLayoutChanged();
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
    ignoreParentGroups_ = on;
    RectTransform::NoteLayoutChanged();
}

namespace {
// Calls `f(group)` for every enabled group from `object` up; `f` returns false to stop.
template <class F>
void WalkGroups(const SceneObject& object, F&& f) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (const auto& c : o->components()) {
            const auto* g = ComponentAs<CanvasGroup>(c.get());
            if (!g || !g->enabled()) continue;
            if (!f(*g)) return;
            // Noted, not obeyed at once: other groups on the same object still count before the
            // climb ends.
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) return;
    }
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    bool allowed = true;
    // The assignment doubles as the walk's continue flag, so the first refusal is final.
    WalkGroups(object, [&](const CanvasGroup& g) { return allowed = g.interactable(); });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
    bool allowed = true;
    WalkGroups(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts(); });
    return allowed;
}

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float a = 1.0f;
    WalkGroups(object, [&](const CanvasGroup& g) {
        // Nested opacities multiply: 0.5 inside 0.5 gives 0.25.
        a *= g.alpha();
        return true;
    });
    return a;
}

void CanvasGroup::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("alpha", alpha_);
    v("interactable", interactable_);
    v("blocksRaycasts", blocksRaycasts_);
    v("ignoreParentGroups", ignoreParentGroups_);
}

}  // namespace Platform
