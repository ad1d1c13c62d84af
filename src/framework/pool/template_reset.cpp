/*
 * Resets a pooled copy by walking it and its template in step, node by node. At each node the
 * child and component counts are compared, then each component's reflected fields are overwritten
 * from its twin and passed through one shared remapper, which turns references into the template
 * into references to the copy's own objects. Nodes and components are matched by position, not by
 * name. A mismatch ends the walk at once.
 */
#include "framework/pool/template_reset.hpp"

#include <array>
#include <cstddef>
#include <typeinfo>

#include "platform/core/component.hpp"
#include "platform/core/reference_remap.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/transform.hpp"

namespace Vantor::Core::Pool {

using Platform::FieldKind;
using Platform::FieldType;
using Platform::Object;
using Platform::SceneObject;

namespace {

// A component's reflected fields, in declaration order, in a fixed array: resetting allocates
// nothing.
struct FieldGrab : Platform::FieldVisitor {
    static constexpr std::size_t kMax = 64;
    struct Item {
        void* field;
        const FieldType* type;
    };
    std::array<Item, kMax> items{};
    std::size_t count = 0;
    bool overflow = false;
    void Visit(const char*, void* field, const FieldType& type) override {
        // A 65th field is dropped and flagged, so CopyFields refuses the component before writing
        // to it.
        if (count < kMax)
            items[count++] = {field, &type};
        else
            overflow = true;
    }
};

// The object at the same place in `copy` as `node` has in `prefab`, or null when `node` is
// outside the template.
SceneObject* Counterpart(const SceneObject& node, const SceneObject& prefab, SceneObject& copy) {
    constexpr std::size_t kDepth = 32;
    std::array<int, kDepth> path{};
    std::size_t depth = 0;
    const SceneObject* at = &node;
    for (; at && at != &prefab; at = at->parent()) {
        // A node more than 32 levels below the template's root gets null, like one outside the
        // template.
        if (depth == kDepth) return nullptr;
        path[depth++] = at->transform().GetSiblingIndex();
    }
    if (!at) return nullptr;
    SceneObject* out = &copy;
    // Indices were stored from the node upwards, so they are read back last to first: for child 2
    // of the root's child 0, path holds {2, 0} and the walk takes child(0), then child(2). The
    // root itself stores none and yields the copy.
    while (depth > 0) {
        const int i = path[--depth];
        // References are remapped before deeper levels of the copy have been compared, so the
        // index may not exist there.
        if (i < 0 || i >= out->childCount()) return nullptr;
        out = out->child(i);
    }
    return out;
}

Object* Counterpart(Object& target, const SceneObject& prefab, SceneObject& copy) {
    if (auto* object = dynamic_cast<SceneObject*>(&target)) return Counterpart(*object, prefab, copy);
    auto* component = dynamic_cast<Platform::Component*>(&target);
    if (!component) return nullptr;
    SceneObject* holder = Counterpart(component->gameObject(), prefab, copy);
    if (!holder) return nullptr;
    const auto& from = component->gameObject().components();
    const auto& to = holder->components();
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
        if (from[i].get() == component) return to[i].get();
    return nullptr;
}

bool CopyFields(Object& dst, Object& src) {
    FieldGrab d, s;
    dst.Reflect(d);
    src.Reflect(s);
    if (d.overflow || s.overflow || d.count != s.count) return false;
    for (std::size_t i = 0; i < d.count; ++i) {
        // Both sides must share one type descriptor, because its copy works on untyped pointers.
        if (d.items[i].type != s.items[i].type) return false;
        d.items[i].type->copy(d.items[i].field, s.items[i].field);
    }
    return true;
}

bool ResetNode(SceneObject& node, const SceneObject& source, bool root, Platform::FieldVisitor& remap) {
    if (node.childCount() != source.childCount() || node.components().size() != source.components().size())
        return false;
    // The root's own active flag is left as it is.
    if (!root && node.activeSelf() != source.activeSelf()) node.SetActive(source.activeSelf());
    const auto& mine = node.components();
    const auto& theirs = source.components();
    for (std::size_t i = 0; i < mine.size(); ++i) {
        Platform::Component& c = *mine[i];
        // Reflect is not const: the template's fields are only read.
        auto& t = const_cast<Platform::Component&>(*theirs[i]);
        if (typeid(c) != typeid(t)) return false;
        if (!CopyFields(c, t)) return false;
        // Until this pass, the fields just copied still refer to the template's objects.
        c.Reflect(remap);
        if (c.enabled() != t.enabled()) c.SetEnabled(t.enabled());
    }
    for (int i = 0; i < node.childCount(); ++i)
        if (!ResetNode(*node.child(i), *source.child(i), false, remap)) return false;
    return true;
}

}  // namespace

bool ResetToTemplate(SceneObject& copy, const SceneObject& prefab) {
    // The references the copied fields took from the template point back into the copy.
    Platform::ReferenceRemap remap(
        [&prefab, &copy](Object& target) { return Counterpart(target, prefab, copy); });
    return ResetNode(copy, prefab, true, remap);
}

}  // namespace Vantor::Core::Pool
