/*
 * Turns a track's keys into values on live objects. A property name is parsed to an
 * AnimatedProperty, which then decides how many floats a key supplies, which object or component
 * receives them and which setter is called. Resolving is kept apart from sampling and applying, so
 * a caller can look a target up once and reuse it each frame.
 */
#include "platform/animation/animation_track.hpp"

#include <algorithm>

#include "platform/core/scene_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Platform {

namespace {

// A key with fewer floats than its property needs reads as 0 in the missing places.
float At(const std::vector<float>& value, std::size_t i) {
    return i < value.size() ? value[i] : 0.0f;
}

Vector3 Vector3Of(const std::array<float, kMaxTrackValueSize>& v) {
    return {v[0], v[1], v[2]};
}

}  // namespace

// The index in the name table is cast straight to the enum, so both must keep the same order. The
// match is exact, and an unknown name gives nullopt.
std::optional<AnimatedProperty> ParseAnimatedProperty(std::string_view name) {
    for (std::size_t i = 0; i < kAnimatedPropertyNames.size(); ++i)
        if (kAnimatedPropertyNames[i] == name) return static_cast<AnimatedProperty>(i);
    return std::nullopt;
}

int TrackValueSize(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::LocalPosition:
        case AnimatedProperty::LocalRotation:
        case AnimatedProperty::LocalScale:
            return 3;
        case AnimatedProperty::Active:
        case AnimatedProperty::CanvasGroupAlpha:
        case AnimatedProperty::Alpha:
            return 1;
        case AnimatedProperty::Color:
            return 4;
        case AnimatedProperty::AnchoredPosition:
            return 2;
    }
    return 1;
}

// Writes only the first TrackValueSize floats of `out` and leaves the rest as they were. Returns
// false, with nothing written, for a track without keys. The walk expects keys in ascending time;
// of several keys at the same time, the last one wins from that time on, which makes a hard jump.
bool SampleTrack(const AnimationTrack& track, AnimatedProperty property, double time,
                 std::array<float, kMaxTrackValueSize>& out) {
    const auto& keys = track.keys;
    if (keys.empty()) return false;
    const auto n = static_cast<std::size_t>(TrackValueSize(property));
    // The first key after `time`; keys are few, so a walk beats a search.
    std::size_t next = 0;
    while (next < keys.size() && keys[next].time <= time) ++next;
    const AnimationKey& before = keys[next == 0 ? 0 : next - 1];
    // Outside the keys the nearest one is held, and Active never blends: it keeps the last key
    // passed, or the first key before any is reached.
    if (next == 0 || next == keys.size() || property == AnimatedProperty::Active) {
        const AnimationKey& held = next == 0 ? keys.front() : before;
        for (std::size_t i = 0; i < n; ++i) out[i] = At(held.value, i);
        return true;
    }
    const AnimationKey& after = keys[next];
    const double span = static_cast<double>(after.time) - before.time;
    const float t = span > 0.0 ? static_cast<float>((time - before.time) / span) : 1.0f;
    // Each float is blended on its own: keys 0 at 1.0 s and 10 at 2.0 s give 2.5 at 1.25 s. This
    // holds for Euler angles too, so a turn from 350 to 10 degrees passes through 180 instead of
    // taking the short way.
    for (std::size_t i = 0; i < n; ++i) out[i] = Mathf::Lerp(At(before.value, i), At(after.value, i), t);
    return true;
}

std::string_view TrackTargetKind(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::LocalPosition:
        case AnimatedProperty::LocalRotation:
        case AnimatedProperty::LocalScale:
        case AnimatedProperty::Active:
            return "an object";
        case AnimatedProperty::CanvasGroupAlpha:
            return "a CanvasGroup";
        case AnimatedProperty::Color:
        case AnimatedProperty::Alpha:
            return "an image or a text";
        case AnimatedProperty::AnchoredPosition:
            return "a RectTransform";
    }
    return "an object";
}

// An empty path means `animated` itself. The dynamic type of the result depends on `property`, and
// ApplyTrackValue relies on that pairing. `problem` is optional and tells a missing object from a
// missing component; it is set to None on success.
Object* ResolveTrackTarget(SceneObject& animated, std::string_view path, AnimatedProperty property,
                           TrackTargetProblem* problem) {
    auto fail = [&](TrackTargetProblem p) -> Object* {
        if (problem) *problem = p;
        return nullptr;
    };
    SceneObject* object = path.empty() ? &animated : animated.FindChild(path);
    if (!object) return fail(TrackTargetProblem::NoObject);
    Object* target = nullptr;
    switch (property) {
        case AnimatedProperty::LocalPosition:
        case AnimatedProperty::LocalRotation:
        case AnimatedProperty::LocalScale:
            target = &object->transform();
            break;
        case AnimatedProperty::Active:
            target = object;
            break;
        case AnimatedProperty::CanvasGroupAlpha:
            target = object->GetComponent<CanvasGroup>();
            break;
        case AnimatedProperty::Color:
        case AnimatedProperty::Alpha:
            target = object->GetComponent<Graphic>();
            break;
        case AnimatedProperty::AnchoredPosition:
            target = object->GetComponent<RectTransform>();
            break;
    }
    if (!target) return fail(TrackTargetProblem::NoComponent);
    if (problem) *problem = TrackTargetProblem::None;
    return target;
}

// `target` must come from ResolveTrackTarget for the same property, because the static casts check
// nothing and a mismatch is undefined behaviour.
void ApplyTrackValue(Object& target, AnimatedProperty property,
                     const std::array<float, kMaxTrackValueSize>& v) {
    switch (property) {
        case AnimatedProperty::LocalPosition:
            static_cast<Transform&>(target).SetLocalPosition(Vector3Of(v));
            break;
        case AnimatedProperty::LocalRotation:
            static_cast<Transform&>(target).SetLocalEulerAngles(Vector3Of(v));
            break;
        case AnimatedProperty::LocalScale:
            static_cast<Transform&>(target).SetLocalScale(Vector3Of(v));
            break;
        case AnimatedProperty::Active: {
            auto& object = static_cast<SceneObject&>(target);
            const bool on = v[0] >= 0.5f;
            // The pose is written again each frame, so SetActive is called only when the state
            // really changes.
            if (object.activeSelf() != on) object.SetActive(on);
            break;
        }
        case AnimatedProperty::CanvasGroupAlpha:
            static_cast<CanvasGroup&>(target).SetAlpha(v[0]);
            break;
        case AnimatedProperty::Color:
            static_cast<Graphic&>(target).SetColor({v[0], v[1], v[2], v[3]});
            break;
        case AnimatedProperty::Alpha: {
            auto& graphic = static_cast<Graphic&>(target);
            // Only the alpha is replaced, so the red, green and blue set by code or by a Color
            // track stay. If both kinds of track drive one graphic, the later one in the clip
            // decides the alpha.
            Color c = graphic.color();
            c.a = v[0];
            graphic.SetColor(c);
            break;
        }
        case AnimatedProperty::AnchoredPosition:
            static_cast<RectTransform&>(target).SetAnchoredPosition({v[0], v[1]});
            break;
    }
}

}  // namespace Platform
