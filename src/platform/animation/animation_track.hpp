#pragma once
// Property tracks: what a clip does to the objects under the animated one while it plays.
//
// A track names a target by a '/'-separated path of names under the animated object ("" is the
// object itself), one of its properties, and keys (time in seconds from the clip's start, value)
// in rising time order. Between two keys the value moves linearly; before the first key it is the
// first key's value, after the last the last key's. `active` steps instead: a key holds until the
// next one, and a value of 0.5 or more means active.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/reflect.hpp"

namespace Platform {

class Object;
class SceneObject;

enum class AnimatedProperty : std::uint8_t {
    LocalPosition,     // the transform's, 3 numbers
    LocalRotation,     // the transform's, as Euler angles in degrees, 3 numbers
    LocalScale,        // the transform's, 3 numbers
    Active,            // the object's own active flag, 1 number, stepped
    CanvasGroupAlpha,  // the object's CanvasGroup, 1 number
    Color,             // the object's image or text colour (red, green, blue, alpha), 4 numbers
    Alpha,             // the alpha of that colour alone, 1 number
    AnchoredPosition,  // the object's RectTransform, 2 numbers
};

// The names a content file uses, in the enumeration's order.
inline constexpr std::array<std::string_view, 8> kAnimatedPropertyNames{
    "localPosition",    "localRotation", "localScale", "active",
    "canvasGroupAlpha", "color",         "alpha",      "anchoredPosition"};
inline constexpr int kMaxTrackValueSize = 4;

std::optional<AnimatedProperty> ParseAnimatedProperty(std::string_view name);
// How many numbers one value of the property holds.
int TrackValueSize(AnimatedProperty property);

struct AnimationKey {
    float time = 0.0f;  // seconds from the clip's start
    std::vector<float> value;

    template <class V>
    void Reflect(V& v) {
        v("time", time);
        v("value", value);
    }
};

struct AnimationTrack {
    std::string path;      // under the animated object; "" is the object itself
    std::string property;  // one of kAnimatedPropertyNames
    std::vector<AnimationKey> keys;

    template <class V>
    void Reflect(V& v) {
        v("path", path);
        v("property", property);
        v("keys", keys);
    }
};

// The value of `track` at `time` into `out` (TrackValueSize numbers). Keys whose value has fewer
// numbers than the property takes read the missing ones as 0. False without keys.
bool SampleTrack(const AnimationTrack& track, AnimatedProperty property, double time,
                 std::array<float, kMaxTrackValueSize>& out);

enum class TrackTargetProblem { None, NoObject, NoComponent };
// The object a track writes: the scene object for `active`, its transform for the transform's
// properties, otherwise its component of the kind the property needs. Null with the reason when
// the path names no object or that object lacks the component.
Object* ResolveTrackTarget(SceneObject& animated, std::string_view path, AnimatedProperty property,
                           TrackTargetProblem* problem = nullptr);
// What a target of `property` must carry, for messages ("a CanvasGroup").
std::string_view TrackTargetKind(AnimatedProperty property);

// Writes a sampled value to a target found by ResolveTrackTarget for the same property.
void ApplyTrackValue(Object& target, AnimatedProperty property,
                     const std::array<float, kMaxTrackValueSize>& value);

}  // namespace Platform
